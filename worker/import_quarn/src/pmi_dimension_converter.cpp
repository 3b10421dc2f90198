// Dimension annotations: types, value, tolerances, note, callout and fake values, and the
// dimension line.
#include "import_quarn/pmi_converter.h"

#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "ostrel/quarn/pmi_data.h"
#include "pmi_text.h"
#include "read_out_walk.h"

#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {

void PMIConverter::process(const QOBOstPMIDimension& dimension, const std::shared_ptr<ExcPMIDimension>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstPMIAnnotation&>(dimension), std::shared_ptr<ExcPMIAnnotation>(record));

    auto mainType = static_cast<QOBOstPMIDimensionMainType>(0);
    auto subType = static_cast<QOBOstPMIDimensionSubType>(21);
    auto calloutType = static_cast<QOBOstPMICalloutFeatureAnnotationType>(-1);
    // The presets stand in for whatever GetType leaves unwritten, and they run through the same
    // translations as reported values. Changing one changes the types of a dimension for which the
    // engine gives none.
    dimension.GetType(mainType, subType, calloutType);
    record->setMainType(toZqkPMIDimensionMainType(mainType));
    record->setSubType(toZqkPMIDimensionSubType(subType));
    record->setCalloutFeatureAnnotationType(toZqkPMICalloutFeatureAnnotationType(calloutType));

    // The engine writes directly into the vector's components, and the zeros remain for those it
    // does not touch.
    ExcVector3d coord(0, 0, 0);
    dimension.GetCoordValue(coord[0], coord[1], coord[2]);
    record->setCoord(coord);

    double value = 0.0;
    auto unit = static_cast<QOBOstPMIUnit>(0);
    std::int32_t valuePrecision = 0;
    // Value, unit and precision are written without a test, so a dimension for which the engine
    // gives nothing has the value 0.0 with precision 0.
    dimension.GetValue(value, unit, valuePrecision);
    record->setValue(value);
    record->setUnit(toZqkPMIDimensionUnit(unit));
    record->setValuePrecision(valuePrecision);

    std::int32_t tolerancePrecision = 0;
    dimension.GetTolerancePrecisionValue(tolerancePrecision);
    record->setTolerancePrecisionValue(tolerancePrecision);

    double upper = 0.0;
    double lower = 0.0;
    // Upper and lower are set as a pair or not at all. The numerical and the textual tolerances
    // are asked independently, so a record can have both, one or neither.
    if (dimension.GetNumericalTolerances(upper, lower)) {
        record->setNumericalToleranceUpper(upper);
        record->setNumericalToleranceLower(lower);
    }
    QOBOstWString upperText;
    QOBOstWString lowerText;
    if (dimension.GetAlphanumericalTolerances(upperText, lowerText)) {
        record->setAlphanumericalToleranceUpper(upperText.ToWChar());
        record->setAlphanumericalToleranceLower(lowerText.ToWChar());
    }

    // copyPMIText always makes a record, so the note is set even when the engine has no texts for
    // it.
    record->setNote(copyPMIText(dimension.GetNote()));

    QOBOstWString callout;
    if (dimension.GetHoleCalloutAlphanumericalValue(callout)) record->setCalloutText(callout.ToWChar());
    double fakeValue = 0.0;
    // The flag is raised only with a reported value, which tells a fake value of 0.0 from having
    // no fake value. The textual one below works the same way, and both may be present beside the
    // real value.
    if (dimension.GetFakeNumericalValue(fakeValue)) {
        record->setHasFakeNumericalValue(true);
        record->setFakeNumericalValue(fakeValue);
    }
    QOBOstWString fakeText;
    if (dimension.GetFakeAlphanumericalValue(fakeText)) {
        record->setHasFakeAlphanumericalValue(true);
        record->setFakeAlphanumericalValue(fakeText.ToWChar());
    }
    record->setDriving(dimension.IsDriving());

    float lineStart[2] = {0, 0};
    float lineEnd[2] = {0, 0};
    auto arrowStart = static_cast<QOBOstPMIArrowSymbol>(0);
    auto arrowEnd = static_cast<QOBOstPMIArrowSymbol>(0);
    bool symbolOutside = false;
    // The dimension line is always written: if the engine leaves it alone, both ends are at (0,
    // 0), and both arrows are the translation of symbol 0.
    dimension.GetDimensionLine(lineStart, lineEnd, arrowStart, arrowEnd, symbolOutside);
    record->setLineStart(toVector2d(lineStart));
    record->setLineEnd(toVector2d(lineEnd));
    record->setArrowSymbolStart(toZqkPMIArrowSymbol(arrowStart));
    record->setArrowSymbolEnd(toZqkPMIArrowSymbol(arrowEnd));
    record->setSymbolOutside(symbolOutside);
}

}  // namespace zqk::ostrel::quarn
