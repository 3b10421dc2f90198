/*
 * Walks the structure of a model file and makes either kernel entities or assembly models from it.
 * Instances lead to references, references to parts or to further instances, and a reference that
 * names a file continues in that file's own scope. Files are read once and kept in maps for the
 * life of the conversion, so the address of a scope together with a reference id identifies a
 * node. Those node keys drive the three kinds of bookkeeping: nodes already collected, assemblies
 * now being expanded, and models already made. Part data is restored in one place, restorePart,
 * whichever result is asked for.
 */
#include "model_conversion.h"

#include "material_entities.h"
#include "pmi_kernel_objects.h"

#include <tesk/assembly.h>
#include <tesk/attributes.h>
#include <tesk/entity.h>
#include <tesk/geometry.h>
#include <tesk/kernel_file.h>
#include <tesk/topology.h>

#include <utf8.h>

#include <algorithm>

namespace ostrel::connect::detail {
namespace {

// The nine matrix values are read three at a time as rows, so m[3] to m[5] form the second row.
QOBtransf placementOf(const model::Instance& instance) {
    const auto& m = instance.matrix;
    const QOBmatrix rows(QOBvector(m[0], m[1], m[2]), QOBvector(m[3], m[4], m[5]), QOBvector(m[6], m[7], m[8]));
    const auto& t = instance.translation;
    return restore_transf(rows, QOBvector(t[0], t[1], t[2]));
}

// Turns a failed kernel outcome into an exception. Unwinding runs the destructors of the Expansion
// objects on the stack, which take their marks back.
void check(const outcome& result) {
    if (!result.ok()) throw KernelFailure(result.get_error_info()->error_message());
}

}  // namespace

// The vector is copied into a kernel list because add_entities takes one, and the adding is kept
// between the model's begin and end.
void fillPartModel(asm_model& model, const std::vector<ENTITY*>& entities) {
    ENTITY_LIST list;
    for (ENTITY* entity : entities) list.add(entity);
    model.begin();
    model.mgr()->add_entities(list, 0);
    model.end(outcome(), 0, nullptr);
}

// The vector is emptied after the deletion so that the caller keeps no pointers to deleted
// entities.
void deleteAll(std::vector<ENTITY*>& entities) {
    ENTITY_LIST list;
    for (ENTITY* entity : entities) list.add(entity);
    api_del_entity_list(list);
    entities.clear();
}

// Both maps point into the model, which the shared pointer keeps alive as long as the scope. If an
// id occurs twice, the later entry replaces the earlier one.
ModelScope::ModelScope(std::shared_ptr<const model::Model> read, std::string name)
    : model(std::move(read)), fileName(std::move(name)) {
    for (const model::Reference& reference : model->structure.references) references[reference.id] = &reference;
    for (const model::Part& part : model->parts) parts[part.reference] = &part;
}

// The settings are kept by reference and have to outlive the conversion. The input goes through
// scopeOf like any other file, so a reference that leads back to the input's path finds this scope
// instead of reading the file again.
ModelConversion::ModelConversion(const SourceFile& source, const ConversionSettings& settings)
    : m_settings(settings), m_inputFolder(source.path().parent_path()) {
    m_input = &scopeOf(source.path(), source.model());
}

// Flattening restores a part again for every instance and moves the copy to its place. Without it,
// each node is collected once, in its own coordinates.
void ModelConversion::entities(std::vector<ENTITY*>& out) {
    for (const model::Instance& root : m_input->model->structure.roots) {
        if (m_settings.flatten) {
            placeCopies(*m_input, root, QOBtransf(), out);
        } else {
            collectOnce(*m_input, root, out);
        }
    }
}

// The list of made models is set first because newModel appends to it. It fills up during the
// walk, so after an exception the caller still holds the models made so far.
void ModelConversion::models(std::vector<asm_model*>& made, std::vector<asm_model*>& roots) {
    m_made = &made;
    for (const model::Instance& root : m_input->model->structure.roots) {
        if (!included(root)) continue;
        asm_model* model = modelFor(target(*m_input, root));
        // Two roots placing the same node share one model, which is listed once.
        if (std::find(roots.begin(), roots.end(), model) == roots.end()) roots.push_back(model);
    }
}

// The two settings are independent: an instance both hidden and suppressed is taken only when both
// allow it. A refused instance takes everything below it out of the walk.
bool ModelConversion::included(const model::Instance& instance) const {
    return (m_settings.translateHidden || !instance.hidden) && (m_settings.translateSuppressed || !instance.suppressed);
}

// The scope comes back with the instances because their target ids count only within the file they
// were read from. A caller that kept its own scope would look them up in the wrong file.
std::pair<const ModelScope*, const std::vector<model::Instance>*> ModelConversion::content(const Node& node) {
    if (!node.reference->file) return {node.scope, &node.reference->instances};
    const ModelScope& own = fileScope(node);
    return {&own, &own.model->structure.roots};
}

// A failed insert means the node is already open further up the walk. The constructor then throws,
// so the destructor does not run and the outer expansion keeps its mark.
ModelConversion::Expansion::Expansion(ModelConversion& conversion, const Node& node)
    : m_open(conversion.m_open), m_key(conversion.keyOf(node)) {
    if (!m_open.insert(m_key).second) throwCycle(node);
}

void ModelConversion::throwCycle(const Node& node) {
    const std::string named = node.reference->file ? " (" + node.reference->file->text + ")" : "";
    throw ReadFailure(node.reference->name + named + ": the assembly contains itself through the files it names");
}

void ModelConversion::refuseCycle(const Node& node) {
    if (m_open.count(keyOf(node)) > 0) throwCycle(node);
}

void ModelConversion::collectOnce(const ModelScope& scope, const model::Instance& instance, std::vector<ENTITY*>& out) {
    if (!included(instance)) return;
    const Node node = target(scope, instance);
    // The cycle check has to come before the visited check. An assembly that contains itself is
    // already in the visited set, so the other order would skip it silently instead of raising the
    // failure.
    refuseCycle(node);
    if (!m_visited.insert(keyOf(node)).second) return;
    if (node.reference->part) {
        restorePart(node, out, nullptr);
        return;
    }
    const Expansion expansion(*this, node);
    const auto [within, instances] = content(node);
    for (const model::Instance& child : *instances) collectOnce(*within, child, out);
}

void ModelConversion::placeCopies(const ModelScope& scope, const model::Instance& instance, const QOBtransf& outer,
                                  std::vector<ENTITY*>& out) {
    if (!included(instance)) return;
    // The placement is the instance's own transform times the outer one, so a part two levels down
    // gets child * parent * root. There is no visited check here: a part placed three times is
    // restored three times.
    const QOBtransf placement = placementOf(instance) * outer;
    const Node node = target(scope, instance);
    if (node.reference->part) {
        restorePart(node, out, &placement);
        return;
    }
    const Expansion expansion(*this, node);
    const auto [within, instances] = content(node);
    for (const model::Instance& child : *instances) placeCopies(*within, child, placement, out);
}

// The result is null when the file holds no data for the part, or when a named file has no part
// that lonePart can settle on.
const model::Part* ModelConversion::partOf(const Node& node) {
    if (!node.reference->file) {
        const auto found = node.scope->parts.find(node.reference->id);
        return found != node.scope->parts.end() ? found->second : nullptr;
    }
    return lonePart(*fileScope(node).model);
}

// The file a reference names, looked for and read once per conversion however often it is
// named.
const ModelScope& ModelConversion::fileScope(const Node& node) {
    // Two lookups keep a file to one scope: first by the name as written, then by the normalised
    // path. "b" and "./b" are different names but lead to the same path, so the second finds the
    // scope the first one made. Node keys compare scope addresses, so a second scope for the same
    // file would hide repeats and cycles.
    const std::string& name = node.reference->file->text;
    const auto named = m_named.find(name);
    if (named != m_named.end()) return *named->second;
    const std::filesystem::path file = locate(name);
    const auto known = m_scopes.find(file);
    const ModelScope& scope = known != m_scopes.end() ? *known->second : scopeOf(file, readModelOrFail(file));
    m_named.emplace(name, &scope);
    return scope;
}

// The path must not be in the map yet, since emplace would not replace the entry; fileScope looks
// it up beforehand. The scope lives on the heap, so moving its pointer into the map leaves its
// address, and thus the returned reference, valid.
const ModelScope& ModelConversion::scopeOf(const std::filesystem::path& file,
                                           std::shared_ptr<const model::Model> read) {
    auto scope = std::make_unique<ModelScope>(std::move(read), file.filename().string());
    const ModelScope& made = *scope;
    m_scopes.emplace(file.lexically_normal(), std::move(scope));
    return made;
}

// Every file, the input's or one it names, names files looked for along the search path,
// then beside the input.
std::filesystem::path ModelConversion::locate(const std::string& name) const {
    std::vector<std::filesystem::path> folders = m_settings.searchPath;
    folders.push_back(m_inputFolder);
    std::string looked;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path candidate = (folder / name).lexically_normal();
        // With an error code, a folder that cannot be examined counts as a miss and the search
        // goes on, where the other overload would throw. An absolute name replaces the folder when
        // joined, so each round then tests the same path.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
        looked += (looked.empty() ? "" : ", ") + folder.string();
    }
    throw ReadFailure(name + ": referenced file found in none of " + looked);
}

