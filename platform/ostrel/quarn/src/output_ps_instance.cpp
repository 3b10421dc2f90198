/*
 * Describes one placement of a reference: name, position, colour, visibility and suppression. The
 * setters go through changeLocked, which runs the export call step with the id of the placed
 * reference and then stores the value under the instance's lock. The instance takes effect in a
 * file once it is added to a reference or to the structure's root.
 */
#include "ostrel/quarn/output_ps_instance.h"

#include "export_call.h"
#include "ostrel/quarn/output_ps_reference.h"
#include "output_data.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;
using ostrel::quarn::utf8ToWide;
using ostrel::quarn::wideToUtf8;

// Copies the serial and the id instead of holding the reference itself. References can therefore
// place each other in any pattern without ownership cycles, and the id is resolved through the
// structure.
QOBOstOutputPSInstance::QOBOstOutputPSInstance(const QOBOstOutputPSReference& reference)
    : m_data(std::make_shared<OutputInstanceData>()) {
    const std::shared_ptr<OutputReferenceData>& placed = OutputAccess::data(reference);
    m_data->structure = placed->structure;
    m_data->values.target = placed->id;
}

bool QOBOstOutputPSInstance::SetName(const QOBOstWString& name) {
    static Call call("QOBOstOutputPSInstance::SetName");
    // The target was fixed in the constructor and no setter here changes it, so it can be read
    // before the lock is taken.
    return changeLocked(call, m_data->values.target, *m_data,
                        [&](auto& d) { d.values.name = wideToUtf8(name.ToWChar()); });
}

bool QOBOstOutputPSInstance::SetInstancePositionMatrix(const double matrix[3][3], const double translation[3]) {
    static Call call("QOBOstOutputPSInstance::SetInstancePositionMatrix");
    return changeLocked(call, m_data->values.target, *m_data, [&](auto& d) {
        for (std::size_t row = 0; row < 3; ++row) {
            // Stored flat, row after row: matrix[2][1] goes to index 2 * 3 + 1 = 7. Both arguments
            // are plain pointers, so the caller must supply nine and three doubles.
            for (std::size_t column = 0; column < 3; ++column) d.values.matrix[row * 3 + column] = matrix[row][column];
            d.values.translation[row] = translation[row];
        }
    });
}

bool QOBOstOutputPSInstance::SetRGBColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    static Call call("QOBOstOutputPSInstance::SetRGBColor");
    return changeLocked(call, m_data->values.target, *m_data, [&](auto& d) {
        // The three channels are replaced together; alpha is a separate value with its own setter
        // and is not touched here.
        d.values.rgb = ostrel::model::Rgb16{red, green, blue};
    });
}

bool QOBOstOutputPSInstance::SetAlphaColor(std::uint16_t alpha) {
    static Call call("QOBOstOutputPSInstance::SetAlphaColor");
    return changeLocked(call, m_data->values.target, *m_data, [&](auto& d) { d.values.alpha = alpha; });
}

bool QOBOstOutputPSInstance::SetHidden(bool hidden) {
    static Call call("QOBOstOutputPSInstance::SetHidden");
    return changeLocked(call, m_data->values.target, *m_data, [&](auto& d) { d.values.hidden = hidden; });
}

bool QOBOstOutputPSInstance::SetSuppressed(bool suppressed) {
    static Call call("QOBOstOutputPSInstance::SetSuppressed");
    return changeLocked(call, m_data->values.target, *m_data, [&](auto& d) { d.values.suppressed = suppressed; });
}
