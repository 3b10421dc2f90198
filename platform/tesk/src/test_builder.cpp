/*
 * Provides the fixtures for kernel tests: a scope that keeps the modeller started, builders for
 * bodies, collections, groups and assembly models, and counters for attributes. The builders
 * return raw pointers and leave the objects alive. Those that go through an asmi call pass its
 * outcome to check_outcome(), so a failure there throws instead of returning null.
 */
#include "tesk/test_builder.h"

#include "tesk/modeller.h"

namespace tesk::testing {

// The result of the start is kept so that the destructor stops the modeller only when this scope
// managed to start it.
ModellerScope::ModellerScope() : m_started(api_start_modeller(0).ok()) {}

ModellerScope::~ModellerScope() {
    if (m_started) {
        api_stop_modeller();
    }
}

BODY* makeBox(double size, const QOBposition& corner) {
    auto* body = new BODY();
    VERTEX* v[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i moves along x, bit 1 along y and bit 2 along z, so vertex 5 lies at corner +
        // (size, 0, size).
        v[i] = body->add_vertex(QOBposition(corner.x() + ((i & 1) ? size : 0.0), corner.y() + ((i & 2) ? size : 0.0),
                                            corner.z() + ((i & 4) ? size : 0.0)));
    }
    // Edges along x, y and z between vertices that differ in one bit.
    EDGE* e[8][8] = {};
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Only the end with the bit clear makes the edge, giving 12 edges with no repeats.
            // Each is stored under both index orders, so the faces can look it up from either end.
            if (!(i & bit)) {
                e[i][i | bit] = e[i | bit][i] = body->add_edge(v[i], v[i | bit]);
            }
        }
    }
    // Each face: the four vertices with one coordinate bit fixed.
    for (int bit = 1; bit < 8; bit <<= 1) {
        for (int side = 0; side < 2; ++side) {
            // Filled in rising order. For bit 1 and side 0 it holds 0, 2, 4, 6, and the face runs
            // round 0-2, 2-6, 6-4, 4-0.
            int corners[4];
            int n = 0;
            for (int i = 0; i < 8; ++i) {
                if (((i & bit) != 0) == (side == 1)) corners[n++] = i;
            }
            // corners holds a, b, c, d with a-b, a-c, b-d, c-d adjacent
            body->add_face({e[corners[0]][corners[1]], e[corners[1]][corners[3]], e[corners[3]][corners[2]],
                            e[corners[2]][corners[0]]});
        }
    }
    return body;
}

BODY* makeFaces(int faces) {
    auto* body = new BODY();
    for (int i = 0; i < faces; ++i) {
        body->add_face();
    }
    return body;
}

void addAllColourKinds(ENTITY* entity) {
    // The pointers are not kept because each attribute is given its entity, whose attrib() chain
    // is what the counters below walk.
    new ATTRIB_RGB(entity, rgb_color(1.0, 0.5, 0.0));
    new ATTRIB_COL(entity, 1);
    new ATTRIB_RENDER(entity, 0.5);
}

void colourBodyAndFaces(BODY* body) {
    addAllColourKinds(body);
    for (FACE* face : body->faces()) {
        addAllColourKinds(face);
    }
}

int colourAttributeCount(const ENTITY* entity) {
    int n = 0;
    for (ATTRIB* a = entity->attrib(); a; a = a->next()) {
        if (is_ATTRIB_RGB(a) || is_ATTRIB_COL(a) || is_ATTRIB_RENDER(a)) ++n;
    }
    return n;
}

int attributeCount(const ENTITY* entity) {
    int n = 0;
    for (ATTRIB* a = entity->attrib(); a; a = a->next()) ++n;
    return n;
}

QOBCOLLECTION* makeCollection(const ENTITY_LIST& members) {
    auto* collection = new QOBCOLLECTION();
    for (ENTITY* member : members) collection->add_member(member);
    return collection;
}

QOBGROUP* makeGroup(const ENTITY_LIST& members) {
    auto* group = new QOBGROUP();
    for (ENTITY* member : members) group->add_member(member);
    return group;
}

asm_model* makeModel(const std::wstring& name, bool assembly) {
    asm_model_info info;
    info.set_model_name(name.c_str());
    info.set_model_has_asm(assembly);
    asm_model* model = nullptr;
    check_outcome(asmi_model_create(info, model));
    return model;
}

asm_model* makePartModel(const std::wstring& name, const ENTITY_LIST& bodies) {
    asm_model* model = makeModel(name, false);
    model->begin();
    model->mgr()->add_entities(bodies);
    model->end(outcome());
    return model;
}

ASM_MODEL_REF* addReference(asm_model* parent, asm_model* child, const QOBtransf& placement) {
    entity_handle* handle = nullptr;
    check_outcome(asmi_model_add_model_ref(parent, placement, child, handle));
    // The cast is unchecked and relies on the new handle pointing at an ASM_MODEL_REF.
    return static_cast<ASM_MODEL_REF*>(handle->entity_ptr());
}

}  // namespace tesk::testing
