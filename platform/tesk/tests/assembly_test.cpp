/*
 * Exercises model trees built from references: reading models, entities and components back,
 * naming components, refusing bad references, and freeing whole trees. Tests build models with the
 * builder helpers, query them through the asmi calls and end with a cleanup of the roots. The
 * fixture deletes nothing itself; it compares live entity and model counts before and after, so a
 * test that skips its cleanup fails in TearDown.
 */
#include <gtest/gtest.h>

#include "tesk/api_block.h"
#include "tesk/assembly.h"
#include "tesk/attributes.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"

namespace {

using tesk::testing::addReference;
using tesk::testing::makeModel;
using tesk::testing::makePartModel;

// Leak check around each test. The counts are compared with the starting values rather than with
// zero, so anything that was alive beforehand does not matter.
class AssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before the counts are read, so both counts describe the state the test
        // really starts from.
        tesk::testing::reset();
        m_entities = tesk::testing::liveEntityCount();
        m_models = tesk::testing::liveModelCount();
    }
    void TearDown() override {
        EXPECT_EQ(tesk::testing::liveEntityCount(), m_entities);
        EXPECT_EQ(tesk::testing::liveModelCount(), m_models);
        tesk::testing::reset();
    }
    // Gives the end model name of each component in list order, so one comparison checks both
    // which components came back and in what order.
    static std::vector<std::wstring> endNames(const component_handle_list& components) {
        std::vector<std::wstring> names;
        for (component_handle* c : components) names.push_back(c->get_end_model()->model_info().get_model_name());
        return names;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the modeller
    // runs during the leak check too.
    tesk::testing::ModellerScope m_modeller;
    std::size_t m_entities = 0;
    std::size_t m_models = 0;
};

// Root A references B and C; C references D; B and D are parts with one box each.
TEST_F(AssemblyTest, TreeOfModelsWithReferencesComponentsAndCleanup) {
    ENTITY_LIST bBodies;
    bBodies.add(tesk::testing::makeBox());
    ENTITY_LIST dBodies;
    dBodies.add(tesk::testing::makeBox());
    // A second entity that is not a body, so that the entity query on D has to return both kinds
    // in insertion order.
    dBodies.add(tesk::testing::makeCollection({}));
    asm_model* a = makeModel(L"A", true);
    asm_model* b = makePartModel(L"B", bBodies);
    asm_model* c = makeModel(L"C", true);
    asm_model* d = makePartModel(L"D", dBodies);
    const QOBtransf moved = translate_transf(QOBvector(0, 0, 5));
    ASM_MODEL_REF* toB = addReference(a, b);
    ASM_MODEL_REF* toC = addReference(a, c, moved);
    addReference(c, d);

    asm_model_info info;
    c->get_model_info(info);
    EXPECT_EQ(std::wstring(info.get_model_name()), L"C");
    EXPECT_TRUE(info.model_has_asm());
    EXPECT_TRUE(is_ASM_MODEL_REF(toB));
    EXPECT_EQ(toB->model(), b);
    EXPECT_EQ(toB->owning_model(), a);
    EXPECT_EQ(toB->transform(), nullptr) << "an unmoved reference has no transform";
    ASSERT_NE(toC->transform(), nullptr);
    EXPECT_TRUE(same_vector(toC->transform()->transform().translation(), QOBvector(0, 0, 5), 0.0));

    entity_handle_list refs;
    ASSERT_TRUE(asmi_model_get_model_refs(a, refs).ok());
    ASSERT_EQ(refs.count(), 2);
    EXPECT_EQ(refs[0]->entity_ptr(), toB);
    EXPECT_EQ(refs[1]->entity_ptr(), toC);
    EXPECT_EQ(refs[0]->get_owning_model(), a);
    entity_handle_list again;
    ASSERT_TRUE(asmi_model_get_model_refs(a, again).ok());
    EXPECT_EQ(again[0], refs[0]) << "one handle per entity";

    entity_handle_list entities;
    ASSERT_TRUE(asmi_model_get_entities(d, entities).ok());
    ASSERT_EQ(entities.count(), 2);
    EXPECT_TRUE(is_BODY(entities[0]->entity_ptr()));
    EXPECT_TRUE(is_QOBCOLLECTION(entities[1]->entity_ptr()));

    component_handle_list direct;
    ASSERT_TRUE(asmi_model_get_components(a, direct).ok());
    EXPECT_EQ(endNames(direct), (std::vector<std::wstring>{L"B", L"C"}));
    component_handle_list all;
    asm_get_options everything;
    // With this request the query goes down the whole tree and adds D; without options it returns
    // just the direct children B and C.
    everything.set_request(1);
    ASSERT_TRUE(asmi_model_get_components(a, all, &everything).ok());
    EXPECT_EQ(endNames(all), (std::vector<std::wstring>{L"B", L"C", L"D"}));
    // D hangs below C, so its path has two steps: A to C, then C to D.
    EXPECT_EQ(all[2]->get_path().size(), 2u);
    EXPECT_EQ(all[0], direct[0]) << "components are kept by the model";

    // Names stay with the component.
    EXPECT_EQ(all[1]->get_name(), L"C");
    ASSERT_TRUE(asmi_component_set_name(all[1], L"Unterbaugruppe").ok());
    component_handle_list later;
    ASSERT_TRUE(asmi_model_get_components(a, later, &everything).ok());
    EXPECT_EQ(later[1]->get_name(), L"Unterbaugruppe");

    asm_model_list roots(1);
    // Adding the same root twice leaves one entry, so the tree below it is cleaned up once.
    roots.add(a, 1);
    roots.add(a, 1);
    EXPECT_EQ(roots.count(), 1);
    // Only A is listed, yet D goes too: the cleanup follows A to C to D. The list is emptied,
    // leaving no pointers to freed models behind.
    ASSERT_TRUE(asmi_model_cleanup_tree(roots, 1).ok());
    EXPECT_EQ(roots.count(), 0);
    EXPECT_FALSE(tesk::is_model_alive(d));
}

