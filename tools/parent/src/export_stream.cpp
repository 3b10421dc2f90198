/*
 * Builds the object stream of one export from parts, assemblies, references, properties and
 * visualizations. The add methods fill a shared product structure and per-part lists kept in step
 * by index; the kernel is not run until geometries are asked for. objects() then puts everything
 * in sending order, the structure first and the stage end last, and stream() turns that list into
 * items for WorkerClient::runExport. Blocks must be added before they are named as a parent or
 * given properties, because those calls look the id up and throw when it is unknown.
 */
#include "parent/export_stream.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "tesk/test_builder.h"

namespace parent {
namespace {

std::shared_ptr<zqk::ExcMiscPropertiesGroup> groupOf(const PropertyGroup& group) {
    auto made = std::make_shared<zqk::ExcMiscPropertiesGroup>();
    made->setName(group.name);
    made->setBim(group.bim);
    for (const Property& property : group.properties) {
        zqk::ExcMiscProperty entry;
        entry.setName(property.name);
        entry.setType(property.type);
        entry.setValue(property.value);
        made->addProperty(std::move(entry));
    }
    return made;
}

// Makes one box body per size and saves them all into a single geometry object. The modeller scope
// is declared first so that it outlives the bodies, which are kernel entities and have to be
// deleted while it still stands.
std::shared_ptr<zqk::ExcBlockGeometry> geometryOf(std::uint64_t partId, const std::vector<double>& boxSizes) {
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST bodies;
    for (double size : boxSizes) bodies.add(tesk::testing::makeBox(size));
    auto geometry = std::make_shared<zqk::ExcBlockGeometry>();
    geometry->setBlockId(partId);
    // The outcome is kept rather than thrown on at once, so the bodies are deleted on failure too.
    const bool saved = geometry->setGeometry(bodies, true);
    api_del_entity_list(bodies);
    if (!saved) throw std::runtime_error("the kernel could not save a part's bodies");
    return geometry;
}

std::shared_ptr<zqk::ExcBlockMechanicalData> mechanicalOf(std::uint64_t partId,
                                                          std::shared_ptr<zqk::ExcMechanicalMiscData> misc) {
    auto data = std::make_shared<zqk::ExcBlockMechanicalData>();
    data->setBlockId(partId);
    data->setMiscData(std::move(misc));
    return data;
}

}  // namespace

ExportStreamBuilder::ExportStreamBuilder(std::wstring productName, bool part, zqk::ELengthUnitType units)
    : m_structure(std::make_shared<zqk::ExcProductStructure>()) {
    m_structure->setProductName(std::move(productName));
    m_structure->setPart(part);
    m_structure->setUnits(units);
}

// The five vectors filled here are parallel: slot n in each belongs to the n-th part, and
// partIndex serves them all. A new per-part list must get its slot here as well, or indexing it
// runs past its end.
std::uint64_t ExportStreamBuilder::addPart(const std::wstring& name, std::vector<double> boxSizes) {
    auto part = std::make_shared<zqk::ExcBlock>();
    part->setId(m_nextId++);
    part->setName(name);
    part->setPart(true);
    m_structure->addBlock(part);
    m_partIds.push_back(part->id());
    m_boxSizes.push_back(std::move(boxSizes));
    // Stays null until partMisc first needs it, which is how mechanicalData tells a part without
    // mechanical data.
    m_partMisc.emplace_back();
    m_moreGeometries.emplace_back();
    m_moreMisc.emplace_back();
    return part->id();
}

// Takes its id from the same counter as parts, so the two kinds never share one. The id is not
// entered in m_partIds, and the part-only methods therefore throw for an assembly.
std::uint64_t ExportStreamBuilder::addAssembly(const std::wstring& name) {
    auto assembly = std::make_shared<zqk::ExcBlock>();
    assembly->setId(m_nextId++);
    assembly->setName(name);
    m_structure->addBlock(assembly);
    return assembly->id();
}

zqk::ExcBlock& ExportStreamBuilder::block(std::uint64_t id) {
    auto found = m_structure->getBlockById(id);
    if (!found) throw std::invalid_argument("no block of that id");
    return *found;
}

// Places child under parent, or at the top level for kRoot. An unknown parent throws, while the
// child id is written without a lookup, so a reference may name a block that is added later. The
// returned reference lets the caller adjust the placement further; the local pointer ends here, so
// it lives on through the parent's hold.
zqk::ExcBlockReference& ExportStreamBuilder::addReference(std::uint64_t parent, std::uint64_t child,
                                                          const Placement& placement) {
    auto reference = std::make_shared<zqk::ExcBlockReference>();
    reference->setBlockId(child);
    reference->setName(placement.name);
    zqk::ExcTransformation transformation;
    // Sets only the first two vectors; the third stays as ExcMatrix3d constructs it.
    if (placement.rotateQuarterTurn) {
        zqk::ExcMatrix3d affine;
        affine[0] = zqk::ExcVector3d(0, 1, 0);
        affine[1] = zqk::ExcVector3d(-1, 0, 0);
        transformation.setAffine(affine);
    }
    transformation.setTranslation(zqk::ExcVector3d(placement.x, placement.y, placement.z));
    reference->setTransformation(transformation);
    zqk::ExcColor color;
    color.setHasRGB(placement.hasRGB);
    color.setHasAlpha(placement.hasAlpha);
    color.setChannels({placement.red, placement.green, placement.blue, placement.alpha});
    reference->setColor(color);
    reference->setGuid(placement.guid);
    reference->setHidden(placement.hidden);
    reference->setSuppressed(placement.suppressed);
    if (parent == kRoot) m_structure->addRootBlockReference(reference);
    else block(parent).addBlockReference(reference);
    return *reference;
}

void ExportStreamBuilder::addPropertyGroup(std::uint64_t blockId, const PropertyGroup& group) {
    // Works on a copy, so the group does not count until setMiscData puts the copy back; groups
    // already there are kept because the copy starts from them.
    zqk::ExcMiscData misc = blockId == kRoot ? m_structure->miscData() : block(blockId).miscData();
    misc.addGroup(groupOf(group));
    if (blockId == kRoot) m_structure->setMiscData(std::move(misc));
    else block(blockId).setMiscData(std::move(misc));
}

void ExportStreamBuilder::setWorldOrientation(std::uint64_t blockId, zqk::EWorldOrientation orientation) {
    block(blockId).setWorldOrientation(orientation);
}

std::size_t ExportStreamBuilder::partIndex(std::uint64_t partId) const {
    auto at = std::find(m_partIds.begin(), m_partIds.end(), partId);
    if (at == m_partIds.end()) throw std::invalid_argument("no part of that id");
    return static_cast<std::size_t>(at - m_partIds.begin());
}

// Creates the data on first use. Even a call that adds nothing afterwards makes mechanicalData
// return an object, and so adds one to the stream.
zqk::ExcMechanicalMiscData& ExportStreamBuilder::partMisc(std::uint64_t partId) {
    auto& misc = m_partMisc[partIndex(partId)];
    if (!misc) misc = std::make_shared<zqk::ExcMechanicalMiscData>();
    return *misc;
}

void ExportStreamBuilder::addPartPropertyGroup(std::uint64_t partId, const PropertyGroup& group) {
    zqk::ExcMechanicalMiscData& misc = partMisc(partId);
    zqk::ExcMiscData groups = misc.miscData();
    groups.addGroup(groupOf(group));
    misc.setMiscData(std::move(groups));
}

void ExportStreamBuilder::addCoordinateSystem(std::uint64_t partId, const zqk::ExcMiscWCS& wcs) {
    partMisc(partId).addWorldCoordinateSystem(std::make_shared<zqk::ExcMiscWCS>(wcs));
}

// Null when the part has no data of its own; objects() then sends none for it, though extras from
// addMechanicalData still go out.
std::shared_ptr<zqk::ExcBlockMechanicalData> ExportStreamBuilder::mechanicalData(std::uint64_t partId) const {
    const auto& misc = m_partMisc[partIndex(partId)];
    if (!misc) return nullptr;
    return mechanicalOf(partId, misc);
}

// Adds a further geometry under the same block id, sent after the part's first one instead of
// being merged into it.
void ExportStreamBuilder::addGeometry(std::uint64_t partId, std::vector<double> boxSizes) {
    m_moreGeometries[partIndex(partId)].push_back(std::move(boxSizes));
}

void ExportStreamBuilder::addMechanicalData(std::uint64_t partId, std::shared_ptr<zqk::ExcMechanicalMiscData> misc) {
    m_moreMisc[partIndex(partId)].push_back(std::move(misc));
}

// The id is not checked here: one that is no part's, such as an assembly's, is sent after all the
// parts.
void ExportStreamBuilder::addBlockVisualization(std::uint64_t blockId,
                                                std::shared_ptr<zqk::ExcVisualizationData> data) {
    m_visualizations.push_back({blockId, std::move(data)});
}

void ExportStreamBuilder::addRootVisualization(std::shared_ptr<zqk::ExcVisualizationData> data) {
    m_visualizations.push_back({std::nullopt, std::move(data)});
}

std::shared_ptr<zqk::IExchangeObject> ExportStreamBuilder::visualizationObject(
    const Visualization& visualization) const {
    if (!visualization.blockId) {
        auto root = std::make_shared<zqk::ExcRootAssemblyVisualization>();
        root->setVisualizationData(visualization.data);
        return root;
    }
    auto block = std::make_shared<zqk::ExcBlockVisualization>();
    block->setBlockId(*visualization.blockId);
    block->setVisualizationData(visualization.data);
    return block;
}

const std::vector<double>& ExportStreamBuilder::boxSizes(std::uint64_t partId) const {
    return m_boxSizes[partIndex(partId)];
}

// Runs the kernel anew on each call, so two calls give two separate geometry objects for the same
// part.
std::shared_ptr<zqk::ExcBlockGeometry> ExportStreamBuilder::geometry(std::uint64_t partId) const {
    return geometryOf(partId, boxSizes(partId));
}

std::vector<std::shared_ptr<zqk::ExcBlockGeometry>> ExportStreamBuilder::geometries() const {
    std::vector<std::shared_ptr<zqk::ExcBlockGeometry>> all;
    for (std::uint64_t id : m_partIds) all.push_back(geometry(id));
    return all;
}

// For each part in the order added: its geometry, further geometries, its mechanical data, further
// mechanical data, then its visualizations. With parts 1 and 3 and assembly 2, a visualization of
// 3 follows the geometry of 3, while those of 2 and of the root wait until both parts are done.
std::vector<std::shared_ptr<zqk::IExchangeObject>> ExportStreamBuilder::objects() const {
    // Holds the builder's own structure, not a copy, so blocks added later also show in a list
    // taken earlier.
    std::vector<std::shared_ptr<zqk::IExchangeObject>> all{m_structure};
    for (std::size_t part = 0; part < m_partIds.size(); ++part) {
        const std::uint64_t id = m_partIds[part];
        all.push_back(geometry(id));
        for (const auto& sizes : m_moreGeometries[part]) all.push_back(geometryOf(id, sizes));
        if (auto mechanical = mechanicalData(id)) all.push_back(mechanical);
        for (const auto& misc : m_moreMisc[part]) all.push_back(mechanicalOf(id, misc));
        // An empty block id equals no part id, so root visualizations are passed over here.
        for (const Visualization& visualization : m_visualizations)
            if (visualization.blockId == id) all.push_back(visualizationObject(visualization));
    }
    for (const Visualization& visualization : m_visualizations) {
        // Those of parts went out in the loop above; this test keeps them from being sent twice.
        const bool ofPart = visualization.blockId &&
                            std::find(m_partIds.begin(), m_partIds.end(), *visualization.blockId) != m_partIds.end();
        if (!ofPart) all.push_back(visualizationObject(visualization));
    }
    // Must stay last: the worker waits for the end of the stream.
    all.push_back(std::make_shared<zqk::ExcStageFinished>(1));
    return all;
}

ExportStream ExportStreamBuilder::stream() const {
    ExportStream all;
    for (auto& object : objects()) all.push_back(item(object));
    return all;
}

// Spreads the instances round-robin over subassemblies and parts. With 3 parts and 2
// subassemblies, instance 4 puts part 1 into subassembly 0. Both counts are divisors, so each must
// be at least 1 when there are instances.
ExportStreamBuilder ExportStreamBuilder::manyParts(int parts, int instances, int subassemblies) {
    ExportStreamBuilder builder(L"many parts");
    std::vector<std::uint64_t> partIds;
    for (int p = 0; p < parts; ++p) partIds.push_back(builder.addPart(L"part " + std::to_wstring(p)));
    std::vector<std::uint64_t> assemblies;
    for (int s = 0; s < subassemblies; ++s) {
        assemblies.push_back(builder.addAssembly(L"sub " + std::to_wstring(s)));
        Placement placement;
        placement.x = s;
        placement.name = L"sub instance " + std::to_wstring(s);
        builder.addReference(kRoot, assemblies.back(), placement);
    }
    for (int i = 0; i < instances; ++i) {
        Placement placement;
        placement.y = i;
        placement.name = L"instance " + std::to_wstring(i);
        placement.hasRGB = true;
        // Wraps to stay within 0 to 255: instance 300 gets red 44.
        placement.red = static_cast<std::uint16_t>(i % 256);
        builder.addReference(assemblies[static_cast<std::size_t>(i % subassemblies)],
                             partIds[static_cast<std::size_t>(i % parts)], placement);
    }
    return builder;
}

// Each level is referenced from the one before, and the leaf part from the last. Depth 2 gives
// root, level 0, level 1, leaf; depth 0 puts the leaf directly under the root.
ExportStreamBuilder ExportStreamBuilder::deepChain(int depth) {
    ExportStreamBuilder builder(L"deep chain");
    std::uint64_t parent = kRoot;
    for (int level = 0; level < depth; ++level) {
        const std::uint64_t assembly = builder.addAssembly(L"level " + std::to_wstring(level));
        builder.addReference(parent, assembly);
        parent = assembly;
    }
    builder.addReference(parent, builder.addPart(L"leaf"));
    return builder;
}

}  // namespace parent
