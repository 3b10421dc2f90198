/*
 * Implements the topology of a body and the api calls that query and move it. A BODY owns its
 * vertices, edges, faces and optional transform, while edges point at vertices and faces point at
 * edges without owning them. Adding or losing a child changes both its owner link and the body's
 * lists, and the two must stay in step. Loading has two stages: restore_data() reads the pointers,
 * and finish_restore() checks them against the owners. Each api function passes the gate from
 * enterCall() before it looks at its arguments, and reports bad arguments as a failed outcome.
 */
#include "tesk/topology.h"

#include <algorithm>

#include "tesk/kernel_file.h"
#include "tesk/modeller.h"

namespace {

template <class T>
void eraseOne(std::vector<T*>& items, const ENTITY* item) {
    // Removes every occurrence, so a face that lists the same edge twice loses both entries; an
    // absent item changes nothing.
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

void TRANSFORM::save_data(tesk::record_writer& out) const { out.put_transf(m_transf); }
void TRANSFORM::restore_data(tesk::record_reader& in) { m_transf = in.get_transf(); }

VERTEX* BODY::add_vertex(const QOBposition& position) {
    auto* vertex = new VERTEX();
    vertex->m_position = position;
    link_owner(vertex, this);
    m_vertices.push_back(vertex);
    return vertex;
}

EDGE* BODY::add_edge(VERTEX* start, VERTEX* end) {
    // A null vertex is accepted and leaves that end of the edge open. Only a vertex that is given
    // must already belong to this body.
    if ((start && start->owner() != this) || (end && end->owner() != this)) {
        tesk::raise(tesk::bad_argument, "edge between vertices of another body");
    }
    auto* edge = new EDGE();
    edge->m_start = start;
    edge->m_end = end;
    link_owner(edge, this);
    m_edges.push_back(edge);
    return edge;
}

FACE* BODY::add_face(const std::vector<EDGE*>& edges) {
    // The edges are checked before the face is made, so a bad one leaves the body unchanged.
    // Unlike the ends of an edge, a null edge is refused.
    for (EDGE* edge : edges) {
        if (!edge || edge->owner() != this) {
            tesk::raise(tesk::bad_argument, "face bounded by an edge of another body");
        }
    }
    auto* face = new FACE();
    face->m_edges = edges;
    link_owner(face, this);
    m_faces.push_back(face);
    return face;
}

void BODY::set_transform(const QOBtransf* t) {
    if (!t) {
        if (m_transform) {
            TRANSFORM* old = m_transform;
            // The body lets go of the transform before it is lost, so no pointer to a lost entity
            // stays behind.
            m_transform = nullptr;
            link_owner(old, nullptr);
            old->lose();
        }
        return;
    }
    if (!m_transform) {
        m_transform = new TRANSFORM(*t);
        link_owner(m_transform, this);
    } else {
        // The existing TRANSFORM is changed in place, so pointers to it keep referring to the
        // body's current transform.
        m_transform->set_transform(*t);
    }
}

void BODY::owned_entities(std::vector<ENTITY*>& out) const {
    ENTITY::owned_entities(out);
    out.insert(out.end(), m_vertices.begin(), m_vertices.end());
    out.insert(out.end(), m_edges.begin(), m_edges.end());
    out.insert(out.end(), m_faces.begin(), m_faces.end());
    if (m_transform) {
        out.push_back(m_transform);
    }
}

void BODY::lose_owned() {
    // The children are moved to a local list and the body's own lists emptied before the first one
    // is lost, since forget_owned() erases from those lists and must not do so under a running
    // loop. Faces come before edges and edges before vertices, so each user goes before what it
    // points at.
    std::vector<ENTITY*> owned;
    owned.insert(owned.end(), m_faces.begin(), m_faces.end());
    owned.insert(owned.end(), m_edges.begin(), m_edges.end());
    owned.insert(owned.end(), m_vertices.begin(), m_vertices.end());
    if (m_transform) {
        owned.push_back(m_transform);
    }
    m_faces.clear();
    m_edges.clear();
    m_vertices.clear();
    m_transform = nullptr;
    for (ENTITY* child : owned) {
        link_owner(child, nullptr);
        child->lose();
    }
    ENTITY::lose_owned();
}

// Clears the pointers of siblings as well as the body's own entry: losing one corner of a
// makeBox() body leaves its three edges with a null end. Searching this body alone is enough
// because add_edge(), add_face() and the finish_restore() checks refuse links between bodies.
void BODY::forget_owned(ENTITY* child) {
    if (auto* vertex = dynamic_cast<VERTEX*>(child)) {
        eraseOne(m_vertices, vertex);
        for (EDGE* edge : m_edges) {
            if (edge->m_start == vertex) edge->m_start = nullptr;
            if (edge->m_end == vertex) edge->m_end = nullptr;
        }
    } else if (auto* edge = dynamic_cast<EDGE*>(child)) {
        eraseOne(m_edges, edge);
        for (FACE* face : m_faces) {
            eraseOne(face->m_edges, edge);
        }
    } else if (auto* face = dynamic_cast<FACE*>(child)) {
        eraseOne(m_faces, face);
    } else if (child == m_transform) {
        m_transform = nullptr;
    } else {
        ENTITY::forget_owned(child);
    }
}

void BODY::save_data(tesk::record_writer& out) const {
    // The order is vertices, edges, faces, each as a count followed by references, and last the
    // transform, which may be null. restore_data() must read in the same order.
    out.put_u32(static_cast<std::uint32_t>(m_vertices.size()));
    for (VERTEX* v : m_vertices) out.put_ref(v);
    out.put_u32(static_cast<std::uint32_t>(m_edges.size()));
    for (EDGE* e : m_edges) out.put_ref(e);
    out.put_u32(static_cast<std::uint32_t>(m_faces.size()));
    for (FACE* f : m_faces) out.put_ref(f);
    out.put_ref(m_transform);
}

void BODY::restore_data(tesk::record_reader& in) {
    // Null children are skipped here and in the two loops below, because other methods use the
    // list entries without a null check.
    for (std::uint32_t n = in.get_count(4); n > 0; --n) {
        if (auto* v = in.get_owned_as<VERTEX>(this)) m_vertices.push_back(v);
    }
    for (std::uint32_t n = in.get_count(4); n > 0; --n) {
        if (auto* e = in.get_owned_as<EDGE>(this)) m_edges.push_back(e);
    }
    for (std::uint32_t n = in.get_count(4); n > 0; --n) {
        if (auto* f = in.get_owned_as<FACE>(this)) m_faces.push_back(f);
    }
    m_transform = in.get_owned_as<TRANSFORM>(this);
}

// Gives null when there is no owner or the owner is not a BODY; the same holds for edges and
// faces.
BODY* VERTEX::body() const { return dynamic_cast<BODY*>(owner()); }
BODY* EDGE::body() const { return dynamic_cast<BODY*>(owner()); }
BODY* FACE::body() const { return dynamic_cast<BODY*>(owner()); }

void VERTEX::save_data(tesk::record_writer& out) const { out.put_position(m_position); }
void VERTEX::restore_data(tesk::record_reader& in) { m_position = in.get_position(); }

void EDGE::save_data(tesk::record_writer& out) const {
    out.put_ref(m_start);
    out.put_ref(m_end);
}

void EDGE::restore_data(tesk::record_reader& in) {
    // Either end may come back null, as add_edge() allows. Whether a vertex belongs to the right
    // body is left to finish_restore().
    m_start = in.get_ref_as<VERTEX>();
    m_end = in.get_ref_as<VERTEX>();
}

void FACE::save_data(tesk::record_writer& out) const {
    out.put_u32(static_cast<std::uint32_t>(m_edges.size()));
    for (EDGE* e : m_edges) out.put_ref(e);
}

void FACE::restore_data(tesk::record_reader& in) {
    for (std::uint32_t n = in.get_count(4); n > 0; --n) {
        EDGE* edge = in.get_ref_as<EDGE>();
        // Refused at once because finish_restore() and getEntities() dereference a face's edges
        // without a check.
        if (!edge) {
            in.corrupt("face bounded by a null edge");
        }
        m_edges.push_back(edge);
    }
}

void EDGE::finish_restore() {
    // Both ends must be vertices of the edge's own body.
    for (VERTEX* v : {m_start, m_end}) {
        // The test for a missing owner is needed when the edge has none either: two null owners
        // would compare equal and pass.
        if (v && (v->owner() == nullptr || v->owner() != owner())) {
            tesk::raise(tesk::file_corrupt, "edge joins vertices of another body");
        }
    }
    if (!owner()) {
        tesk::raise(tesk::file_corrupt, "edge without a body");
    }
}

void FACE::finish_restore() {
    // Checked before the edges, since a face and an edge that both lack an owner would otherwise
    // match.
    if (!owner()) {
        tesk::raise(tesk::file_corrupt, "face without a body");
    }
    for (EDGE* e : m_edges) {
        if (e->owner() != owner()) {
            tesk::raise(tesk::file_corrupt, "face bounded by an edge of another body");
        }
    }
}

void VERTEX::finish_restore() {
    if (!owner()) {
        tesk::raise(tesk::file_corrupt, "vertex without a body");
    }
}

void tesk_member_list_entity::add_member(ENTITY* member) {
    // Null, the list itself and members already present are ignored without an error. A member
    // therefore registers this entity as a referrer once, which the single remove_referrer() call
    // in remove_member() undoes.
    if (!member || member == this || m_members.lookup(member) >= 0) {
        return;
    }
    m_members.add(member);
    add_referrer(member, this);
}

void tesk_member_list_entity::remove_member(ENTITY* member) {
    if (m_members.remove(member) >= 0) {
        remove_referrer(member, this);
    }
}

// Only the list entry goes; unlike remove_member(), this leaves the target's referrers alone.
void tesk_member_list_entity::forget_referenced(ENTITY* target) { m_members.remove(target); }

void tesk_member_list_entity::referenced_entities(std::vector<ENTITY*>& out) const {
    out.insert(out.end(), m_members.begin(), m_members.end());
}

void tesk_member_list_entity::save_data(tesk::record_writer& out) const {
    out.put_u32(static_cast<std::uint32_t>(m_members.count()));
    for (ENTITY* member : m_members) out.put_ref(member);
}

void tesk_member_list_entity::restore_data(tesk::record_reader& in) {
    for (std::uint32_t n = in.get_count(4); n > 0; --n) {
        ENTITY* member = in.get_ref();
        // add_member() would quietly skip these two cases, so they are reported as corruption
        // first. A repeated member is not reported and is simply dropped by add_member().
        if (!member || member == this) {
            in.corrupt("bad collection member");
        }
        add_member(member);
    }
}

bool is_BODY(const ENTITY* e) { return dynamic_cast<const BODY*>(e) != nullptr; }
bool is_FACE(const ENTITY* e) { return dynamic_cast<const FACE*>(e) != nullptr; }
bool is_EDGE(const ENTITY* e) { return dynamic_cast<const EDGE*>(e) != nullptr; }
bool is_VERTEX(const ENTITY* e) { return dynamic_cast<const VERTEX*>(e) != nullptr; }
bool is_TRANSFORM(const ENTITY* e) { return dynamic_cast<const TRANSFORM*>(e) != nullptr; }
bool is_QOBGROUP(const ENTITY* e) { return dynamic_cast<const QOBGROUP*>(e) != nullptr; }
bool is_QOBCOLLECTION(const ENTITY* e) { return dynamic_cast<const QOBCOLLECTION*>(e) != nullptr; }
bool is_ATTRIB(const ENTITY* e) { return dynamic_cast<const ATTRIB*>(e) != nullptr; }

// Adds to the list without clearing it and looks only downwards, from body to face to edge to
// vertex. Asking a vertex for faces therefore succeeds and adds nothing, while an entity of
// another kind is an error.
static outcome getEntities(ENTITY* entity, ENTITY_LIST& list, unsigned long topology_mask,
                           unsigned long geometry_mask) {
    if (!entity || !tesk::is_alive(entity)) {
        return tesk::failure(tesk::bad_argument, "api_get_entities: no entity");
    }
    if (geometry_mask != 0) {
        return tesk::failure(tesk::bad_argument, "api_get_entities: no geometry entities in this kernel");
    }
    const bool faces = topology_mask & TESK_TOPOLOGY_FACE;
    const bool edges = topology_mask & TESK_TOPOLOGY_EDGE;
    const bool vertices = topology_mask & TESK_TOPOLOGY_VERTEX;
    if (auto* body = dynamic_cast<BODY*>(entity)) {
        if (faces)
            for (FACE* f : body->faces()) list.add(f);
        if (edges)
            for (EDGE* e : body->edges()) list.add(e);
        if (vertices)
            for (VERTEX* v : body->vertices()) list.add(v);
    } else if (auto* face = dynamic_cast<FACE*>(entity)) {
        if (faces) list.add(face);
        if (edges)
            for (EDGE* e : face->edges()) list.add(e);
        if (vertices) {
            // Neighbouring edges share an end, so a four-edge face of makeBox() offers its 4
            // vertices in 8 add() calls; dropping repeats is up to ENTITY_LIST.
            for (EDGE* e : face->edges()) {
                list.add(e->start());
                list.add(e->end());
            }
        }
    } else if (auto* edge = dynamic_cast<EDGE*>(entity)) {
        if (edges) list.add(edge);
        if (vertices) {
            list.add(edge->start());
            list.add(edge->end());
        }
    } else if (auto* vertex = dynamic_cast<VERTEX*>(entity)) {
        if (vertices) list.add(vertex);
    } else {
        return tesk::failure(tesk::bad_argument,
                             std::string("api_get_entities: no topology in ") + entity->type_name());
    }
    return outcome();
}

outcome api_get_entities(ENTITY* entity, ENTITY_LIST& list, unsigned long topology_mask, unsigned long geometry_mask) {
    if (outcome gate = tesk::detail::enterCall("api_get_entities"); !gate.ok()) {
        return gate;
    }
    return getEntities(entity, list, topology_mask, geometry_mask);
}

outcome api_get_faces(ENTITY* entity, ENTITY_LIST& list) {
    if (outcome gate = tesk::detail::enterCall("api_get_faces"); !gate.ok()) {
        return gate;
    }
    return getEntities(entity, list, TESK_TOPOLOGY_FACE, 0);
}

outcome api_get_edges(ENTITY* entity, ENTITY_LIST& list) {
    if (outcome gate = tesk::detail::enterCall("api_get_edges"); !gate.ok()) {
        return gate;
    }
    return getEntities(entity, list, TESK_TOPOLOGY_EDGE, 0);
}

outcome api_get_vertices(ENTITY* entity, ENTITY_LIST& list) {
    if (outcome gate = tesk::detail::enterCall("api_get_vertices"); !gate.ok()) {
        return gate;
    }
    return getEntities(entity, list, TESK_TOPOLOGY_VERTEX, 0);
}

outcome api_transform_entity(ENTITY* entity, const QOBtransf& t) {
    if (outcome gate = tesk::detail::enterCall("api_transform_entity"); !gate.ok()) {
        return gate;
    }
    if (!entity || !tesk::is_alive(entity)) {
        return tesk::failure(tesk::bad_argument, "api_transform_entity: no entity");
    }
    if (auto* body = dynamic_cast<BODY*>(entity)) {
        // Positions are multiplied from the left, as in position * t, so the existing transform
        // stays on the left and t takes effect after it.
        const QOBtransf placed = body->transform() ? body->transform()->transform() * t : t;
        body->set_transform(&placed);
        return outcome();
    }
    if (auto* vertex = dynamic_cast<VERTEX*>(entity)) {
        // Edges hold pointers to the vertex, so they follow the move without being changed.
        vertex->set_position(vertex->position() * t);
        return outcome();
    }
    return tesk::failure(tesk::bad_argument,
                         std::string("api_transform_entity: cannot transform ") + entity->type_name());
}

outcome api_change_body_trans(BODY* body, TRANSFORM* new_transform) {
    if (outcome gate = tesk::detail::enterCall("api_change_body_trans"); !gate.ok()) {
        return gate;
    }
    if (!body || !tesk::is_alive(body)) {
        return tesk::failure(tesk::bad_argument, "api_change_body_trans: no body");
    }
    // Taken by value, so the body never adopts the caller's TRANSFORM and later steps do not
    // depend on it.
    const QOBtransf target = new_transform ? new_transform->transform() : QOBtransf();
    bool invertible = true;
    const QOBtransf undo = inverse(target, &invertible);
    // Tested before the first vertex moves, so a singular transform leaves the body as it was.
    if (!invertible) {
        return tesk::failure(tesk::bad_argument, "api_change_body_trans: singular transform");
    }
    const QOBtransf old = body->transform() ? body->transform()->transform() : QOBtransf();
    // Keeps the body in place while its transform changes, since position * old * undo * target
    // equals position * old. With an old shift of 5 along x and a target shift of 2, move is 3: a
    // vertex at 1 goes to 4, and 4 + 2 is still 1 + 5.
    const QOBtransf move = old * undo;
    for (VERTEX* v : body->vertices()) {
        v->set_position(v->position() * move);
    }
    // A null new_transform removes the body's TRANSFORM altogether. This comes last because it
    // overwrites or loses the transform that old was read from.
    body->set_transform(new_transform ? &target : nullptr);
    return outcome();
}
