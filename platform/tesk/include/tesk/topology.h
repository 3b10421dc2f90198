#pragma once
// Bodies and their topology, transforms, groups and collections.
//
// Stands in for the kernel's topology. A BODY owns its vertices, edges and faces and its
// placement (TRANSFORM). Edges join two vertices of the same body; faces are bounded by edges
// of the same body. Coordinates are the body's own; the body's transform places them.
// QOBGROUP and QOBCOLLECTION list member entities they do not own; a member that is lost
// leaves the list.
#include <vector>

#include "tesk/entity.h"
#include "tesk/geometry.h"

class VERTEX;
class EDGE;
class FACE;

// A placement held by a body (or a model reference).
class TRANSFORM : public ENTITY {
public:
    TRANSFORM() = default;
    explicit TRANSFORM(const QOBtransf& t) : m_transf(t) {}
    const char* type_name() const override { return "TRANSFORM"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, TRANSFORM_TYPE, TRANSFORM_LEVEL);
    }
    const QOBtransf& transform() const { return m_transf; }
    void set_transform(const QOBtransf& t) { m_transf = t; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    QOBtransf m_transf;
};

class BODY : public ENTITY {
public:
    BODY() = default;
    const char* type_name() const override { return "BODY"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, BODY_TYPE, BODY_LEVEL);
    }

    // Building. Vertices, edges and faces belong to this body; a face takes edges of this
    // body only (others raise tesk::bad_argument).
    VERTEX* add_vertex(const QOBposition& position);
    EDGE* add_edge(VERTEX* start, VERTEX* end);
    FACE* add_face(const std::vector<EDGE*>& edges = {});

    const std::vector<VERTEX*>& vertices() const { return m_vertices; }
    const std::vector<EDGE*>& edges() const { return m_edges; }
    const std::vector<FACE*>& faces() const { return m_faces; }

    // The body's placement, or null for none (identity).
    TRANSFORM* transform() const { return m_transform; }
    // Replaces the placement; null removes it.
    void set_transform(const QOBtransf* t);

    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;
    void owned_entities(std::vector<ENTITY*>& out) const override;

protected:
    void lose_owned() override;
    void forget_owned(ENTITY* child) override;

private:
    std::vector<VERTEX*> m_vertices;
    std::vector<EDGE*> m_edges;
    std::vector<FACE*> m_faces;
    TRANSFORM* m_transform = nullptr;
};

class VERTEX : public ENTITY {
public:
    VERTEX() = default;
    const char* type_name() const override { return "VERTEX"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, VERTEX_TYPE, VERTEX_LEVEL);
    }
    void finish_restore() override;
    const QOBposition& position() const { return m_position; }
    void set_position(const QOBposition& p) { m_position = p; }
    BODY* body() const;
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    friend class BODY;
    QOBposition m_position;
};

class EDGE : public ENTITY {
public:
    EDGE() = default;
    const char* type_name() const override { return "EDGE"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, EDGE_TYPE, EDGE_LEVEL);
    }
    void finish_restore() override;
    VERTEX* start() const { return m_start; }
    VERTEX* end() const { return m_end; }
    BODY* body() const;
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    friend class BODY;
    VERTEX* m_start = nullptr;
    VERTEX* m_end = nullptr;
};

class FACE : public ENTITY {
public:
    FACE() = default;
    const char* type_name() const override { return "FACE"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, FACE_TYPE, FACE_LEVEL);
    }
    void finish_restore() override;
    const std::vector<EDGE*>& edges() const { return m_edges; }
    BODY* body() const;
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    friend class BODY;
    std::vector<EDGE*> m_edges;
};

// Members listed by a container entity; the container does not own them. Not a kind of its
// own: QOBGROUP and QOBCOLLECTION stand directly below ENTITY in their identity.
class tesk_member_list_entity : public ENTITY {
public:
    void add_member(ENTITY* member);
    void remove_member(ENTITY* member);
    const ENTITY_LIST& members() const { return m_members; }
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;
    void referenced_entities(std::vector<ENTITY*>& out) const override;

protected:
    void forget_referenced(ENTITY* target) override;

private:
    ENTITY_LIST m_members;
};

class QOBGROUP : public tesk_member_list_entity {
public:
    QOBGROUP() = default;
    const char* type_name() const override { return "QOBGROUP"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, QOBGROUP_TYPE, QOBGROUP_LEVEL);
    }
};

class QOBCOLLECTION : public tesk_member_list_entity {
public:
    QOBCOLLECTION() = default;
    const char* type_name() const override { return "QOBCOLLECTION"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, QOBCOLLECTION_TYPE, QOBCOLLECTION_LEVEL);
    }
};

bool is_BODY(const ENTITY* entity);
bool is_FACE(const ENTITY* entity);
bool is_EDGE(const ENTITY* entity);
bool is_VERTEX(const ENTITY* entity);
bool is_TRANSFORM(const ENTITY* entity);
bool is_QOBGROUP(const ENTITY* entity);
bool is_QOBCOLLECTION(const ENTITY* entity);
bool is_ATTRIB(const ENTITY* entity);

// Topology masks of api_get_entities.
inline constexpr unsigned long TESK_TOPOLOGY_FACE = 0x000002;
inline constexpr unsigned long TESK_TOPOLOGY_EDGE = 0x000400;
inline constexpr unsigned long TESK_TOPOLOGY_VERTEX = 0x800000;

// Sub-entities of a body (or of a face or edge: what lies on it), appended to `list` in the
// body's order: faces, then edges, then vertices. Fails for a null entity or a kind without
// topology. The geometry mask is accepted and must be 0 (this kernel has no separate
// geometry entities).
outcome api_get_entities(ENTITY* entity, ENTITY_LIST& list, unsigned long topology_mask,
                         unsigned long geometry_mask = 0);
outcome api_get_faces(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_edges(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_vertices(ENTITY* entity, ENTITY_LIST& list);

// Applies `t` after the entity's present placement: a body's transform becomes
// old * t; a vertex moves. Other kinds fail with tesk::bad_argument.
outcome api_transform_entity(ENTITY* entity, const QOBtransf& t);
// Gives the body `new_transform` (null: none) while keeping it where it is in space: the
// vertices are moved by old * inverse(new). A singular new transform fails.
outcome api_change_body_trans(BODY* body, TRANSFORM* new_transform = nullptr);
