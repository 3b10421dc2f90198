#pragma once
// Builds the stream a parent sends for an EXPORT, for tests and benchmarks: a product
// structure of blocks and references (placements, colours, names, GUIDs, flags), misc data
// and world orientation of blocks, the block geometry of its parts (boxes) with their
// mechanical data (property groups, coordinate systems), block and root-assembly visualization
// (parent/visualization_records.h makes its trees), and the closing stage-finished object. A
// stream may repeat the objects of one block, as a parent that sends twice does. Larger shapes
// come ready-made: many parts in many instances, deep chains, blocks shared between
// sub-assemblies (and parent/load_model.h's model for load).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parent/export_run.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"

namespace parent {

struct Placement {
    double x = 0, y = 0, z = 0;      // translation
    bool rotateQuarterTurn = false;  // a quarter turn about z, so the affine part is not the identity
    std::wstring name;
    bool hasRGB = false;
    std::uint16_t red = 0, green = 0, blue = 0;
    bool hasAlpha = false;
    std::uint16_t alpha = 0;
    std::wstring guid;
    bool hidden = false;
    bool suppressed = false;
};

struct Property {
    std::wstring name;
    zqk::ExcMiscPropertyType type = zqk::ExcMiscPropertyType(1);
    std::wstring value;
};

struct PropertyGroup {
    std::wstring name;
    bool bim = false;
    std::vector<Property> properties;
};

class ExportStreamBuilder {
public:
    static constexpr std::uint64_t kRoot = 0;

    // An assembly named `productName`; `part` makes a part structure of one part block.
    explicit ExportStreamBuilder(std::wstring productName, bool part = false,
                                 zqk::ELengthUnitType units = zqk::ELengthUnitType(4));

    // A part block whose geometry is one box per size; its id.
    std::uint64_t addPart(const std::wstring& name, std::vector<double> boxSizes = {1.0});
    std::uint64_t addAssembly(const std::wstring& name);
    // The id the next block gets; later blocks count on from it.
    void setNextId(std::uint64_t id) { m_nextId = id; }
    // A reference to `child` under `parent` (kRoot: the structure's root references).
    zqk::ExcBlockReference& addReference(std::uint64_t parent, std::uint64_t child, const Placement& placement = {});

    // A property group in a block's misc data (kRoot: the structure's).
    void addPropertyGroup(std::uint64_t blockId, const PropertyGroup& group);
    void setWorldOrientation(std::uint64_t blockId, zqk::EWorldOrientation orientation);
    // A part's mechanical data, sent right after its geometry: property groups and
    // coordinate systems in its misc record.
    void addPartPropertyGroup(std::uint64_t partId, const PropertyGroup& group);
    void addCoordinateSystem(std::uint64_t partId, const zqk::ExcMiscWCS& wcs);
    // Null for a part given no mechanical data.
    std::shared_ptr<zqk::ExcBlockMechanicalData> mechanicalData(std::uint64_t partId) const;

    // More objects of a part: another geometry, sent right after its first, and a mechanical
    // data object of its own, sent after the one the part's property groups and coordinate
    // systems make (when they make one).
    void addGeometry(std::uint64_t partId, std::vector<double> boxSizes);
    void addMechanicalData(std::uint64_t partId, std::shared_ptr<zqk::ExcMechanicalMiscData> misc);
    // A visualization of a block (any id: one of no block reaches the worker too), and of the
    // root assembly; several of one block or of the root go in order of addition.
    void addBlockVisualization(std::uint64_t blockId, std::shared_ptr<zqk::ExcVisualizationData> data);
    void addRootVisualization(std::shared_ptr<zqk::ExcVisualizationData> data);

    zqk::ExcProductStructure& structure() { return *m_structure; }
    std::shared_ptr<zqk::ExcProductStructure> structurePtr() const { return m_structure; }
    // The geometry of one part block, its buffer handed over with its envelope. Builds kernel
    // bodies on the calling thread (a modeller is started for it) and deletes them again.
    std::shared_ptr<zqk::ExcBlockGeometry> geometry(std::uint64_t partId) const;
    // Every part block's geometry, in order of addition.
    std::vector<std::shared_ptr<zqk::ExcBlockGeometry>> geometries() const;

    // The structure; for every part its geometries, its mechanical data and its
    // visualizations; the visualizations of the other blocks and of the root, in order of
    // addition; then a stage-finished object.
    ExportStream stream() const;
    // The same objects, for an in-process parent.
    std::vector<std::shared_ptr<zqk::IExchangeObject>> objects() const;

    // The bodies of a part, as sizes.
    const std::vector<double>& boxSizes(std::uint64_t partId) const;
    const std::vector<std::uint64_t>& partIds() const { return m_partIds; }

    // `parts` parts in `instances` named instances spread over `subassemblies` sub-assemblies
    // under the root (instance i places part i % parts).
    static ExportStreamBuilder manyParts(int parts, int instances, int subassemblies);
    // A chain of `depth` sub-assemblies, the last holding one part.
    static ExportStreamBuilder deepChain(int depth);

private:
    struct Visualization {
        std::optional<std::uint64_t> blockId;  // none: the root assembly's
        std::shared_ptr<zqk::ExcVisualizationData> data;
    };

    zqk::ExcBlock& block(std::uint64_t id);
    std::size_t partIndex(std::uint64_t partId) const;
    zqk::ExcMechanicalMiscData& partMisc(std::uint64_t partId);
    std::shared_ptr<zqk::IExchangeObject> visualizationObject(const Visualization& visualization) const;

    std::shared_ptr<zqk::ExcProductStructure> m_structure;
    std::vector<std::uint64_t> m_partIds;
    std::vector<std::vector<double>> m_boxSizes;                                       // by part, in m_partIds' order
    std::vector<std::shared_ptr<zqk::ExcMechanicalMiscData>> m_partMisc;               // by part; null: none
    std::vector<std::vector<std::vector<double>>> m_moreGeometries;                    // by part
    std::vector<std::vector<std::shared_ptr<zqk::ExcMechanicalMiscData>>> m_moreMisc;  // by part
    std::vector<Visualization> m_visualizations;                                       // in order of addition
    std::uint64_t m_nextId = 1;
};

// The stream item of a record.
inline StreamItem item(std::shared_ptr<zqk::IExchangeObject> object) { return StreamItem{std::move(object), {}}; }

}  // namespace parent
