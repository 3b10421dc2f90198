// The received structure and geometry as kernel data: one model per block, linked by model
// references that carry each reference's placement, colour, transparency and name; or, for
// a part, the part's entities.
#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "export/common/structure_cycles.h"
#include "export/connect/exporter.h"
#include "model/enums/legacy_unit_translations.h"
#include "tesk/api_block.h"
#include "tesk/attributes.h"
#include "tesk/outcome.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {
namespace {

double unitChannel(double value) { return std::clamp(value, 0.0, 1.0); }

QOBvector kernelVector(const ExcVector3d& vector) { return QOBvector(vector.x(), vector.y(), vector.z()); }

QOBtransf kernelTransform(const ExcTransformation& transformation) {
    const ExcMatrix3d& affine = transformation.affine();
    const QOBmatrix matrix(kernelVector(affine[0]), kernelVector(affine[1]), kernelVector(affine[2]));
    return restore_transf(matrix, kernelVector(transformation.translation()), 1.0);
}

// A block whose references are still being walked: the next child to place under its model.
struct Visit {
    asm_model* parent;
    const ExcBlockReference* reference;
    asm_model* model;
    const ExcBlock* block;  // null when the block was met before: its children are in place
    std::size_t nextChild;
};

}  // namespace

void IExporter::processProductStructure(const std::shared_ptr<ExcProductStructure>& structure) {
    exp::requireAcyclicStructure(*structure);
    m_unit = toQOBIUnitValue(structure->units());
    m_structure = structure;
    for (const auto& block : structure->blocks())
        if (block) m_blockIndex.emplace(block->id(), block.get());  // the first of an id counts
    if (structure->isPart()) return;
    asm_model* root = createModel(structure->productName(), true);
    if (!root) throw std::runtime_error("Internal error in product structure exporter.");
    // Listed at once, so the destructor frees whatever is built below it even if building
    // raises part way.
    asm_model_list roots(1);
    roots.add(root, 1);
    m_rootModels = roots;
    for (const auto& reference : structure->rootBlockReferences())
        if (reference) addBlockReference(root, *reference);
    nameComponents(root);
}

asm_model* IExporter::createModel(const std::wstring& name, bool assembly) {
    asm_model_info info;
    info.set_model_name(name.c_str());
    info.set_model_has_asm(assembly);
    asm_model* model = nullptr;
    const outcome result = api_block([&] { return asmi_model_create(info, model, nullptr); });
    return result.ok() ? model : nullptr;
}

// Depth first and iterative: a block's children go under its model before the block's own
// reference goes under its parent; a block met again reuses its model and children.
void IExporter::addBlockReference(asm_model* parent, const ExcBlockReference& reference) {
    std::vector<Visit> path;
    const auto enter = [&](asm_model* under, const ExcBlockReference& next) {
        asm_model* model = nullptr;
        const ExcBlock* expand = nullptr;
        if (auto known = m_blockModels.find(next.blockId()); known != m_blockModels.end()) {
            model = known->second;
        } else {
            auto block = m_blockIndex.find(next.blockId());
            if (block == m_blockIndex.end()) return;  // no such block: no model, no reference, no line
            model = createModel(block->second->name(), !block->second->isPart());
            m_blockModels.emplace(next.blockId(), model);
            expand = block->second;
        }
        if (!model) {
            // Its children are skipped too: they would have no parent model to go under.
            LogLine(2) << "Failed to get/create asm_model*";
            return;
        }
        path.push_back({under, &next, model, expand, 0});
    };
    enter(parent, reference);
    while (!path.empty()) {
        Visit& visit = path.back();
        if (visit.block && visit.nextChild < visit.block->blockReferences().size()) {
            const ExcBlockReference* child = visit.block->blockReferences()[visit.nextChild++].get();
            asm_model* under = visit.model;
            if (child) enter(under, *child);
            continue;
        }
        const Visit done = visit;
        path.pop_back();
        if (done.block) nameComponents(done.model);  // its children are all in place
        placeReference(done.parent, done.model, *done.reference);
    }
}

