/*
 * Turns each roughness attribute found on an entity into an exchange annotation and hands it to
 * the given view. The attribute walk calls the lambda for each match, and the shared PMI helpers
 * fill in name, id and display properties, so only the roughness types and text fields are handled
 * here.
 */
#include "import_connect/pmi_converters.h"
#include "ostrel/pmi/pmi_attributes.h"
#include "pmi_attribute_walk.h"

namespace zqk::ostrel::connect {

void convertRoughness(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view) {
    detail::forEachExactly<ATTRIB_QOBXPMI_ROUGHNESS>(
        carrier, ATTRIB_QOBXPMI_ROUGHNESS_TYPE, is_ATTRIB_QOBXPMI_ROUGHNESS,
        [&](const ATTRIB_QOBXPMI_ROUGHNESS& attribute) {
            auto roughness = std::make_shared<ExcPMIRoughness>();
            applyNameAndId(counter, &attribute, *roughness);
            roughness->setObtentionType(static_cast<ExcPMIRoughness::EObtentionType>(attribute.get_obtention_type()));
            roughness->setApplicabilityType(
                static_cast<ExcPMIRoughness::EApplicabilityType>(attribute.get_applicability_type()));
            for (int i = 0; i < attribute.get_field_count(); ++i) {
                // A field without text is skipped and the later ones move up: a, null, b arrives
                // as a, b.
                if (const wchar_t* field = attribute.get_wfield_at(i)) roughness->addField(field);
            }
            applyDisplayProperties(&attribute, roughness.get());
            view.addRoughness(std::move(roughness));
        });
}

}  // namespace zqk::ostrel::connect
