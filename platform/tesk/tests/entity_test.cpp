/*
 * Checks the lifetime, ownership and lookup rules of entities: lists, bodies with their faces,
 * edges and vertices, collections, attributes, colours and topology queries. Most tests build a
 * small body, change or delete part of it and then read the links that remain. Bodies handed to
 * keep are deleted by the fixture, others by the test itself, and TearDown compares the live count
 * with the one from SetUp. The last test runs without the fixture, because it needs a state where
 * no modeller is started.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "tesk/attrib_transvoy_id.h"
#include "tesk/attributes.h"
#include "tesk/modeller.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"
#include "tesk/topology.h"

namespace {

using tesk::testing::liveEntityCount;

// Entities passed to keep are deleted after the test; anything else the test makes it must lose
// itself, or the live count in TearDown is off.
class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        tesk::testing::reset();
        // The deletion record is shared between tests. Clearing it here lets a test expect exact
        // numbers of deletions and of deleting threads.
        tesk::testing::resetDeletionRecord();
        m_liveBefore = liveEntityCount();
    }
    void TearDown() override {
        // A test may have lost kept entities already, as the collection test does with both of its
        // bodies. The outcome is therefore not checked, and the live count below decides.
        api_del_entity_list(m_made);
        EXPECT_EQ(liveEntityCount(), m_liveBefore) << "entities leaked";
        tesk::testing::reset();
    }
    // Returns the pointer with its own type, so a builder call can be wrapped and assigned in one
    // line.
    template <class T>
    T* keep(T* entity) {
        m_made.add(entity);
        return entity;
    }

    // Declared first, so it is constructed before the other members and destroyed after them, and
    // still runs while TearDown deletes the kept entities.
    tesk::testing::ModellerScope m_modeller;
    ENTITY_LIST m_made;
    std::size_t m_liveBefore = 0;
};

TEST_F(EntityTest, ListKeepsInsertionOrderWithoutDuplicates) {
    BODY* a = keep(tesk::testing::makeFaces(0));
    BODY* b = keep(tesk::testing::makeFaces(0));
    BODY* c = keep(tesk::testing::makeFaces(0));
    ENTITY_LIST list;
    // add returns the position of the entity, whether new or already present, and -1 for null,
    // which is not stored.
    EXPECT_EQ(list.add(b), 0);
    EXPECT_EQ(list.add(a), 1);
    EXPECT_EQ(list.add(b), 0) << "a duplicate keeps its first place";
    EXPECT_EQ(list.add(nullptr), -1);
    EXPECT_EQ(list.add(c), 2);
    EXPECT_EQ(list.count(), 3);
    std::vector<ENTITY*> walked;
    // init puts the list's own cursor back to the start; next then moves it on and returns null at
    // the end, which stops the loop.
    list.init();
    while (ENTITY* e = list.next()) walked.push_back(e);
    EXPECT_EQ(walked, (std::vector<ENTITY*>{b, a, c}));
    // With three entries, 3 is the first index past the end. Both sides out of range give null
    // rather than an error.
    EXPECT_EQ(list[3], nullptr);
    EXPECT_EQ(list[-1], nullptr);

    // remove returns the position the entity had and closes the gap: the list b, a, c becomes b,
    // c, so c moves from 2 to 1.
    EXPECT_EQ(list.remove(a), 1);
    EXPECT_EQ(list.lookup(c), 1);
    EXPECT_EQ(list.remove(a), -1);
    ENTITY_LIST copy = list;
    copy.clear();
    EXPECT_EQ(list.count(), 2) << "copies are independent";
    EXPECT_TRUE(tesk::is_alive(a)) << "lists never own entities";
}

// Deletes a body on a second thread and checks that everything it owns goes with it, exactly once
// and on that same thread.
TEST_F(EntityTest, LosingABodyLosesWhatItOwnsOnTheLosingThread) {
    const std::size_t before = liveEntityCount();
    BODY* box = tesk::testing::makeBox();
    tesk::testing::colourBodyAndFaces(box);
    // body + 8 vertices + 12 edges + 6 faces, 3 colour attributes on the body and each face
    EXPECT_EQ(liveEntityCount() - before, 27u + 7u * 3u);
    FACE* face = box->faces()[2];
    ENTITY_LIST list;
    // The list holds a face, then its body, then an edge of that body. By the time the edge is
    // reached the body has taken it along, and the call must still succeed without deleting
    // anything twice.
    list.add(face);
    list.add(box);
    list.add(box->edges()[0]);
    std::thread::id deleter;
    std::thread([&] {
        // The worker opens a scope of its own, in addition to the fixture's on the main thread.
        tesk::testing::ModellerScope threadModeller;
        deleter = std::this_thread::get_id();
        EXPECT_TRUE(api_del_entity_list(list).ok());
    }).join();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(liveEntityCount(), before);
    // Read after join, so the worker has finished writing the record.
    const auto byThread = tesk::testing::deletionsByThread();
    ASSERT_EQ(byThread.size(), 1u);
    EXPECT_EQ(byThread.begin()->first, deleter);
    // 27 topology entities plus 21 attributes make 48 deletions, all recorded under the worker's
    // id.
    EXPECT_EQ(byThread.begin()->second, 27u + 21u);
}

TEST_F(EntityTest, EachDeletionCanBeRecordedOneByOne) {
    BODY* body = tesk::testing::makeFaces(2);
    // The serial is read beforehand, since the body is gone when the records are compared.
    const std::size_t bodySerial = body->serial();
    tesk::testing::recordEachDeletion(true);
    body->lose();
    tesk::testing::recordEachDeletion(false);
    const auto records = tesk::testing::deletions();
    // Two faces and the body itself.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.back().serial, bodySerial) << "owned entities go first";
    EXPECT_EQ(records.back().typeName, "BODY");
    EXPECT_EQ(records.front().typeName, "FACE");
    for (const auto& record : records) EXPECT_EQ(record.thread, std::this_thread::get_id());
    BODY* other = tesk::testing::makeFaces(0);
    other->lose();
    EXPECT_EQ(tesk::testing::deletions().size(), 3u) << "off again";
}

// Guards the builder that other tests rely on: a face whose edges did not join up would make their
// results meaningless.
TEST_F(EntityTest, TheBuildersBoxIsClosed) {
    BODY* box = keep(tesk::testing::makeBox(2.0));
    for (FACE* face : box->faces()) {
        // Counts how often each vertex ends an edge of this face. Four edges have eight ends, so
        // in a closed outline four corners are met twice each; a gap would leave a vertex counted
        // once.
        std::map<VERTEX*, int> ends;
        for (EDGE* edge : face->edges()) {
            ++ends[edge->start()];
            ++ends[edge->end()];
        }
        EXPECT_EQ(ends.size(), 4u);
        for (const auto& [vertex, n] : ends) EXPECT_EQ(n, 2) << "each corner joins two of the face's edges";
    }
    // Vertex 7 is the corner with the largest x, y and z, so for side 2 it lies at (2, 2, 2).
    EXPECT_TRUE(same_point(box->vertices()[7]->position(), QOBposition(2, 2, 2), 0.0));
}

TEST_F(EntityTest, LosingASubEntityUnlinksIt) {
    BODY* box = keep(tesk::testing::makeBox());
    EDGE* edge = box->edges()[0];
    // Fetched before the edge is deleted, because the edge can't be asked for it later. The vertex
    // outlives its edge and is deleted in the next step.
    VERTEX* start = edge->start();
    ASSERT_TRUE(api_del_entity(edge).ok());
    EXPECT_EQ(box->edges().size(), 11u);
    // The body's list going from 12 edges to 11 is not enough: the faces that used the edge must
    // drop it from their own lists too.
    for (FACE* f : box->faces()) {
        for (EDGE* e : f->edges()) EXPECT_NE(e, edge);
    }
    ASSERT_TRUE(api_del_entity(start).ok());
    // No remaining edge may still point at the lost vertex, at either end.
    for (EDGE* e : box->edges()) {
        EXPECT_NE(e->start(), start);
        EXPECT_NE(e->end(), start);
    }
    // A pointer to a deleted entity and a null pointer are both refused, with different error
    // codes.
    EXPECT_EQ(api_del_entity(start).error_number(), tesk::entity_deleted);
    EXPECT_EQ(api_del_entity(nullptr).error_number(), tesk::bad_argument);
}

TEST_F(EntityTest, CollectionsForgetLostMembersAndMembersOutliveCollections) {
    BODY* a = keep(tesk::testing::makeFaces(1));
    BODY* b = keep(tesk::testing::makeFaces(1));
    ENTITY_LIST members;
    members.add(a);
    // The second member is a face and not the body itself, so that deleting b has to reach the
    // collections through something b owns.
    members.add(b->faces()[0]);
    // Neither is passed to keep, since the test loses both itself further down.
    QOBCOLLECTION* collection = tesk::testing::makeCollection(members);
    QOBGROUP* group = tesk::testing::makeGroup(members);
    EXPECT_TRUE(is_QOBCOLLECTION(collection));
    EXPECT_FALSE(is_QOBGROUP(collection));
    EXPECT_TRUE(is_QOBGROUP(group));
    ASSERT_TRUE(api_del_entity(b).ok());
    // Losing b took its face along, and the face left both containers without being removed by
    // hand; a is untouched.
    EXPECT_EQ(collection->members().count(), 1);
    EXPECT_EQ(collection->members()[0], a);
    EXPECT_EQ(group->members().count(), 1);
    collection->lose();
    group->lose();
    EXPECT_TRUE(tesk::is_alive(a));
    a->lose();  // no stale referrer left behind
}

TEST_F(EntityTest, KindTests) {
    BODY* box = keep(tesk::testing::makeBox());
    struct Case {
        const ENTITY* entity;
        bool body, face, edge, vertex;
    };
    // Each entity answers true to its own kind alone, and a null pointer answers false to all four
    // tests instead of failing.
    const Case cases[] = {
        {box, true, false, false, false},
        {box->faces()[0], false, true, false, false},
        {box->edges()[0], false, false, true, false},
        {box->vertices()[0], false, false, false, true},
        {nullptr, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_BODY(c.entity), c.body);
        EXPECT_EQ(is_FACE(c.entity), c.face);
        EXPECT_EQ(is_EDGE(c.entity), c.edge);
        EXPECT_EQ(is_VERTEX(c.entity), c.vertex);
    }
    EXPECT_EQ(box->faces()[0]->body(), box);
    EXPECT_EQ(box->faces()[0]->top_owner(), box);
}

TEST_F(EntityTest, AttributeChainKeepsOrderAndSurvivesLosingWhileWalking) {
    BODY* body = keep(tesk::testing::makeFaces(0));
    tesk::testing::addAllColourKinds(body);
    ASSERT_TRUE(api_add_generic_named_attribute(body, "ATTRIB_XTESK_NAME", "n").ok());
    // The constructor links the attribute into the body's chain, so the pointer need not be kept:
    // the body owns it and deletes it.
    new ATTRIB_TRANSVOY_ID(body, 4);
    std::vector<std::string> kinds;
    for (ATTRIB* a = body->attrib(); a; a = a->next()) kinds.push_back(a->type_name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"ATTRIB_RGB", "ATTRIB_COL", "ATTRIB_RENDER", "ATTRIB_GEN_STRING",
                                               "ATTRIB_TRANSVOY_ID"}));
    // The removal walk: read the successor first, then lose.
    for (ATTRIB* a = body->attrib(); a;) {
        ATTRIB* next = a->next();
        if (is_ATTRIB_RGB(a) || is_ATTRIB_COL(a) || is_ATTRIB_RENDER(a)) a->lose();
        a = next;
    }
    kinds.clear();
    for (ATTRIB* a = body->attrib(); a; a = a->next()) kinds.push_back(a->type_name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"ATTRIB_GEN_STRING", "ATTRIB_TRANSVOY_ID"}));
    // The three attributes at the front were removed, so the string attribute is now the head. It
    // must have no predecessor, or a backward walk would run into a lost attribute.
    EXPECT_EQ(body->attrib()->previous(), nullptr);
    EXPECT_EQ(body->attrib()->entity(), body);
}

TEST_F(EntityTest, NamedAttributesByKind) {
    BODY* body = keep(tesk::testing::makeFaces(0));
    // The type of the value selects the attribute kind: int gives an integer attribute, double a
    // real, a narrow string a string and a wide one a wstring.
    ASSERT_TRUE(api_add_generic_named_attribute(body, "ATTRIB_XTESK_GROUP_TYPE", 7).ok());
    ASSERT_TRUE(api_add_generic_named_attribute(body, "QOBATTRIB_VALUE", 7.5).ok());
    ASSERT_TRUE(api_add_generic_named_attribute(body, "QOBATTRIB_UNIT", "kg/m3").ok());
    ASSERT_TRUE(api_add_generic_named_attribute(body, "QOBATTRIB_MATERIAL_NAME", L"Stahl \u00e9").ok());

    ATTRIB_GEN_NAME* found = nullptr;
    ASSERT_TRUE(api_find_named_attribute(body, "ATTRIB_XTESK_GROUP_TYPE", found).ok());
    // The kind is asserted before the static_cast, which does no check of its own. A wrong kind
    // ends the test here instead of being read as an integer.
    ASSERT_TRUE(is_ATTRIB_GEN_INTEGER(found));
    EXPECT_EQ(static_cast<ATTRIB_GEN_INTEGER*>(found)->value(), 7);
    ASSERT_TRUE(api_find_named_attribute(body, "QOBATTRIB_VALUE", found).ok());
    ASSERT_TRUE(is_ATTRIB_GEN_REAL(found));
    EXPECT_EQ(static_cast<ATTRIB_GEN_REAL*>(found)->value(), 7.5);
    ASSERT_TRUE(api_find_named_attribute(body, "QOBATTRIB_UNIT", found).ok());
    ASSERT_TRUE(is_ATTRIB_GEN_STRING(found));
    EXPECT_STREQ(static_cast<ATTRIB_GEN_STRING*>(found)->value(), "kg/m3");
    ASSERT_TRUE(api_find_named_attribute(body, "QOBATTRIB_MATERIAL_NAME", found).ok());
    ASSERT_TRUE(is_ATTRIB_GEN_WSTRING(found));
    EXPECT_EQ(std::wstring(static_cast<ATTRIB_GEN_WSTRING*>(found)->value()), L"Stahl \u00e9");

    // Same letters in lower case: the call succeeds and sets found to null, so callers must test
    // the pointer as well as the outcome.
    ASSERT_TRUE(api_find_named_attribute(body, "attrib_xtesk_group_type", found).ok());
    EXPECT_EQ(found, nullptr) << "names are case-sensitive; absence is no failure";
    EXPECT_FALSE(api_find_named_attribute(body, nullptr, found).ok());
    EXPECT_FALSE(api_find_named_attribute(nullptr, "x", found).ok());

    // Setting a name again changes it in place; another kind replaces it.
    ASSERT_TRUE(api_add_generic_named_attribute(body, "ATTRIB_XTESK_GROUP_TYPE", 5).ok());
    // Four names were set at the start, and there are still four attributes after the value
    // changes, and also after the kind changes below.
    EXPECT_EQ(tesk::testing::attributeCount(body), 4);
    ASSERT_TRUE(api_add_generic_named_attribute(body, "ATTRIB_XTESK_GROUP_TYPE", "five").ok());
    EXPECT_EQ(tesk::testing::attributeCount(body), 4);
    ASSERT_TRUE(api_find_named_attribute(body, "ATTRIB_XTESK_GROUP_TYPE", found).ok());
    EXPECT_TRUE(is_ATTRIB_GEN_STRING(found));
    EXPECT_FALSE(api_add_generic_named_attribute(body, "", 1).ok());

    // found still points to the string attribute from above, so the null check after the injected
    // failure shows that the call clears its output on error.
    tesk::testing::failCall("api_find_named_attribute");
    EXPECT_EQ(api_find_named_attribute(body, "QOBATTRIB_VALUE", found).error_number(), tesk::injected_failure);
    EXPECT_EQ(found, nullptr);
}

// An annotation attribute carries its own name and id as named attributes.
TEST_F(EntityTest, AttributesCarryNamedAttributesOfTheirOwn) {
    // The body is not passed to keep, because the test deletes it itself and then compares with
    // this count.
    const std::size_t liveAtStart = liveEntityCount();
    BODY* body = tesk::testing::makeFaces(1);
    FACE* face = body->faces()[0];
    // An attribute is an entity too and can head a chain of its own, separate from the chain of
    // the face it hangs on.
    auto* note = new ATTRIB_RGB(face, rgb_color(0, 0, 1));
    ASSERT_TRUE(api_add_generic_named_attribute(note, "ATTRIB_XTESK_NAME", "Note 1").ok());
    ASSERT_TRUE(api_add_generic_named_attribute(note, "ATTRIB_XTESK_ID", L"id-1").ok());
    ASSERT_TRUE(api_add_generic_named_attribute(face, "ATTRIB_XTESK_NAME", "the face").ok());

    ATTRIB_GEN_NAME* found = nullptr;
    ASSERT_TRUE(api_find_named_attribute(note, "ATTRIB_XTESK_NAME", found).ok());
    ASSERT_TRUE(is_ATTRIB_GEN_STRING(found));
    EXPECT_STREQ(static_cast<ATTRIB_GEN_STRING*>(found)->value(), "Note 1");
    EXPECT_EQ(found->entity(), note);
    // entity gives the direct owner, here the note, while top_owner climbs from the name through
    // note and face up to the body.
    EXPECT_EQ(found->top_owner(), body);
    ASSERT_TRUE(api_find_named_attribute(face, "ATTRIB_XTESK_NAME", found).ok());
    EXPECT_STREQ(static_cast<ATTRIB_GEN_STRING*>(found)->value(), "the face") << "each chain has its own names";
    ASSERT_TRUE(api_find_named_attribute(face, "ATTRIB_XTESK_ID", found).ok());
    EXPECT_EQ(found, nullptr) << "the note's names are not the face's";
    // The two are the note and the face's own name; the two names on the note do not count towards
    // the face.
    EXPECT_EQ(tesk::testing::attributeCount(face), 2);

    // Another kind under the same name replaces the attribute; the note's chain stays whole.
    ASSERT_TRUE(api_add_generic_named_attribute(note, "ATTRIB_XTESK_NAME", 7).ok());
    std::vector<std::string> kinds;
    for (ATTRIB* a = note->attrib(); a; a = a->next()) kinds.push_back(a->type_name());
    // The old name stood first, but its replacement comes last: the string attribute is taken out
    // and the integer one appended behind the id.
    EXPECT_EQ(kinds, (std::vector<std::string>{"ATTRIB_GEN_WSTRING", "ATTRIB_GEN_INTEGER"}));
    ASSERT_TRUE(api_find_named_attribute(note, "ATTRIB_XTESK_ID", found).ok());
    ASSERT_TRUE(api_del_entity(found).ok());
    kinds.clear();
    for (ATTRIB* a = note->attrib(); a; a = a->next()) kinds.push_back(a->type_name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"ATTRIB_GEN_INTEGER"}));
    EXPECT_EQ(note->attrib()->previous(), nullptr);

    ASSERT_TRUE(api_del_entity(body).ok());
    EXPECT_EQ(liveEntityCount(), liveAtStart) << "the note's own attributes go with it";
}

TEST_F(EntityTest, ColoursWithPaletteAndInheritance) {
    BODY* body = keep(tesk::testing::makeFaces(2));
    FACE* face = body->faces()[0];
    rgb_color color;
    // Starts at -1, so a 0 afterwards proves that the call wrote it. Finding no colour is a
    // success with found at 0, not a failure.
    int found = -1;
    ASSERT_TRUE(api_rh_get_entity_rgb(face, color, 1, found).ok());
    EXPECT_EQ(found, 0);

    new ATTRIB_COL(body, 2);  // palette green
    ASSERT_TRUE(api_rh_get_entity_rgb(face, color, 0, found).ok());
    EXPECT_EQ(found, 0) << "without inherit a face has no colour of its own";
    // The third argument turns inheritance on: the face has no colour, so the search goes on to
    // its body and finds green there.
    ASSERT_TRUE(api_rh_get_entity_rgb(face, color, 1, found).ok());
    EXPECT_EQ(found, 1);
    EXPECT_EQ(color.green(), 1.0);

    ASSERT_TRUE(api_rh_set_entity_rgb(face, rgb_color(1.0, 0.5, 0.0)).ok());
    // The second colour replaces the first instead of adding an attribute, which is why red reads
    // 0.25 below and not 1.0.
    ASSERT_TRUE(api_rh_set_entity_rgb(face, rgb_color(0.25, 0.5, 1.0)).ok());
    EXPECT_EQ(tesk::testing::colourAttributeCount(face), 1) << "one true colour per entity";
    ASSERT_TRUE(api_rh_get_entity_rgb(face, color, 0, found).ok());
    EXPECT_EQ(found, 1);
    EXPECT_EQ(color.red(), 0.25);
    EXPECT_EQ(color.blue(), 1.0);

    // One component just above 1 and one just below 0, to check both ends of the range.
    for (const rgb_color& bad : {rgb_color(1.1, 0, 0), rgb_color(0, -0.1, 0)}) {
        EXPECT_EQ(api_rh_set_entity_rgb(face, bad).error_number(), tesk::bad_argument);
    }
    ASSERT_TRUE(api_rh_get_entity_rgb(face, color, 0, found).ok());
    EXPECT_EQ(color.red(), 0.25) << "a refused colour changes nothing";

    ENTITY_LIST both;
    both.add(body);
    both.add(face);
    // Three calls on the same two entities: 0.25 is replaced by 1.0, the upper limit, which is
    // still accepted, and 1.5 is refused without changing what was set.
    ASSERT_TRUE(api_rh_set_material_transp(both, 0.25).ok());
    ASSERT_TRUE(api_rh_set_material_transp(both, 1.0).ok());
    EXPECT_FALSE(api_rh_set_material_transp(both, 1.5).ok());
    int renders = 0;
    for (ENTITY* e : both) {
        for (ATTRIB* a = e->attrib(); a; a = a->next()) {
            // The chains hold colour attributes as well; the cast gives null for those, so just
            // the render attributes are counted.
            if (auto* r = dynamic_cast<ATTRIB_RENDER*>(a)) {
                ++renders;
                EXPECT_EQ(r->transparency(), 1.0);
            }
        }
    }
    // One for the body and one for the face: the second call changed the existing attributes
    // rather than adding more.
    EXPECT_EQ(renders, 2);
}

TEST_F(EntityTest, SubEntitiesByTopologyMask) {
    BODY* box = keep(tesk::testing::makeBox());
    struct Case {
        unsigned long mask;
        int count;
    };
    // The combined mask yields 26 = 6 faces + 12 edges + 8 vertices. A mask of 0 asks for nothing
    // and succeeds with an empty list.
    const Case cases[] = {
        {TESK_TOPOLOGY_FACE, 6}, {TESK_TOPOLOGY_EDGE, 12}, {TESK_TOPOLOGY_VERTEX, 8}, {0x800402, 26}, {0, 0},
    };
    for (const Case& c : cases) {
        ENTITY_LIST list;
        ASSERT_TRUE(api_get_entities(box, list, c.mask, 0).ok()) << c.mask;
        EXPECT_EQ(list.count(), c.count) << c.mask;
    }
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(box, faces).ok());
    EXPECT_EQ(faces[0], box->faces()[0]);
    ENTITY_LIST ofFace;
    // Four edges meet at four corners; each vertex is listed once although two edges of the face
    // share it.
    ASSERT_TRUE(api_get_entities(box->faces()[0], ofFace, TESK_TOPOLOGY_VERTEX).ok());
    EXPECT_EQ(ofFace.count(), 4);

    ENTITY_LIST none;
    EXPECT_FALSE(api_get_entities(nullptr, none, 0x800402).ok());
    // The last argument is accepted as 0 or left out, but 1 is refused.
    EXPECT_FALSE(api_get_entities(box, none, TESK_TOPOLOGY_FACE, 1).ok());
    QOBCOLLECTION* collection = keep(tesk::testing::makeCollection({}));
    EXPECT_FALSE(api_get_faces(collection, none).ok());
    tesk::testing::failCall("api_get_faces");
    EXPECT_FALSE(api_get_faces(box, none).ok());
    // The same list went through each refused call above, so a partial result from any of them
    // would show here.
    EXPECT_EQ(none.count(), 0);
}

// A plain TEST, since the fixture would start a modeller. The builder works without one, while the
// api calls report modeller_not_started.
TEST(EntityWithoutModellerTest, CallsFailWithoutAModeller) {
    BODY* body = tesk::testing::makeFaces(1);
    ENTITY_LIST list;
    EXPECT_EQ(api_get_faces(body, list).error_number(), tesk::modeller_not_started);
    ENTITY_LIST doomed;
    doomed.add(body);
    EXPECT_EQ(api_del_entity_list(doomed).error_number(), tesk::modeller_not_started);
    // Started only now, so that the deletion refused above can be repeated and the body does not
    // outlive the test.
    tesk::testing::ModellerScope modeller;
    EXPECT_TRUE(api_del_entity_list(doomed).ok());
}

}  // namespace