void IExporter::placeReference(asm_model* parent, asm_model* model, const ExcBlockReference& reference) {
    const QOBtransf transform = kernelTransform(reference.transformation());
    entity_handle* handle = nullptr;
    api_block([&] { return asmi_model_add_model_ref(parent, transform, model, handle, nullptr); });
    ENTITY* modelRef = handle ? handle->entity_ptr() : nullptr;
    if (!modelRef) {
        LogLine(2) << "Failed to create ASM_MODEL_REF*";
        return;
    }
    const ExcColor& color = reference.color();
    if (color.hasRGB()) {
        const rgb_color rgb(unitChannel(color[0] / 255.0), unitChannel(color[1] / 255.0),
                            unitChannel(color[2] / 255.0));
        api_block([&] { return api_rh_set_entity_rgb(modelRef, rgb); });
    }
    if (color.hasAlpha()) {
        // Clamped like the channels: an alpha above 255 would give a value the kernel refuses.
        const double transparency = unitChannel(1.0 - color[3] / 255.0);
        ENTITY_LIST entities;
        entities.add(modelRef);
        api_block([&] { return api_rh_set_material_transp(entities, transparency); });
    }
    if (!reference.name().empty()) m_pendingNames[parent].push_back({modelRef, &reference.name()});
}

// The names of a model's references, once all of them are in place: one listing of the
// model's components instead of one per name. Each goes to the component whose path is that
// very reference: searching by end model would give the name of a second instance of one
// block to the first.
void IExporter::nameComponents(asm_model* parent) {
    auto pending = m_pendingNames.find(parent);
    if (pending == m_pendingNames.end()) return;
    std::unordered_map<const ENTITY*, component_handle*> byReference;
    api_block([&] {
        component_handle_list components;
        asm_get_options request;
        request.set_request(0);
        check_outcome(asmi_model_get_components(parent, components, &request, nullptr));
        for (component_handle* component : components)
            if (component->get_path().size() == 1) byReference.emplace(component->get_path().front(), component);
    });
    for (const auto& entry : pending->second) {
        auto component = byReference.find(entry.first);
        if (component == byReference.end()) continue;
        const auto& name = entry.second;
        api_block([&] { check_outcome(asmi_component_set_name(component->second, name->c_str(), nullptr)); });
    }
    m_pendingNames.erase(pending);
}

void IExporter::processBlockGeometry(const std::shared_ptr<ExcBlockGeometry>& geometry) {
    ENTITY_LIST entities;
    if (m_rootModels) {
        auto mapped = m_blockModels.find(geometry->blockId());
        if (mapped == m_blockModels.end() || !mapped->second) return;
        if (!geometry->getGeometry(entities)) {
            LogLine(2) << "Failed to read ENTITY_LIST from shared buffer. Block id: " << geometry->blockId();
            ++m_unreadableGeometries;
            return;
        }
        asm_model* model = mapped->second;
        model->begin();
        outcome added;
        try {
            model->mgr()->add_entities(entities, 0);
        } catch (const tesk_exception& error) {
            added = outcome(error.error_number(), error.shared_info());
        }
        model->end(added, 0, nullptr);
        if (!added.ok()) {
            // Refused entities belong to no model: nothing else would ever free them.
            LogLine(2) << "The kernel refused the geometry of block " << geometry->blockId()
                       << "; its entities are deleted";
            api_block([&] { return api_del_entity_list(entities); });
        }
        return;
    }
    if (!geometry->getGeometry(entities)) {
        LogLine(2) << "Failed to read ENTITY_LIST from shared buffer. Block id: " << geometry->blockId();
        ++m_unreadableGeometries;
        return;
    }
    replacePartEntities(std::move(entities));
}

void IExporter::replacePartEntities(ENTITY_LIST entities) {
    // The last geometry of a part is the one written; an earlier one is freed, not kept to exit.
    if (m_partEntities && m_partEntities->count() > 0) {
        LogLine(3) << "A later geometry replaces the part's geometry; the earlier one is deleted";
        api_block([this] { return api_del_entity_list(*m_partEntities); });
    }
    m_partEntities = std::move(entities);
}

}  // namespace zqk::ostrel::connect
