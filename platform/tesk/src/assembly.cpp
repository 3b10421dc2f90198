/*
 * Builds trees of models joined by references, walks them as components and frees whole trees. The
 * asmi_ calls pass the enterCall checkpoint first, then check their arguments, largely against a
 * process-wide set of live models kept by the asm_model constructor and destructor. Because
 * add_model_ref refuses rings, the deep component walk can do without a visited set. A model owns
 * the handles it gives out, one per entity and one per reference path, so repeated queries return
 * the same pointers until free_contents drops them.
 */
#include "tesk/assembly.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_set>

#include "tesk/modeller.h"
#include "tesk/test_hooks.h"

namespace {

// The mutex guards the set only, not the contents of the models listed in it.
struct ModelRegistry {
    std::mutex mutex;
    std::unordered_set<const asm_model*> live;
};

ModelRegistry& models() {
    // A function-local static is built on first use, so a model created during static
    // initialisation still finds a ready registry.
    static ModelRegistry registry;
    return registry;
}

// Null gives bad_argument and a freed model gives entity_deleted, so callers can tell the two
// apart. `call` only prefixes the message, as in "asmi_model_get_entities: model was freed".
outcome checkModel(const asm_model* model, const char* call) {
    if (!model) {
        return tesk::failure(tesk::bad_argument, std::string(call) + ": null model");
    }
    if (!tesk::is_model_alive(model)) {
        return tesk::failure(tesk::entity_deleted, std::string(call) + ": model was freed");
    }
    return outcome();
}

// True when `target` is `from` or lies in the tree below it.
bool reaches(const asm_model* from, const asm_model* target) {
    std::vector<const asm_model*> stack{from};
    std::set<const asm_model*> seen;
    while (!stack.empty()) {
        const asm_model* m = stack.back();
        stack.pop_back();
        if (m == target) {
            return true;
        }
        // A model shared by several references is expanded once; without this, the work would grow
        // with the number of paths instead of the number of models.
        if (!seen.insert(m).second) {
            continue;
        }
        for (const ASM_MODEL_REF* ref : m->model_refs()) {
            stack.push_back(ref->model());
        }
    }
    return false;
}

}  // namespace

namespace tesk {
bool is_model_alive(const asm_model* model) {
    auto& reg = models();
    std::lock_guard lock(reg.mutex);
    // Compares addresses without reading the model, so a pointer to a freed model may be asked
    // about. Null is never registered and answers false.
    return reg.live.count(model) != 0;
}
}  // namespace tesk

// ---- ASM_MODEL_REF -----------------------------------------------------------------------

ASM_MODEL_REF::ASM_MODEL_REF(asm_model* parent, asm_model* child, const QOBtransf& placement)
    : m_parent(parent), m_child(child) {
    // An identity placement is stored as no TRANSFORM at all, so m_transform may be null and its
    // users must test for that.
    if (!placement.identity()) {
        m_transform = new TRANSFORM(placement);
        link_owner(m_transform, this);
    }
}

void ASM_MODEL_REF::owned_entities(std::vector<ENTITY*>& out) const {
    ENTITY::owned_entities(out);
    if (m_transform) out.push_back(m_transform);
}

namespace tesk::detail {
void forgetModelEntity(asm_model* model, ENTITY* entity) {
    // Handles stay: one given out earlier answers null from entity_ptr().
    model->m_entities.remove(entity);
}
}  // namespace tesk::detail

void ASM_MODEL_REF::lose_owned() {
    // A reference lost on its own leaves its parent's list.
    if (tesk::is_model_alive(m_parent)) {
        auto& refs = m_parent->m_refs;
        // During free_contents the parent's m_refs has already been swapped out, so this finds
        // nothing to erase there.
        refs.erase(std::remove(refs.begin(), refs.end(), this), refs.end());
    }
    if (m_transform) {
        // The member is cleared and the owner link cut before lose(), so the transform no longer
        // has this reference as its owner while it goes.
        TRANSFORM* t = m_transform;
        m_transform = nullptr;
        link_owner(t, nullptr);
        t->lose();
    }
    ENTITY::lose_owned();
}

void ASM_MODEL_REF::forget_owned(ENTITY* child) {
    // Reached when the transform is lost on its own; the reference then goes on without a
    // placement.
    if (child == m_transform) {
        m_transform = nullptr;
    } else {
        ENTITY::forget_owned(child);
    }
}

bool is_ASM_MODEL_REF(const ENTITY* e) { return dynamic_cast<const ASM_MODEL_REF*>(e) != nullptr; }

// ---- handles, components ---------------------------------------------------------------

ENTITY* entity_handle::entity_ptr() const { return tesk::is_alive(m_entity) ? m_entity : nullptr; }

// An empty path stands for the root model itself; otherwise the last reference on the path
// decides.
asm_model* component_handle::get_end_model() const { return m_path.empty() ? m_root : m_path.back()->model(); }

