// The annotation kinds of plain fields: notes with their text runs, datums, datum targets and
// roughnesses. Each fills the annotation's shared fields first.
#include "import_quarn/pmi_converter.h"

#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "ostrel/quarn/pmi_data.h"
#include "read_out_walk.h"

#include <memory>

namespace zqk::ostrel::quarn {

void PMIConverter::process(const QOBOstPMINote& note, const std::shared_ptr<ExcPMINote>& record) {
    ZQK_QUARN_STEP();
    // Both arguments are upcast so that the annotation overload is chosen, not this one. The
    // upcast pointer shares the same record, so the common fields land in the note being filled.
    process(static_cast<const QOBOstPMIAnnotation&>(note), std::shared_ptr<ExcPMIAnnotation>(record));
    record->setFlagNote(note.IsFlagNote());
    record->setNOA(note.IsNOA());
    // Each run carries its own font and colour, so a note with two differently styled pieces of
    // text gives two Text entries, in the engine's order. The note's own flags are outside the
    // runs.
    forEach(note.GetTextIterator(), [&](const QOBOstPMINote::Text& run) {
        ExcPMINote::Text text;
        text.setLabel(run.text.ToWChar());
        text.setFontName(run.fontName.ToWChar());
        // The font type goes to the translation as a 32-bit number, not as the engine's enum.
        text.setFontType(toZqkPMIFontType(static_cast<std::int32_t>(run.fontType)));
        text.setFixedPitch(run.fixedPitch);
        text.setHeight(run.height);
        text.setBold(run.bold);
        text.setItalic(run.italic);
        text.setUnderline(run.underline);
        text.setStrikeThrough(run.strikeThrough);
        text.setOverline(run.overline);
        text.setRatio(run.ratio);
        text.setSlant(run.slant);
        text.setRGBA(run.red, run.green, run.blue, run.alpha);
        record->addText(std::move(text));
    });
}

void PMIConverter::process(const QOBOstPMIDatum& datum, const std::shared_ptr<ExcPMIDatum>& record) {
    ZQK_QUARN_STEP();
    // The shared step also brings in the object fields, so the datum's id, name and hidden flag
    // are set before its label.
    process(static_cast<const QOBOstPMIAnnotation&>(datum), std::shared_ptr<ExcPMIAnnotation>(record));
    record->setLabel(datum.GetLabel().ToWChar());
    // Only the ids of the targets are kept. The full target records come from the view's own datum
    // target iterator, and these ids are the link to them.
    forEach(datum.GetDatumTargetIterator(),
            [&](const QOBOstPMIDatumTarget& target) { record->addTargetId(target.GetID().ToWChar()); });
}

void PMIConverter::process(const QOBOstPMIDatumTarget& target, const std::shared_ptr<ExcPMIDatumTarget>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstPMIAnnotation&>(target), std::shared_ptr<ExcPMIAnnotation>(record));
    record->setLabel(target.GetLabel().ToWChar());
    // Every out-parameter needs a start value, because the answer of GetInfo is not tested:
    // without the presets an unwritten type, flag or point would be read uninitialized.
    auto type = static_cast<QOBOstPMIDatumTargetType>(0);
    bool hasDiameter = false;
    QOBOstWString upperText;
    QOBOstWString lowerText;
    float zonePoint1[3] = {0, 0, 0};
    float zonePoint2[3] = {0, 0, 0};
    target.GetInfo(type, hasDiameter, upperText, lowerText, zonePoint1, zonePoint2);
    // Written whatever GetInfo answers: the presets are the record's own defaults.
    record->setTargetType(toZqkPMIDatumTargetType(type));
    record->setHasDiameter(hasDiameter);
    record->setUpperText(upperText.ToWChar());
    record->setLowerText(lowerText.ToWChar());
    record->setZonePoint1(toVector3d(zonePoint1));
    record->setZonePoint2(toVector3d(zonePoint2));
}

void PMIConverter::process(const QOBOstPMIRoughness& roughness, const std::shared_ptr<ExcPMIRoughness>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstPMIAnnotation&>(roughness), std::shared_ptr<ExcPMIAnnotation>(record));
    record->setObtentionType(toZqkPMIRoughnessObtentionType(roughness.GetRoughnessObtention()));
    record->setApplicabilityType(toZqkPMIRoughnessApplicabilityType(roughness.GetRoughnessApplicability()));
    // Fields are read by index and added in that order, so a field's position in the record equals
    // its engine index. A count of zero adds none.
    for (int i = 0; i < roughness.GetRoughnessFieldCount(); ++i)
        record->addField(roughness.GetRoughnessFieldAt(i).ToWChar());
}

}  // namespace zqk::ostrel::quarn
