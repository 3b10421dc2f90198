/*
 * Hands out entity references in a fixed cycle of ten, where a running counter picks the type and
 * the shared random source fills in body, element and id numbers, so one call more or less changes
 * the type of later references.
 */
#include "generator_sections.h"

namespace ostrel::model::detail {

EntityRef SectionMaker::entity(const std::vector<std::string>& path) {
    EntityRef ref;
    ref.instancePath = path;
    const std::size_t bodies = m_options.bodies;
    switch (m_entities++ % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            ref.type = KernelEntity;
            // The switch has already raised m_entities, so counter values 0 to 4 give kinds 1, 2,
            // 3, 4 and 0.
            ref.kernelKind = static_cast<std::int32_t>(m_entities % 5);
            // With no bodies, body and element stay as constructed and no random number is drawn.
            if (bodies > 0) {
                ref.body = static_cast<std::uint32_t>(m_random.below(bodies));
                if (ref.kernelKind != BodyKernel && ref.kernelKind != TransformKernel) {
                    ref.element = static_cast<std::uint32_t>(m_random.below(6));
                }
            }
            break;
        case 5: ref.type = InstanceEntity; break;
        case 6:
            ref.type = VisuElementEntity;
            ref.id = "visu-" + std::to_string(m_random.below(1000));
            break;
        case 7:
            ref.type = FeatureEntity;
            ref.id = "feature-" + std::to_string(m_random.below(1000));
            break;
        case 8:
            ref.type = VisuElementEntity;  // an element that reports no id
            break;
        default:
            ref.type = 4;  // a type the engine has no use for
            break;
    }
    return ref;
}

}  // namespace ostrel::model::detail