// A lone part's file: the part its first root instance places, else its only part.
const model::Part* ModelConversion::lonePart(const model::Model& other) {
    // If the first root targets something that has no part data, the loop finds nothing and the
    // rule for a file with a single part still applies.
    if (!other.structure.roots.empty()) {
        for (const model::Part& part : other.parts) {
            if (part.reference == other.structure.roots.front().target) return &part;
        }
    }
    return other.parts.size() == 1 ? &other.parts.front() : nullptr;
}

// Appends to the list as it goes, so when a later body fails the caller still holds the entities
// restored before it and can delete them. A node without part data adds nothing and is no error.
void ModelConversion::restorePart(const Node& node, std::vector<ENTITY*>& out, const QOBtransf* placement) {
    const model::Part* part = partOf(node);
    if (part == nullptr) return;
    std::vector<ENTITY*> bodies;
    // This list has one slot per model body, while the other list holds every kernel body
    // restored. If the first of two model bodies restores to two kernel bodies and the second to
    // one, there are three bodies but two slots, the first slot holding the first of its pair. A
    // slot stays null when the buffer held no body.
    std::vector<ENTITY*> bodyOfModelBody(part->bodies.size(), nullptr);  // what PMI links name
    for (std::size_t i = 0; i < part->bodies.size(); ++i) {
        const std::vector<unsigned char>& bytes = part->bodies[i].kernel.bytes;
        ENTITY_LIST restored;
        const outcome result = api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
        if (!result.ok()) {
            throw KernelFailure(node.reference->name + ": body " + std::to_string(i) + ": " +
                                result.get_error_info()->error_message());
        }
        for (ENTITY* entity : restored) {
            out.push_back(entity);
            // Other entities in the buffer are passed on to the caller, but they are neither
            // placed nor made members of the material collections.
            if (!is_BODY(entity)) continue;
            bodies.push_back(entity);
            if (!bodyOfModelBody[i]) bodyOfModelBody[i] = entity;
            if (placement != nullptr) api_transform_entity(entity, *placement);
        }
    }
    if (part->misc) addMaterialEntities(part->misc->materials, bodies, out);
    if (m_settings.pmi) addPmiEntities(part->pmi, bodyOfModelBody, out);
}