std::wstring component_handle::get_name() const {
    // Tests the flag and not the text, because a component may be deliberately named with an empty
    // string. Without a name of its own it follows the name of its end model.
    if (m_named) {
        return m_name;
    }
    const asm_model* end = get_end_model();
    return end ? end->model_info().get_model_name() : L"";
}

// ---- asm_model -------------------------------------------------------------------------

asm_model::asm_model(const asm_model_info& info) : m_info(info) {
    auto& reg = models();
    std::lock_guard lock(reg.mutex);
    reg.live.insert(this);
}

// Only takes the model off the registry. References and entities are not lost here, so
// free_contents has to run before the delete.
asm_model::~asm_model() {
    auto& reg = models();
    std::lock_guard lock(reg.mutex);
    reg.live.erase(this);
}

void asm_model::begin() { ++m_openChanges; }

void asm_model::end(const outcome& result, int /*event_type*/, void* /*event_info*/) {
    // A surplus end() leaves the count at 0, but its result is still recorded as the last one.
    if (m_openChanges > 0) {
        --m_openChanges;
    }
    m_lastEnd = result;
}

entity_handle* asm_model::handle_of(ENTITY* entity) {
    auto& slot = m_handles[entity];
    if (!slot) {
        slot.reset(new entity_handle(this, entity));
    }
    return slot.get();
}

// The key is the whole path, not the end model. If r1 and r2 both lead to a model holding r3, then
// {r1, r3} and {r2, r3} are two components with separate names.
component_handle* asm_model::component_of(const std::vector<ASM_MODEL_REF*>& path) {
    auto& slot = m_components[path];
    if (!slot) {
        slot.reset(new component_handle(this, path));
    }
    return slot.get();
}

void asm_model::free_contents() {
    std::vector<ASM_MODEL_REF*> refs;
    // Losing a reference erases it from m_refs, so the loop runs over a swapped-out list to keep
    // its iterators valid.
    refs.swap(m_refs);
    for (ASM_MODEL_REF* ref : refs) {
        if (tesk::is_alive(ref)) {
            ref->lose();
        }
    }
    const ENTITY_LIST entities = m_entities;  // losing an entity takes it off m_entities
    for (ENTITY* e : entities) {
        if (tesk::is_alive(e)) {
            e->lose();
        }
    }
    m_entities.clear();
    // Destroys the handles given out so far; callers must not use them after this.
    m_handles.clear();
    m_components.clear();
}

// Reports failures by raising instead of returning an outcome, so the caller needs an API block
// around it.
void entity_mgr::add_entities(const ENTITY_LIST& entities, int /*flag*/) {
    if (!m_model->in_change()) {
        tesk::raise(tesk::bad_argument, "add_entities outside the model's begin and end");
    }
    if (const int code = tesk::detail::plannedFailure("entity_mgr::add_entities"); code != 0) {
        tesk::raise(code, "add_entities: failure requested by a test");
    }
    // Every entity is checked before the first is assigned, so one bad entry leaves the model
    // unchanged. An entity already in this model passes.
    for (ENTITY* e : entities) {
        if (!e || !tesk::is_alive(e)) {
            tesk::raise(tesk::entity_deleted, "add_entities: entity was deleted");
        }
        if (e->owner()) {
            tesk::raise(tesk::bad_argument, "add_entities: only top-level entities belong to models");
        }
        if (e->m_model && e->m_model != m_model) {
            tesk::raise(tesk::bad_argument, "add_entities: entity belongs to another model");
        }
    }
    for (ENTITY* e : entities) {
        e->m_model = m_model;
        m_model->m_entities.add(e);
    }
}

void asm_model_list::add(asm_model* model, int /*flag*/) {
    if (model && std::find(m_models.begin(), m_models.end(), model) == m_models.end()) {
        m_models.push_back(model);
    }
}

// ---- calls -----------------------------------------------------------------------------

outcome asmi_model_create(const asm_model_info& info, asm_model*& model, TESK_OPTIONS*) {
    model = nullptr;
    if (outcome gate = tesk::detail::enterCall("asmi_model_create"); !gate.ok()) {
        return gate;
    }
    // The constructor registers the model. The caller holds it until asmi_model_cleanup_tree frees
    // it.
    model = new asm_model(info);
    return outcome();
}

outcome asmi_model_add_model_ref(asm_model* parent, const QOBtransf& placement, asm_model* child,
                                 entity_handle*& model_ref, TESK_OPTIONS*) {
    model_ref = nullptr;
    if (outcome gate = tesk::detail::enterCall("asmi_model_add_model_ref"); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkModel(parent, "asmi_model_add_model_ref"); !valid.ok()) {
        return valid;
    }
    if (outcome valid = checkModel(child, "asmi_model_add_model_ref"); !valid.ok()) {
        return valid;
    }
    if (!parent->model_info().model_has_asm()) {
        return tesk::failure(tesk::bad_argument, "asmi_model_add_model_ref: parent is not an assembly model");
    }
    // With A already referring to B, adding A under B is refused because B is reachable from A. A
    // model under itself is refused too, since the search starts by comparing `child` with
    // `parent`. Repeated references to the same child are allowed.
    if (reaches(child, parent)) {
        return tesk::failure(tesk::bad_argument, "asmi_model_add_model_ref: reference would close a ring");
    }
    auto* ref = new ASM_MODEL_REF(parent, child, placement);
    parent->m_refs.push_back(ref);
    model_ref = parent->handle_of(ref);
    return outcome();
}