// Two references to one part give two components with names and colours of their own, while the
// part itself exists once and must be freed once.
TEST_F(AssemblyTest, OneModelReferencedTwiceIsFreedOnce) {
    asm_model* root = makeModel(L"root", true);
    asm_model* part = makePartModel(L"part", [] {
        ENTITY_LIST l;
        l.add(tesk::testing::makeFaces(2));
        return l;
    }());
    ASM_MODEL_REF* first = addReference(root, part);
    ASM_MODEL_REF* second = addReference(root, part, scale_transf(2.0));
    EXPECT_NE(first, second);
    // Both names go to the first component whose end model is the part: the second stays.
    for (const wchar_t* name : {L"left", L"right"}) {
        // check_outcome raises on failure and api_block catches it. The block's outcome is dropped
        // here, so a failure would show up in the name checks below.
        api_block([&] {
            component_handle_list components;
            asm_get_options options;
            options.set_request(1);
            check_outcome(asmi_model_get_components(root, components, &options));
            for (component_handle* c : components) {
                if (c->get_end_model() == part) {
                    check_outcome(asmi_component_set_name(c, name));
                    // Stopping at the first match sends both rounds to the same component: "left"
                    // is set, then overwritten by "right". The second component keeps its default
                    // name, taken from the model.
                    break;
                }
            }
        });
    }
    component_handle_list components;
    ASSERT_TRUE(asmi_model_get_components(root, components).ok());
    ASSERT_EQ(components.count(), 2);
    EXPECT_EQ(components[0]->get_name(), L"right");
    EXPECT_EQ(components[1]->get_name(), L"part");

    rgb_color colour(1.0, 0.5, 0.0);
    ASSERT_TRUE(api_rh_set_entity_rgb(first, colour).ok());
    rgb_color got;
    int found = 0;
    ASSERT_TRUE(api_rh_get_entity_rgb(first, got, 0, found).ok());
    EXPECT_EQ(found, 1);
    // The colour sits on the first reference, not on the shared part, so the second reference
    // reports none.
    ASSERT_TRUE(api_rh_get_entity_rgb(second, got, 0, found).ok());
    EXPECT_EQ(found, 0);

    asm_model_list roots(1);
    roots.add(root);
    ASSERT_TRUE(asmi_model_cleanup_tree(roots, 1).ok());
}

