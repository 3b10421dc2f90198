/*
 * Converts the datums and datum targets attached to a carrier and adds them to the caller's view.
 * Both functions take the same path: the attribute chain is walked, each matching attribute yields
 * the object it refers to, and name, label and display properties are read from that object. A
 * datum does not contain its targets but lists their ids; the targets themselves are added by the
 * second function.
 */
#include "import_connect/named_attribute_text.h"
#include "import_connect/pmi_converters.h"
#include "ostrel/pmi/pmi_attributes.h"
#include "pmi_attribute_walk.h"

namespace zqk::ostrel::connect {

void convertDatums(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view) {
    detail::forEachExactly<ATTRIB_QOBXPMI_DATUM>(
        carrier, ATTRIB_QOBXPMI_DATUM_TYPE, is_ATTRIB_QOBXPMI_DATUM, [&](const ATTRIB_QOBXPMI_DATUM& attribute) {
            const QOBXPMI_DATUM* object = attribute.get_datum();
            // An attribute without an object is dropped before the counter is passed on, so it
            // takes no number.
            if (!object) return;
            auto datum = std::make_shared<ExcPMIDatum>();
            applyNameAndId(counter, object, *datum);
            if (const wchar_t* label = object->get_wlabel()) datum->setLabel(label);
            for (int i = 0; i < object->get_datumtgt_count(); ++i) {
                const QOBXPMI_DATUMTGT* target = object->get_datumtgt_at(i);
                if (!target) continue;
                std::wstring id = readNamedAttributeText(target, "ATTRIB_XTESK_ID");
                // Null slots and targets without an id are skipped, so there can be fewer ids than
                // get_datumtgt_count tells.
                if (!id.empty()) datum->addTargetId(std::move(id));
            }
            applyDisplayProperties(object, datum.get());
            view.addDatum(std::move(datum));
        });
}

void convertDatumTargets(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view) {
    detail::forEachExactly<ATTRIB_QOBXPMI_DATUM_TARGET>(
        carrier, ATTRIB_QOBXPMI_DATUM_TARGET_TYPE, is_ATTRIB_QOBXPMI_DATUM_TARGET,
        [&](const ATTRIB_QOBXPMI_DATUM_TARGET& attribute) {
            const QOBXPMI_DATUMTGT* object = attribute.get_datum_target();
            if (!object) return;
            auto target = std::make_shared<ExcPMIDatumTarget>();
            applyNameAndId(counter, object, *target);
            if (const wchar_t* note = object->get_wnote()) target->setLabel(note);
            // The kernel's number is cast unchanged, so both enums have to keep the same
            // numbering.
            target->setTargetType(static_cast<ExcPMIDatumTarget::EType>(object->get_datum_target_type()));
            QOBposition first, second;
            // The zone points are set as a pair: when either cannot be read, neither is set.
            if (object->get_position1(first) && object->get_position2(second)) {
                target->setZonePoint1(ExcVector3d(first.x(), first.y(), first.z()));
                target->setZonePoint2(ExcVector3d(second.x(), second.y(), second.z()));
            }
            applyDisplayProperties(object, target.get());
            view.addDatumTarget(std::move(target));
        });
}

}  // namespace zqk::ostrel::connect