outcome asmi_model_get_model_refs(asm_model* model, entity_handle_list& refs, TESK_OPTIONS*) {
    if (outcome gate = tesk::detail::enterCall("asmi_model_get_model_refs"); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkModel(model, "asmi_model_get_model_refs"); !valid.ok()) {
        return valid;
    }
    // Adds to the caller's list without clearing it first.
    for (ASM_MODEL_REF* ref : model->m_refs) {
        refs.add(model->handle_of(ref));
    }
    return outcome();
}

outcome asmi_model_get_entities(asm_model* model, entity_handle_list& entities, TESK_OPTIONS*) {
    if (outcome gate = tesk::detail::enterCall("asmi_model_get_entities"); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkModel(model, "asmi_model_get_entities"); !valid.ok()) {
        return valid;
    }
    for (ENTITY* e : model->m_entities) {
        // Entities that are no longer alive are skipped, so no handle is made for them.
        if (tesk::is_alive(e)) {
            entities.add(model->handle_of(e));
        }
    }
    return outcome();
}

outcome asmi_model_get_components(asm_model* model, component_handle_list& components, asm_get_options* get_options,
                                  TESK_OPTIONS*) {
    if (outcome gate = tesk::detail::enterCall("asmi_model_get_components"); !gate.ok()) {
        return gate;
    }
    if (outcome valid = checkModel(model, "asmi_model_get_components"); !valid.ok()) {
        return valid;
    }
    // Null options or a request of 0 list only the direct references.
    const bool deep = get_options && get_options->request() != 0;
    // Depth first, in reference order; rings cannot occur (add_model_ref refuses them).
    std::vector<std::vector<ASM_MODEL_REF*>> stack;
    // Pushed in reverse so that the first reference is popped first. With references r1, r2 and r3
    // below r1, the deep result is {r1}, {r1, r3}, {r2}.
    for (auto it = model->m_refs.rbegin(); it != model->m_refs.rend(); ++it) {
        stack.push_back({*it});
    }
    while (!stack.empty()) {
        std::vector<ASM_MODEL_REF*> path = std::move(stack.back());
        stack.pop_back();
        // component_of returns the existing handle for a known path, so a name set earlier shows
        // up again here.
        components.add(model->component_of(path));
        if (!deep) {
            continue;
        }
        const auto& below = path.back()->model()->m_refs;
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            std::vector<ASM_MODEL_REF*> longer = path;
            longer.push_back(*it);
            stack.push_back(std::move(longer));
        }
    }
    return outcome();
}

outcome asmi_component_set_name(component_handle* component, const wchar_t* name, TESK_OPTIONS*) {
    if (outcome gate = tesk::detail::enterCall("asmi_component_set_name"); !gate.ok()) {
        return gate;
    }
    if (!component || !tesk::is_model_alive(component->get_root_model())) {
        return tesk::failure(tesk::bad_argument, "asmi_component_set_name: no component");
    }
    component->m_name = name ? name : L"";
    // Set for a null name too: the component then has an empty name and no longer falls back to
    // its model's.
    component->m_named = true;
    return outcome();
}

outcome asmi_model_cleanup_tree(asm_model_list& list, int /*flag*/, asm_cleanup_options*, TESK_OPTIONS*) {
    if (outcome gate = tesk::detail::enterCall("asmi_model_cleanup_tree"); !gate.ok()) {
        return gate;
    }
    std::vector<asm_model*> tree;
    std::set<asm_model*> seen;
    for (asm_model* root : list) {
        // Null, already freed and repeated roots are passed over, so no model enters the tree
        // twice.
        if (!tesk::is_model_alive(root) || !seen.insert(root).second) {
            continue;
        }
        tree.push_back(root);
    }
    // Walks by index because push_back may reallocate `tree` while it grows. For root A with two
    // references to B, the tree becomes A, B.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (ASM_MODEL_REF* ref : tree[i]->m_refs) {
            asm_model* child = ref->model();
            if (tesk::is_model_alive(child) && seen.insert(child).second) {
                tree.push_back(child);
            }
        }
    }
    // All models are emptied before any is deleted, so pointers between models of the tree stay
    // valid while their contents are being lost.
    for (asm_model* model : tree) {
        model->free_contents();
    }
    for (asm_model* model : tree) {
        delete model;
    }
    // The roots are gone now, so the caller's list must not keep their pointers.
    list.clear();
    return outcome();
}

namespace tesk::testing {
std::size_t liveModelCount() {
    auto& reg = models();
    std::lock_guard lock(reg.mutex);
    // Counts models on all threads, since the registry is shared by the process.
    return reg.live.size();
}
}  // namespace tesk::testing
