/*
 * Converts geometric tolerance attributes into exchange objects with their rows, reference frames
 * and modifiers. convertGdts makes one object for each matching attribute, convertRow fills a row,
 * and convertReferenceFrame builds the datum references nested in it. At each level a null child
 * is skipped and the next one is tried. Zone modifiers occur on rows and on modified datums; both
 * go through addModifier, but their type numbers are mapped differently.
 */
#include "import_connect/pmi_converters.h"
#include "ostrel/pmi/pmi_attributes.h"
#include "pmi_attribute_walk.h"

#include <array>
#include <utility>

namespace zqk::ostrel::connect {
namespace {

// Serves rows and modified datums alike. A modifier without a magnitude is added by its type
// alone, so that it is not mistaken for one with magnitude 0.0.
template <class Target>
void addModifier(Target& target, ExcPMIGDT::EToleranceModifier type, const QOBXPMI_ZONE_MODIFIER& modifier) {
    double magnitude = 0.0;
    if (modifier.GetZoneModifierMagnitude(magnitude)) {
        target.addZoneModifier(type, magnitude);
    } else {
        target.addZoneModifier(type);
    }
}

ExcPMIGDT::Row convertRow(const QOBXPMI_GEOM_TOL_ROW& row) {
    ExcPMIGDT::Row exchange;
    exchange.setToleranceValueType(static_cast<ExcPMIGDT::EToleranceValueType>(row.GetModDiaType()));
    exchange.setToleranceValue(row.GetToleranceMagnitude());
    exchange.setRefineTolerance(row.GetRefinementTol());
    exchange.setRateUnit(row.GetRateUnit1(), row.GetRateUnit2());
    for (int i = 0; i < row.GetZoneModifierCount(); ++i) {
        // Rows pass the kernel's type on as it is.
        if (const QOBXPMI_ZONE_MODIFIER* modifier = row.GetZoneModifierAt(i)) {
            addModifier(exchange, static_cast<ExcPMIGDT::EToleranceModifier>(modifier->GetZoneModifierType()),
                        *modifier);
        }
    }
    // A row without a reference frame is given a null pointer here, while a frame without
    // references gives an empty object.
    exchange.setReferenceFrame(convertReferenceFrame(row.GetDRF()));
    return exchange;
}

}  // namespace

// Datum modifiers are numbered differently in the exchange enum, so a plain cast would give the
// wrong type: kernel type 2 becomes 5 and 3 becomes 4. A number outside the table, such as 7,
// becomes 0.
ExcPMIGDT::EToleranceModifier modifiedDatumModifier(int kernelType) {
    static constexpr std::array<std::pair<int, int>, 4> kTable{{{1, 3}, {2, 5}, {3, 4}, {4, 15}}};
    for (const auto& [kernel, exchange] : kTable) {
        if (kernel == kernelType) return static_cast<ExcPMIGDT::EToleranceModifier>(exchange);
    }
    return static_cast<ExcPMIGDT::EToleranceModifier>(0);
}

std::shared_ptr<ExcPMIGDT::Frame> convertReferenceFrame(const QOBXPMI_DRF* frame) {
    if (!frame) return nullptr;
    auto exchange = std::make_shared<ExcPMIGDT::Frame>();
    for (int r = 0; r < frame->get_dref_count(); ++r) {
        const QOBXPMI_DATUM_REF* ref = frame->get_dref_at(r);
        if (!ref) continue;
        ExcPMIGDT::DatumRef datumRef;
        for (int d = 0; d < ref->GetModifiedDatumCount(); ++d) {
            const QOBXPMI_MODIFIED_DATUM* modified = nullptr;
            if (!ref->GetDatumAt(d, modified) || !modified) continue;
            ExcPMIGDT::ModifiedDatum datum;
            // A modified datum without a label is still added, with its modifiers but no datum id.
            if (const QOBXPMI_DATUM* named = modified->GetDatum()) {
                if (const wchar_t* label = named->get_wlabel()) datum.setDatumId(label);
            }
            for (int m = 0; m < modified->GetModifierCount(); ++m) {
                if (const QOBXPMI_ZONE_MODIFIER* modifier = modified->GetZoneModifierAt(m)) {
                    addModifier(datum, modifiedDatumModifier(modifier->GetZoneModifierType()), *modifier);
                }
            }
            datumRef.addModifiedDatum(std::move(datum));
        }
        // Added even when all its datums were skipped, so an empty reference keeps its place in
        // the order.
        exchange->addDatumRef(std::move(datumRef));
    }
    return exchange;
}

void convertGdts(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view) {
    detail::forEachExactly<ATTRIB_QOBXPMI_GEOM_TOL>(
        carrier, ATTRIB_QOBXPMI_GEOM_TOL_TYPE, is_ATTRIB_QOBXPMI_GEOM_TOL,
        [&](const ATTRIB_QOBXPMI_GEOM_TOL& attribute) {
            auto gdt = std::make_shared<ExcPMIGDT>();
            // Name and id come from the attribute itself, as there is no separate object behind
            // it.
            applyNameAndId(counter, &attribute, *gdt);
            gdt->setToleranceType(static_cast<ExcPMIGDT::EToleranceType>(attribute.get_tolerance_type()));
            // The exchange setter takes a floating-point number: 1 becomes 1.0 and each other
            // value 0.0.
            gdt->setAllAround(attribute.get_all_around() == 1 ? 1.0 : 0.0);
            gdt->setNote(convertNoteText(attribute.GetPMINote()));
            for (int i = 0; i < attribute.get_geom_tol_row_count(); ++i) {
                const QOBXPMI_GEOM_TOL_ROW* row = nullptr;
                // A row needs both a nonzero result and a pointer; one that fails does not stop
                // the rows after it.
                if (attribute.get_geom_tol_row_at(i, row) == 0 || !row) continue;
                gdt->addGdtRow(convertRow(*row));
            }
            applyDisplayProperties(&attribute, gdt.get());
            view.addGdt(std::move(gdt));
        });
}

}  // namespace zqk::ostrel::connect
