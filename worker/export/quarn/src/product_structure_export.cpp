// The structure task: one engine reference per block, one engine instance per block
// reference, the assembly-level misc data, and an empty output part for every part block.
#include <cmath>
#include <stdexcept>
#include <string>

#include "export/common/structure_cycles.h"
#include "export/quarn/exporter.h"
#include "export/quarn/misc_data_conversion.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {
namespace {

void logMissingReference(std::uint64_t blockId) {
    LogLine(3) << "Cannot find QOBOstOutputPSReference with id: " << blockId;
}

}  // namespace

// Runs as the structure task. The geometry and mechanical-data tasks look up their parts only
// after awaitStructure(), so the part map is filled here without a lock. An exception is held in
// structureTask and rethrown by awaitTasks().
void IExporter::exportProductStructure(const std::shared_ptr<ExcProductStructure>& received) {
    checkStop();
    if (!received) {
        LogLine(2) << "Cannot export null instance of product structure";
        throw std::runtime_error("Cannot export null instance of product structure");
    }
    structure = received;
    if (!structure->isLoaded()) structure->load();
    // Nothing of a structure that contains itself reaches the engine.
    exp::requireAcyclicStructure(*structure);
    outputStructure.SetProductName(QOBOstWString(structure->productName()));
    if (!structure->miscData().isEmpty()) {
        QOBOstMiscOutputAsmData misc;
        convertMiscData(misc, structure->miscData());
        outputStructure.SetRootMiscData(misc);
    }
    // Must be set before the instances are exported: fillInstance asks needsMillimetreScaling(),
    // and the TESK exporter answers from this flag.
    isPart = structure->isPart();
    // Two passes are needed because a block may place one that is listed after it. If block 1
    // holds a reference to block 2, the reference object of block 2 must exist before the instance
    // in block 1 is built.
    for (const auto& block : structure->blocks()) exportBlock(block);
    for (const auto& block : structure->blocks()) exportBlockInstances(block);
    for (const auto& reference : structure->rootBlockReferences()) exportRootInstance(reference);
}

// Registers one block under its id in the maps that the instance pass and the object tasks use.
// Instances are left to the second pass.
void IExporter::exportBlock(const std::shared_ptr<ExcBlock>& block) {
    if (!block) {
        LogLine(3) << "Cannot export null instance of PS block";
        return;
    }
    const std::uint64_t id = block->id();
    // Tested before the narrowed id, so a repeated id is logged and skipped instead of raising the
    // clash error below.
    if (references.contains(id)) {
        // The first block of an id is the one its references place.
        LogLine(3) << "Block id " << id << " is given to more than one block; the first is kept";
        return;
    }
    // Ids 5 and 4294967301 both narrow to 5; the second would throw and end the structure task.
    const auto engineId = static_cast<std::uint32_t>(id);
    if (const auto other = engineIds.find(engineId); other != engineIds.end()) {
        // The engine knows a reference by the low 32 bits of its block id only.
        throw std::runtime_error("Blocks " + std::to_string(other->second) + " and " + std::to_string(id) +
                                 " would share the engine reference id " + std::to_string(engineId));
    }
    auto reference = std::make_shared<QOBOstOutputPSReference>(outputStructure, engineId);
    reference->SetName(QOBOstWString(block->name()));
    QOBOstMiscOutputAsmData misc;
    convertMiscData(misc, block->miscData());
    reference->SetOutputSubAsmLevelMiscData(misc);
    // Orientation 0 is not passed on, so the reference keeps the engine's own setting.
    if (static_cast<int>(block->worldOrientation()) != 0)
        reference->SetWorldOrientation(static_cast<QOBOstWorldOrientation>(block->worldOrientation()));
    reference->SetDefined(true);
    engineIds.emplace(engineId, id);
    references.emplace(id, std::move(reference));
    // A plain pointer is enough because the structure member keeps the blocks alive. It also tells
    // the kept block from a later one with the same id.
    referencedBlocks.emplace(id, block.get());
    // A part gets a slot that its tasks fill under the slot's mutex and linkPartsToReferences()
    // later attaches to the reference. Any other block gets a mutex instead.
    if (block->isPart()) parts.emplace(id, std::make_shared<PartSlot>());
    else referenceVisualizationMutexes.emplace(id, std::make_unique<std::mutex>());
}