asm_model* ModelConversion::modelFor(const Node& node) {
    // An assembly's model is registered before its children are added, so the lookup below would
    // return a half-filled model for a node still being expanded. Checking for a cycle first turns
    // that case into a failure.
    refuseCycle(node);
    const auto known = m_models.find(keyOf(node));
    if (known != m_models.end()) return known->second;
    const model::Reference& reference = *node.reference;
    if (reference.part) return partModel(node);
    const Expansion expansion(*this, node);
    asm_model* model = newModel(reference.name, true);
    // Registered by node, so further instances of the same assembly refer to this one model, each
    // with its own placement.
    m_models[keyOf(node)] = model;
    const auto [within, instances] = content(node);
    for (const model::Instance& instance : *instances) {
        if (!included(instance)) continue;
        asm_model* child = modelFor(target(*within, instance));
        entity_handle* handle = nullptr;
        check(asmi_model_add_model_ref(model, placementOf(instance), child, handle));
        if (instance.rgb) {
            // The colour components run from 0 to 65535 and the kernel takes reals from 0 to 1, so
            // 65535 becomes 1.0 and 13107 becomes 0.2.
            const auto& rgb = *instance.rgb;
            check(api_rh_set_entity_rgb(handle->entity_ptr(),
                                        rgb_color(rgb[0] / 65535.0, rgb[1] / 65535.0, rgb[2] / 65535.0)));
        }
    }
    return model;
}

asm_model* ModelConversion::partModel(const Node& node) {
    asm_model* model = newModel(node.reference->name, false);
    m_models[keyOf(node)] = model;
    std::vector<ENTITY*> entities;
    // The cleanup covers the restoring alone. Once fillPartModel has handed the entities over they
    // belong to the model, and deleting them here would be wrong.
    try {
        restorePart(node, entities, nullptr);
    } catch (...) {
        deleteAll(entities);
        throw;
    }
    fillPartModel(*model, entities);
    return model;
}

// Works only within a run of models(), which sets the list written to here. The new model is
// listed at once, before a later step can throw, so that the caller gets to know of it.
asm_model* ModelConversion::newModel(const std::string& name, bool assembly) {
    std::wstring wideName;
    utf8::utf8to32(name.begin(), name.end(), std::back_inserter(wideName));
    asm_model* model = nullptr;
    check(asmi_model_create(asm_model_info(wideName.c_str(), assembly), model));
    m_made->push_back(model);
    return model;
}

// For a reference that names a file, making the key may read that file and so may throw. Two
// references naming the same file get equal keys, whatever their own ids are.
NodeKey ModelConversion::keyOf(const Node& node) {
    if (node.reference->file) return {&fileScope(node), 0};
    return {node.scope, node.reference->id};
}

}  // namespace ostrel::connect::detail
