// GD&T annotations: the tolerance, the note, the rows with their zone modifiers, and each
// row's reference frame with its datum references.
#include "import_quarn/pmi_converter.h"

#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "ostrel/quarn/pmi_data.h"
#include "pmi_text.h"
#include "read_out_walk.h"

#include <memory>

namespace zqk::ostrel::quarn {
namespace {

// A row's or a modified datum's zone modifiers, each with its magnitude when it has one.
template <class Target>
void addZoneModifiers(QOBOstPMIZoneModifierIterator modifiers, Target& target) {
    forEach(std::move(modifiers), [&](const QOBOstPMIZoneModifier& modifier) {
        const auto type = toZqkPMIToleranceModifier(modifier.GetZoneModifierType());
        double magnitude = 0.0;
        // A modifier without a magnitude uses the one-argument form, so the 0.0 preset is never
        // stored as if it had been measured. Rows and modified datums both offer the two forms,
        // which is what lets one template serve them.
        if (modifier.GetZoneModifierMagnitude(magnitude)) target.addZoneModifier(type, magnitude);
        else target.addZoneModifier(type);
    });
}

}  // namespace

void PMIConverter::process(const QOBOstPMIGDT& gdt, const std::shared_ptr<ExcPMIGDT>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstPMIAnnotation&>(gdt), std::shared_ptr<ExcPMIAnnotation>(record));
    auto toleranceType = static_cast<QOBOstPMIToleranceType>(0);
    bool allAround = false;
    // Tolerance type 0 and false are recorded when the engine leaves them unwritten.
    gdt.GetToleranceInfo(toleranceType, allAround);
    record->setToleranceType(toZqkPMIToleranceType(toleranceType));
    // The record keeps this flag as a number: true becomes 1.0 and false 0.0.
    record->setAllAround(allAround ? 1.0 : 0.0);
    record->setNote(copyPMIText(gdt.GetNote()));
    forEach(gdt.GetRows(), [&](const QOBOstPMIGDTRow& engineRow) {
        // Each row is built as a local and moved into the record last, after its modifiers, values
        // and frame are complete.
        ExcPMIGDT::Row row;
        addZoneModifiers(engineRow.GetZoneModifierIterator(), row);
        row.setToleranceValueType(toZqkPMIToleranceValueType(engineRow.GetModDiaType()));
        row.setRateUnit(engineRow.GetRateUnit1(), engineRow.GetRateUnit2());
        row.setToleranceValue(engineRow.GetToleranceMagnitude());
        row.setRefineTolerance(engineRow.GetRefinementTol());
        // Every row gets a frame object, even when the engine's frame has no datum references; it
        // then holds only its label.
        auto frame = std::make_shared<ExcPMIGDT::Frame>();
        process(engineRow.GetRefFrame(), frame);
        row.setReferenceFrame(std::move(frame));
        record->addGdtRow(std::move(row));
    });
}

// A frame is not an annotation, so no shared annotation step runs here; the row loop above is what
// calls it.
void PMIConverter::process(const QOBOstPMIGDTRefFrame& frame, const std::shared_ptr<ExcPMIGDT::Frame>& record) {
    ZQK_QUARN_STEP();
    record->setLabel(frame.GetLabel().ToWChar());
    forEach(frame.GetDatumRefIterator(), [&](const QOBOstPMIGDTDatumRef& engineRef) {
        ExcPMIGDT::DatumRef ref;
        ref.setLabel(engineRef.GetLabel().ToWChar());
        ref.setText(copyPMIText(engineRef.GetText()));
        // Three levels are nested: a frame has datum references, a reference has modified datums,
        // and a datum has zone modifiers. Each inner object is finished before it is moved into
        // its parent, so no level is changed after it was added.
        forEach(engineRef.GetModifiedDatums(), [&](const QOBOstPMIModifiedDatum& engineDatum) {
            ExcPMIGDT::ModifiedDatum datum;
            // The datum is named by its id, the same GetID value that the object step stores in a
            // datum's own record.
            datum.setDatumId(engineDatum.GetDatum().GetID().ToWChar());
            addZoneModifiers(engineDatum.GetZoneModifierIterator(), datum);
            ref.addModifiedDatum(std::move(datum));
        });
        record->addDatumRef(std::move(ref));
    });
}

}  // namespace zqk::ostrel::quarn
