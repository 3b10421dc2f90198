/*
 * Converts one dimension entity into an exchange dimension and adds it to the caller's view.
 * Types, value and numeric tolerances are copied in each case; texts, fake values and the
 * dimension line are set only when the source supplies them. The line ends are reduced from space
 * to two coordinates in the dimension's display plane.
 */
#include "import_connect/pmi_converters.h"
#include "import_connect/pmi_display_plane.h"
#include "ostrel/pmi/pmi_entities.h"

namespace zqk::ostrel::connect {
namespace {

// Null and the empty string both count as no text, so the setters behind this test are skipped for
// either.
bool hasText(const wchar_t* text) { return text && *text; }

}  // namespace

void convertDimension(std::uint64_t& counter, const ENTITY* entity, ExcPMIAnnotationView& view) {
    // Another kind of entity adds nothing to the view and leaves the counter alone.
    if (!is_QOBXPMI_DIMENSION(entity)) return;
    const auto* source = dynamic_cast<const QOBXPMI_DIMENSION*>(entity);
    if (!source) return;
    auto dimension = std::make_shared<ExcPMIDimension>();
    applyNameAndId(counter, source, *dimension);
    // Main type and subtype are cast by number, so the exchange enums have to follow the kernel's
    // numbering.
    dimension->setMainType(static_cast<ExcPMIDimension::EMainType>(source->get_dimension_type()));
    dimension->setSubType(static_cast<ExcPMIDimension::ESubType>(source->get_dimension_subtype()));
    dimension->setValue(source->get_dimension_value());
    dimension->setValuePrecision(source->get_dimval_precision());
    dimension->setNumericalToleranceUpper(source->get_dimtol_upper_limit());
    dimension->setNumericalToleranceLower(source->get_dimtol_lower_limit());
    dimension->setTolerancePrecisionValue(source->get_dimtol_precision());
    // The text is stored beside the numeric tolerance set above, not in its place.
    if (const wchar_t* upper = source->get_alphanum_tol_upper_val(); hasText(upper)) {
        dimension->setAlphanumericalToleranceUpper(upper);
    }
    if (const wchar_t* lower = source->get_alphanum_tol_lower_val(); hasText(lower)) {
        dimension->setAlphanumericalToleranceLower(lower);
    }
    dimension->setNote(convertNoteText(source->GetDimensionNote()));
    double fake = 0.0;
    // Flag and value are set together, so a fake value of 0.0 can be told from having none.
    if (source->GetFakeDimensionNumericValue(fake)) {
        dimension->setHasFakeNumericalValue(true);
        dimension->setFakeNumericalValue(fake);
    }
    if (const wchar_t* fakeText = source->GetFakeDimensionAlphaNumericValue(); hasText(fakeText)) {
        dimension->setHasFakeAlphanumericalValue(true);
        dimension->setFakeAlphanumericalValue(fakeText);
    }
    if (const wchar_t* callout = source->GetHoleCalloutAlphaNumericValue(); hasText(callout)) {
        dimension->setCalloutText(callout);
    }
    QOBposition start, end;
    if (source->get_dimension_line_extremities(start, end) != 0) {
        // Without a usable plane the frame is the axes, which gives x and y.
        const DisplayPlaneFrame frame = displayPlaneFrame(source->get_display_properties());
        // The position along the plane's normal is not kept: with the default frame an end at (3,
        // 4, 5) is stored as (3, 4).
        dimension->setLineStart(frame.project(start));
        dimension->setLineEnd(frame.project(end));
    }
    applyDisplayProperties(source, dimension.get());
    view.addDimension(std::move(dimension));
}

}  // namespace zqk::ostrel::connect
