#pragma once
// Assembly models, model references and components.
//
// Stands in for the kernel's assembly modelling. An asm_model is a named model that either
// holds entities (a part model) or references other models (an assembly model; the flag of
// asm_model_info). A model reference (ASM_MODEL_REF, an entity owned by its parent model)
// places a child model with a transform. A component is a path of model references from a
// model down to an end model; components keep the names given to them.
// Models live until asmi_model_cleanup_tree frees the tree they belong to. Records for tests:
// tesk::testing::liveModelCount(), call counts and failures on demand of every asmi_ call.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tesk/entity.h"
#include "tesk/geometry.h"
#include "tesk/topology.h"

class asm_model;
class asm_model_list;

namespace tesk::detail {
void forgetModelEntity(asm_model* model, ENTITY* entity);
}  // namespace tesk::detail

// Options of a kernel call; this kernel has none to set.
class TESK_OPTIONS {};
class asm_cleanup_options {};

class asm_model_info {
public:
    asm_model_info() = default;
    asm_model_info(const wchar_t* name, bool has_asm) : m_name(name ? name : L""), m_hasAsm(has_asm) {}
    void set_model_name(const wchar_t* name) { m_name = name ? name : L""; }
    const wchar_t* get_model_name() const { return m_name.c_str(); }
    void set_model_has_asm(bool has_asm) { m_hasAsm = has_asm; }
    bool model_has_asm() const { return m_hasAsm; }

private:
    std::wstring m_name;
    bool m_hasAsm = false;
};

// A placed reference to a child model, owned by the parent model.
class ASM_MODEL_REF : public ENTITY {
public:
    ASM_MODEL_REF(asm_model* parent, asm_model* child, const QOBtransf& placement);
    const char* type_name() const override { return "ASM_MODEL_REF"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, ASM_MODEL_REF_TYPE, ASM_MODEL_REF_LEVEL);
    }
    asm_model* model() const { return m_child; }
    asm_model* owning_model() const { return m_parent; }
    // The placement, or null when the reference is not moved (identity).
    TRANSFORM* transform() const { return m_transform; }
    void owned_entities(std::vector<ENTITY*>& out) const override;

protected:
    void lose_owned() override;
    void forget_owned(ENTITY* child) override;

private:
    asm_model* m_parent;
    asm_model* m_child;
    TRANSFORM* m_transform = nullptr;
};

bool is_ASM_MODEL_REF(const ENTITY* entity);

// A model's handle to one of its entities or model references.
class entity_handle {
public:
    ENTITY* entity_ptr() const;  // null once the entity is lost
    asm_model* get_owning_model() const { return m_model; }

private:
    friend class asm_model;
    entity_handle(asm_model* model, ENTITY* entity) : m_model(model), m_entity(entity) {}
    asm_model* m_model;
    ENTITY* m_entity;
};

template <class Handle>
class tesk_handle_list {
public:
    void add(Handle* handle) {
        for (Handle* h : m_items) {
            if (h == handle) return;
        }
        if (handle) m_items.push_back(handle);
    }
    int count() const { return static_cast<int>(m_items.size()); }
    Handle* operator[](int i) const { return i >= 0 && i < count() ? m_items[static_cast<std::size_t>(i)] : nullptr; }
    void clear() { m_items.clear(); }
    void init() const { m_cursor = 0; }
    Handle* next() const { return m_cursor < m_items.size() ? m_items[m_cursor++] : nullptr; }
    typename std::vector<Handle*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<Handle*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<Handle*> m_items;
    mutable std::size_t m_cursor = 0;
};

using entity_handle_list = tesk_handle_list<entity_handle>;

// A path of model references below a root model; it ends at the last reference's model.
class component_handle {
public:
    asm_model* get_root_model() const { return m_root; }
    asm_model* get_end_model() const;
    const std::vector<ASM_MODEL_REF*>& get_path() const { return m_path; }
    // The name given with asmi_component_set_name, or else the end model's name.
    std::wstring get_name() const;

private:
    friend class asm_model;
    friend outcome asmi_component_set_name(component_handle*, const wchar_t*, TESK_OPTIONS*);
    component_handle(asm_model* root, std::vector<ASM_MODEL_REF*> path) : m_root(root), m_path(std::move(path)) {}
    asm_model* m_root;
    std::vector<ASM_MODEL_REF*> m_path;
    std::wstring m_name;
    bool m_named = false;
};

using component_handle_list = tesk_handle_list<component_handle>;

// What asmi_model_get_components lists: request 0 the components one reference deep,
// request 1 (and any other) every component of the tree, depth first, in reference order.
class asm_get_options {
public:
    void set_request(int request) { m_request = request; }
    int request() const { return m_request; }

private:
    int m_request = 0;
};

// Adds entities to a model between the model's begin() and end().
class entity_mgr {
public:
    // Top-level entities only, each in one model at most; raises tesk_exception otherwise
    // (nothing added then). `flag` is accepted and ignored.
    void add_entities(const ENTITY_LIST& entities, int flag = 0);

private:
    friend class asm_model;
    explicit entity_mgr(asm_model* model) : m_model(model) {}
    asm_model* m_model;
};