TEST_F(AssemblyTest, RefusedReferencesAndEntityAdditions) {
    asm_model* root = makeModel(L"root", true);
    asm_model* sub = makeModel(L"sub", true);
    asm_model* part = makeModel(L"part", false);
    addReference(root, sub);
    // Starts as a non-null dummy that is never dereferenced, so a null afterwards proves that the
    // refused call cleared its output.
    entity_handle* handle = reinterpret_cast<entity_handle*>(1);
    struct Case {
        const char* name;
        asm_model* parent;
        asm_model* child;
    };
    // Root already references sub, so in the "ring" case a reference from sub back to root would
    // close a cycle.
    const Case cases[] = {
        {"self", sub, sub},
        {"ring", sub, root},
        {"part parent", part, sub},
        {"null child", root, nullptr},
        {"null parent", nullptr, sub},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(asmi_model_add_model_ref(c.parent, QOBtransf(), c.child, handle).ok()) << c.name;
        EXPECT_EQ(handle, nullptr) << c.name;
    }
    // Still just the one reference made above: the refused calls left nothing half added.
    EXPECT_EQ(root->model_refs().size(), 1u);
    EXPECT_EQ(sub->model_refs().size(), 0u);

    BODY* body = tesk::testing::makeBox();
    ENTITY_LIST bodies;
    bodies.add(body);
    EXPECT_THROW(part->mgr()->add_entities(bodies), tesk_exception) << "outside begin and end";
    // Entities can be added only between begin and end, as the throw just above shows.
    part->begin();
    ENTITY_LIST face;
    face.add(body->faces()[0]);
    // The block turns the exception into an outcome, so the test can go on and add the body within
    // the same change.
    outcome added = api_block([&] { part->mgr()->add_entities(face); });
    EXPECT_FALSE(added.ok()) << "sub-entities belong to their body";
    part->mgr()->add_entities(bodies);
    // Ending with the failed outcome marks the change as failed, but the body added after the
    // refusal stays in the model, hence the count of 1.
    part->end(added);
    EXPECT_FALSE(part->last_change_outcome().ok());
    EXPECT_EQ(part->entities().count(), 1);
    asm_model* other = makeModel(L"other", false);
    other->begin();
    EXPECT_THROW(other->mgr()->add_entities(bodies), tesk_exception) << "in one model only";
    other->end(outcome());

    tesk::testing::failCall("asmi_model_create");
    asm_model_info info;
    asm_model* failed = reinterpret_cast<asm_model*>(1);
    // The armed failure must come back as the error code, and the dummy pointer must be cleared as
    // well.
    EXPECT_EQ(asmi_model_create(info, failed).error_number(), tesk::injected_failure);
    EXPECT_EQ(failed, nullptr);

    // Entities and references lost on their own leave their models.
    entity_handle_list handles;
    // The handle is fetched while the body lives, so that it can be seen to turn null once the
    // body is deleted.
    ASSERT_TRUE(asmi_model_get_entities(part, handles).ok());
    ASSERT_TRUE(api_del_entity(body).ok());
    EXPECT_EQ(part->entities().count(), 0);
    EXPECT_EQ(handles[0]->entity_ptr(), nullptr);
    ASSERT_EQ(root->model_refs().size(), 1u);
    ASSERT_TRUE(api_del_entity(root->model_refs()[0]).ok());
    EXPECT_EQ(root->model_refs().size(), 0u);

    asm_model_list roots;
    roots.add(root);
    roots.add(part);
    roots.add(other);
    // The reference from root to sub was deleted above, so sub can no longer be reached from root
    // and has to be listed itself.
    roots.add(sub);
    ASSERT_TRUE(asmi_model_cleanup_tree(roots, 1).ok());
    entity_handle_list gone;
    // Asking a model that has been cleaned up gives entity_deleted as an error code.
    EXPECT_EQ(asmi_model_get_model_refs(root, gone).error_number(), tesk::entity_deleted);
}

}  // namespace
