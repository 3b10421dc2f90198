#include "ostrel/quarn/output_ps_instance.h"

#include "export_call.h"
#include "ostrel/quarn/output_ps_reference.h"
#include "output_data.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;
using ostrel::quarn::utf8ToWide;
using ostrel::quarn::wideToUtf8;

QOBOstOutputPSInstance::QOBOstOutputPSInstance(const QOBOstOutputPSReference& reference)
    : m_data(std::make_shared<OutputInstanceData>()) {
    const std::shared_ptr<OutputReferenceData>& placed = OutputAccess::data(reference);
    m_data->structure = placed->structure;
    m_data->values.target = placed->id;
}

bool QOBOstOutputPSInstance::SetName(const QOBOstWString& name) {
    static Call call("QOBOstOutputPSInstance::SetName");
    runExportCall(call, m_data->values.target);
    const std::lock_guard guard(m_data->lock);
    m_data->values.name = wideToUtf8(name.ToWChar());
    return true;
}

bool QOBOstOutputPSInstance::SetInstancePositionMatrix(const double matrix[3][3], const double translation[3]) {
    static Call call("QOBOstOutputPSInstance::SetInstancePositionMatrix");
    runExportCall(call, m_data->values.target);
    const std::lock_guard guard(m_data->lock);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) m_data->values.matrix[row * 3 + column] = matrix[row][column];
        m_data->values.translation[row] = translation[row];
    }
    return true;
}

bool QOBOstOutputPSInstance::SetRGBColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    static Call call("QOBOstOutputPSInstance::SetRGBColor");
    runExportCall(call, m_data->values.target);
    const std::lock_guard guard(m_data->lock);
    m_data->values.rgb = ostrel::model::Rgb16{red, green, blue};
    return true;
}

bool QOBOstOutputPSInstance::SetAlphaColor(std::uint16_t alpha) {
    static Call call("QOBOstOutputPSInstance::SetAlphaColor");
    runExportCall(call, m_data->values.target);
    const std::lock_guard guard(m_data->lock);
    m_data->values.alpha = alpha;
    return true;
}

bool QOBOstOutputPSInstance::SetHidden(bool hidden) {
    static Call call("QOBOstOutputPSInstance::SetHidden");
    runExportCall(call, m_data->values.target);
    const std::lock_guard guard(m_data->lock);
    m_data->values.hidden = hidden;
    return true;
}

bool QOBOstOutputPSInstance::SetSuppressed(bool suppressed) {
    static Call call("QOBOstOutputPSInstance::SetSuppressed");
    runExportCall(call, m_data->values.target);
    const std::lock_guard guard(m_data->lock);
    m_data->values.suppressed = suppressed;
    return true;
}
