/*
 * Turns a document's assembly models into a product structure, or imports the document as plain
 * entities when that raises a runtime error. Each model in the list is treated as a root: the
 * models it references, directly or deeper, are numbered first, then its references become root
 * block references, and last each numbered model becomes a block. The ids in modelIds and
 * blockIdCounter run on across the roots, so a model shared by two roots gets one block. Part
 * geometry is held back until the structure has been sent.
 */
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "import_connect/importer.h"
#include "import_connect/transform_conversion.h"
#include "interruption_point.h"
#include "ostrel/connect/tesk_document.h"
#include "tesk/api_block.h"
#include "tesk/assembly.h"
#include "tesk/attributes.h"
#include "tesk/topology.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/log_line.h"

#include <stdexcept>

namespace zqk::ostrel::connect {
namespace {

using Geometries = std::vector<std::shared_ptr<ExcBlockGeometry>>;

void logFailedBlock(const char* step, const outcome& result) {
    if (!result.ok() && result.get_error_info() != nullptr) {
        LogLine(2) << step << result.get_error_info()->error_message();
    }
}

bool isAssembly(const asm_model* model) { return model->model_info().model_has_asm(); }

entity_handle_list modelRefsOf(asm_model* model) {
    entity_handle_list refs;
    check_outcome(asmi_model_get_model_refs(model, refs));
    return refs;
}

// Gives null for an entity of another kind, which callers skip; the type test has to come before
// the cast.
ASM_MODEL_REF* modelRefOf(const entity_handle* handle) {
    ENTITY* entity = handle->entity_ptr();
    return is_ASM_MODEL_REF(entity) ? static_cast<ASM_MODEL_REF*>(entity) : nullptr;
}

ENTITY_LIST collectPartBodies(asm_model* model) {
    entity_handle_list handles;
    check_outcome(asmi_model_get_entities(model, handles));
    ENTITY_LIST bodies;
    for (const entity_handle* handle : handles) {
        if (ENTITY* entity = handle->entity_ptr(); is_BODY(entity)) bodies.add(entity);
    }
    return bodies;
}

}  // namespace

void IImporter::importAssemblyModels(const ImportOptions& options) {
    try {
        convertToTeskDocument(options, true);
        const QOBIResult result = document->GetModels(m_pAsmListToRemove);
        checkResult(result, "QOBITeskDocument::GetModels() returned bad result: ", true);
        if (!buildAssemblyStructure(m_pAsmListToRemove)) {
            throw std::runtime_error("The document holds no assembly model with parts.");
        }
    } catch (const std::runtime_error& error) {
        // Reached for a std::runtime_error from any step above, including the one raised for a
        // document without blocks; other exception types pass through to the caller.
        fallBackToEntities(options, error);
    }
}

void IImporter::fallBackToEntities(const ImportOptions& options, const std::exception& reason) {
    sendWarning(L"The model can't be imported as an assembly model. It's imported as entities", reason);
    // The fallback block is block 1, the block the document visualization addresses.
    modelIds.clear();
    blockIdCounter = 0;
    convertToTeskDocument(options, false);
    ENTITY_LIST* entities = nullptr;
    const QOBIResult result = document->GetEntities(entities);
    // The list gets its owner before the result is checked, so it is freed even when the check
    // raises.
    partEntities.reset(entities);
    checkResult(result, "QOBITeskDocument::GetEntities() returned bad result: ", true);
    importEntities(partEntities.get());
}

bool IImporter::buildAssemblyStructure(asm_model_list* models) {
    if (models == nullptr) return false;
    auto built = std::make_shared<ExcProductStructure>();
    // The member shares the object with the local pointer, because the steps below add their
    // blocks and references through the member.
    structure = built;
    readDocumentHeader(*built);
    Geometries geometries;
    for (asm_model* model : *models) {
        if (model != nullptr) collectModels(model, geometries);
    }
    if (built->blocks().empty()) {
        structure.reset();
        return false;
    }
    // Geometry names its block by id, so the structure with those blocks goes out first, followed
    // by the end of stage 1.
    Handler::sendObject(built);
    sendStageFinished(1);
    for (const auto& geometry : geometries) Handler::sendObject(geometry);
    return true;
}

// Walks depth-first with an explicit stack whose flag marks the root, which is expanded but gets
// no id or block of its own. The last reference pushed is numbered first: a root that references
// parts A and then B gives B id 1 and A id 2. A failure in the walk is logged and ends the work
// for this root only.
void IImporter::collectModels(asm_model* root, Geometries& geometries) {
    std::vector<std::pair<asm_model*, bool>> stack{{root, true}};
    std::vector<asm_model*> numbered;
    const outcome walked = api_block([&] {
        while (!stack.empty()) {
            const auto [model, isRoot] = stack.back();
            stack.pop_back();
            if (model == nullptr) continue;
            if (isRoot) {
                expandModelRefs(model, stack);
                continue;
            }
            // The test made when pushing is not enough. If a root references A twice, both entries
            // are pushed before A has an id; the first one popped numbers it and the second is
            // dropped here. This also ends the walk on models that reference each other.
            if (modelIds.count(model) != 0) continue;
            modelIds[model] = ++blockIdCounter;
            numbered.push_back(model);
            expandModelRefs(model, stack);
        }
    });
    if (!walked.ok()) {
        logFailedBlock("Failed to collect asm models: ", walked);
        return;
    }
    // Numbering is complete by now, so references can point to models whose blocks do not exist
    // yet. Without root references no blocks are made either.
    if (addRootBlockReferences(root, *structure)) makeModelBlocks(numbered, geometries);
}

void IImporter::expandModelRefs(asm_model* model, std::vector<std::pair<asm_model*, bool>>& stack) {
    if (!isAssembly(model)) return;
    for (const entity_handle* handle : modelRefsOf(model)) {
        const ASM_MODEL_REF* reference = modelRefOf(handle);
        if (reference != nullptr && modelIds.count(reference->model()) == 0)
            stack.emplace_back(reference->model(), false);
    }
}

bool IImporter::addRootBlockReferences(asm_model* root, ExcProductStructure& target) {
    if (!isAssembly(root)) return false;
    const outcome added = api_block([&] { makeBlockReferences(root, target, nullptr); });
    logFailedBlock("Failed to add Root Block References: ", added);
    return added.ok();
}

// A null block means that the references belong to the structure's root level. A reference whose
// model has no id is left out, and one without a transform gets a default transformation.
void IImporter::makeBlockReferences(asm_model* model, ExcProductStructure& target, ExcBlock* block) {
    for (const entity_handle* handle : modelRefsOf(model)) {
        ASM_MODEL_REF* reference = modelRefOf(handle);
        if (reference == nullptr) continue;
        const auto id = modelIds.find(reference->model());
        if (id == modelIds.end()) continue;
        auto blockReference = std::make_shared<ExcBlockReference>();
        blockReference->setBlockId(id->second);
        blockReference->setTransformation(reference->transform() != nullptr
                                              ? fromQOBtransf(reference->transform()->transform())
                                              : ExcTransformation());
        rgb_color rgb;
        int found = 0;
        if (api_rh_get_entity_rgb(reference, rgb, 0, found).ok() && found == 1) {
            ExcColor color;
            color.setHasRGB(true);
            // The cast cuts off the fraction, so a component of 0.5 gives 127.5 and is stored as
            // 127, while 1.0 gives 255.
            color[0] = static_cast<std::uint16_t>(rgb.red() * 255);
            color[1] = static_cast<std::uint16_t>(rgb.green() * 255);
            color[2] = static_cast<std::uint16_t>(rgb.blue() * 255);
            blockReference->setColor(color);
        }
        if (block != nullptr) {
            block->addBlockReference(blockReference);
        } else {
            target.addRootBlockReference(blockReference);
        }
    }
}

void IImporter::makeModelBlocks(const std::vector<asm_model*>& numbered, Geometries& geometries) {
    const outcome made = api_block([&] {
        for (asm_model* model : numbered) {
            interruptionPoint();
            const auto id = modelIds.find(model);
            if (id == modelIds.end()) continue;
            auto block = std::make_shared<ExcBlock>();
            block->setId(id->second);
            block->setName(model->model_info().get_model_name());
            block->setPart(!isAssembly(model));
            if (block->isPart()) {
                ENTITY_LIST bodies;
                // A separate block keeps a failure in one part from ending the loop: the list
                // stays empty, and the part still gets its block and a geometry made from no
                // bodies.
                const outcome collected = api_block([&] { bodies = collectPartBodies(model); });
                logFailedBlock("Failed to process asm model blocks: ", collected);
                geometries.push_back(makeBlockGeometry(bodies, id->second));
            } else {
                makeBlockReferences(model, *structure, block.get());
            }
            structure->addBlock(block);
        }
    });
    logFailedBlock("Failed to process model blocks: ", made);
}

}  // namespace zqk::ostrel::connect