class asm_model {
public:
    asm_model(const asm_model&) = delete;
    asm_model& operator=(const asm_model&) = delete;

    void get_model_info(asm_model_info& info) const { info = m_info; }
    const asm_model_info& model_info() const { return m_info; }

    // Opens the model for changes; end() closes it with the outcome of what was done.
    void begin();
    void end(const outcome& result, int event_type = 0, void* event_info = nullptr);
    bool in_change() const { return m_openChanges > 0; }
    entity_mgr* mgr() { return &m_mgr; }

    const std::vector<ASM_MODEL_REF*>& model_refs() const { return m_refs; }
    const ENTITY_LIST& entities() const { return m_entities; }
    // The last outcome handed to end().
    const outcome& last_change_outcome() const { return m_lastEnd; }

private:
    friend outcome asmi_model_create(const asm_model_info&, asm_model*&, TESK_OPTIONS*);
    friend outcome asmi_model_add_model_ref(asm_model*, const QOBtransf&, asm_model*, entity_handle*&, TESK_OPTIONS*);
    friend outcome asmi_model_get_model_refs(asm_model*, entity_handle_list&, TESK_OPTIONS*);
    friend outcome asmi_model_get_entities(asm_model*, entity_handle_list&, TESK_OPTIONS*);
    friend outcome asmi_model_get_components(asm_model*, component_handle_list&, asm_get_options*, TESK_OPTIONS*);
    friend outcome asmi_model_cleanup_tree(asm_model_list&, int, asm_cleanup_options*, TESK_OPTIONS*);
    friend class entity_mgr;
    friend class ASM_MODEL_REF;
    friend void tesk::detail::forgetModelEntity(asm_model*, ENTITY*);

    explicit asm_model(const asm_model_info& info);
    ~asm_model();
    entity_handle* handle_of(ENTITY* entity);
    component_handle* component_of(const std::vector<ASM_MODEL_REF*>& path);
    void free_contents();

    asm_model_info m_info;
    std::vector<ASM_MODEL_REF*> m_refs;
    ENTITY_LIST m_entities;
    std::map<const ENTITY*, std::unique_ptr<entity_handle>> m_handles;
    std::map<std::vector<ASM_MODEL_REF*>, std::unique_ptr<component_handle>> m_components;
    entity_mgr m_mgr{this};
    int m_openChanges = 0;
    outcome m_lastEnd;
};

// A list of models (roots of trees). It does not own them.
class asm_model_list {
public:
    explicit asm_model_list(int hold_state = 0) : m_holdState(hold_state) {}
    // Appends the model unless null or listed; `flag` is accepted and ignored.
    void add(asm_model* model, int flag = 1);
    int count() const { return static_cast<int>(m_models.size()); }
    asm_model* operator[](int i) const {
        return i >= 0 && i < count() ? m_models[static_cast<std::size_t>(i)] : nullptr;
    }
    int hold_state() const { return m_holdState; }
    void clear() { m_models.clear(); }
    void init() const { m_cursor = 0; }
    asm_model* next() const { return m_cursor < m_models.size() ? m_models[m_cursor++] : nullptr; }
    std::vector<asm_model*>::const_iterator begin() const { return m_models.begin(); }
    std::vector<asm_model*>::const_iterator end() const { return m_models.end(); }

private:
    std::vector<asm_model*> m_models;
    int m_holdState;
    mutable std::size_t m_cursor = 0;
};

outcome asmi_model_create(const asm_model_info& info, asm_model*& model, TESK_OPTIONS* options = nullptr);
// Places `child` under `parent`. Fails for a null or freed model, a parent that is not an
// assembly model, or a reference that would make the tree a ring (child == parent or the
// child's tree holds the parent).
outcome asmi_model_add_model_ref(asm_model* parent, const QOBtransf& placement, asm_model* child,
                                 entity_handle*& model_ref, TESK_OPTIONS* options = nullptr);
// The handles of the model's references, in the order they were added.
outcome asmi_model_get_model_refs(asm_model* model, entity_handle_list& refs, TESK_OPTIONS* options = nullptr);
// The handles of the model's entities, in the order they were added.
outcome asmi_model_get_entities(asm_model* model, entity_handle_list& entities, TESK_OPTIONS* options = nullptr);
outcome asmi_model_get_components(asm_model* model, component_handle_list& components,
                                  asm_get_options* get_options = nullptr, TESK_OPTIONS* options = nullptr);
outcome asmi_component_set_name(component_handle* component, const wchar_t* name, TESK_OPTIONS* options = nullptr);
// Frees every model reachable from the listed ones, with their references and entities
// (each model once), and empties the list.
outcome asmi_model_cleanup_tree(asm_model_list& models, int flag = 1, asm_cleanup_options* cleanup = nullptr,
                                TESK_OPTIONS* options = nullptr);

namespace tesk {
bool is_model_alive(const asm_model* model);
}  // namespace tesk

namespace tesk::testing {
std::size_t liveModelCount();
}  // namespace tesk::testing
