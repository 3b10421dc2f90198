#pragma once
// Makes the read-out sections of generated models: visualization, PMI, manufacturing
// features and misc data, each at the densities of the generator's options. Every member
// of a section is made present somewhere at any non-zero density (optional members both
// present and absent), so round trips and the fuzz corpus exercise them all.
#include <cstdint>
#include <string>
#include <vector>

#include "generator_random.h"
#include "ostrel/model/generator.h"

namespace ostrel::model::detail {

class SectionMaker {
public:
    SectionMaker(Random& random, const GeneratorOptions& options) : m_random(random), m_options(options) {}

    // Entity references of every type and kernel kind in turn, at the part level or below
    // the instances of `path`.
    EntityRef entity(const std::vector<std::string>& path = {});

    VisuData partVisualization(std::uint32_t id);
    // Scene roots (depth 1) down to depth 5 and below, as the root-assembly cut reads them.
    VisuData rootVisualization();
    PmiData pmi(std::size_t count, std::uint32_t reference, const std::vector<std::string>& path);
    MfgData manufacturing(std::size_t count);
    MiscData misc(std::size_t count);
    StructureMiscData structureMisc(bool instance);

private:
    // visualization
    VisuAttributes attributes(bool rich);
    VisuMaterial visuMaterial(bool full);
    VisuTexture texture(bool full);
    VisuFont font(bool full);
    std::vector<float> coordinates(std::size_t count);
    VisuEdge edge(std::size_t points);
    VisuNode leafNode(std::int32_t type, const std::string& name);
    VisuNode mesh(const std::string& name, std::size_t faces);
    void viewsAndCaptures(VisuData& v, std::size_t count);

    // PMI
    PmiText text(std::size_t serial);
    void annotation(PmiAnnotation& a, const std::string& id, const std::vector<std::string>& path);
    PmiView view(std::size_t v, std::size_t count, const std::vector<std::string>& path);
    PmiCapture capture(std::size_t c, const std::vector<std::string>& path);
    PmiGdtRow gdtRow(std::size_t serial);

    // manufacturing
    void feature(MfgFeature& f, std::size_t serial, bool full);
    void hole(MfgHole& h, bool full);
    MfgPatternInstance patternInstance();
    MfgIndexedInstance indexedInstance(bool withIndex);
    template <class Pattern>
    void gridPattern(Pattern& p);
    MfgThreadFeature threadFeature(std::size_t serial, bool full);

    // misc data
    std::vector<Property> properties(std::size_t count);
    Material miscMaterial(std::size_t serial);

    Random& m_random;
    const GeneratorOptions& m_options;
    std::size_t m_entities = 0;
    std::size_t m_faces = 0;
    bool m_madeFullMaterial = false;
};

}  // namespace ostrel::model::detail