// Places the children of a non-part block in its own engine reference. It relies on the first pass
// having registered the blocks, so an id not found here is logged and left out.
void IExporter::exportBlockInstances(const std::shared_ptr<ExcBlock>& block) {
    if (!block) {
        LogLine(3) << "Cannot export null instance of PS block";
        return;
    }
    if (block->isPart()) return;
    const auto own = references.find(block->id());
    if (own == references.end()) {
        logMissingReference(block->id());
        return;
    }
    // A later block of the same id has no reference of its own: its instances would land in
    // the first block's.
    if (referencedBlocks.at(block->id()) != block.get()) return;
    for (const auto& blockReference : block->blockReferences()) {
        if (!blockReference) {
            LogLine(3) << "Cannot export null instance of PS block reference";
            continue;
        }
        const auto target = references.find(blockReference->blockId());
        if (target == references.end()) {
            logMissingReference(blockReference->blockId());
            continue;  // only this one: the block's later references are still placed
        }
        QOBOstOutputPSInstance instance(*target->second);
        fillInstance(instance, *blockReference);
        own->second->AddInstance(instance);
    }
    own->second->SetDefined(true);
}

// Root placements go straight into the output structure, as no block owns them. A null reference
// or an unknown block id drops this placement alone.
void IExporter::exportRootInstance(const std::shared_ptr<ExcBlockReference>& reference) {
    if (!reference) {
        LogLine(3) << "Cannot export null instance of PS block reference";
        return;
    }
    const auto target = references.find(reference->blockId());
    if (target == references.end()) {
        logMissingReference(reference->blockId());
        return;
    }
    QOBOstOutputPSInstance instance(*target->second);
    fillInstance(instance, *reference);
    outputStructure.AddToRoot(instance);
}

// Gives an instance its name, position, colour and visibility. Both callers have already found the
// block id in references, which is filled together with referencedBlocks, so at() does not throw
// here.
void IExporter::fillInstance(QOBOstOutputPSInstance& instance, const ExcBlockReference& reference) {
    const std::wstring blockName = referencedBlocks.at(reference.blockId())->name();
    if (!reference.name().empty()) instance.SetName(QOBOstWString(reference.name()));
    else if (!reference.guid().empty()) instance.SetName(QOBOstWString(blockName + L"_" + reference.guid()));
    else instance.SetName(QOBOstWString(blockName + L"_" + std::to_wstring(++instanceCounters[reference.blockId()])));

    double matrix[3][3];
    const ExcMatrix3d& affine = reference.transformation().affine();
    for (std::size_t row = 0; row < 3; ++row) {
        const ExcVector3d& values = affine[row];
        matrix[row][0] = values.x();
        matrix[row][1] = values.y();
        matrix[row][2] = values.z();
    }
    const ExcVector3d& translation = reference.transformation().translation();
    double offset[3] = {translation.x(), translation.y(), translation.z()};
    // Only the offset is scaled; the matrix entries carry no length. At a scale of 1000 an offset
    // of (0.5, 0, 2) becomes (500, 0, 2000). The test and tolerance match those for the part
    // geometry, so bodies and placements stay in the same units.
    if (needsMillimetreScaling()) {
        const double scale = millimetreScale();
        if (std::abs(scale - 1.0) > 1e-10)
            for (double& component : offset) component *= scale;
    }
    instance.SetInstancePositionMatrix(matrix, offset);

    const ExcColor& color = reference.color();
    // RGB and alpha are tested separately, so a colour that has only one of them sets just that
    // one.
    if (color.hasRGB()) instance.SetRGBColor(color[0], color[1], color[2]);
    if (color.hasAlpha()) instance.SetAlphaColor(color[3]);
    instance.SetHidden(reference.isHidden());
    instance.SetSuppressed(reference.isSuppressed());
}

}  // namespace zqk::ostrel::quarn
