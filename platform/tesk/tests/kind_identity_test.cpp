/*
 * Checks how an entity tells its kind: level 0 gives the kind's own number, and the levels from 1
 * on lead from the kind just below ENTITY down to it, with no_type beyond. Two attribute kinds
 * defined here go through the same table as the built-in ones, which shows that outside kinds join
 * the chain on equal terms. The numbers come from kind names through type_identifier(), whose
 * answers must stay the same for the whole process.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tesk/attrib_transvoy_id.h"
#include "tesk/attributes.h"
#include "tesk/kind_identity.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

namespace {

// Two kinds as an annotation library would define them: a note attribute and a flag note
// derived from it. A flag note is a note, but not exactly one.
const int TEST_NOTE_TYPE = tesk::type_identifier("TEST_NOTE");
// A level is the depth below ENTITY, so each derived kind adds one to its base. ATTRIB answers at
// level 1, the note at 2 and the flag note at 3.
constexpr int TEST_NOTE_LEVEL = ATTRIB_LEVEL + 1;
const int TEST_FLAG_NOTE_TYPE = tesk::type_identifier("TEST_FLAG_NOTE");
constexpr int TEST_FLAG_NOTE_LEVEL = TEST_NOTE_LEVEL + 1;

class TestNote : public ATTRIB {
public:
    explicit TestNote(ENTITY* owner) : ATTRIB(owner) {}
    const char* type_name() const override { return "TEST_NOTE"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB>(this, level, TEST_NOTE_TYPE, TEST_NOTE_LEVEL);
    }
};

class TestFlagNote : public TestNote {
public:
    explicit TestFlagNote(ENTITY* owner) : TestNote(owner) {}
    const char* type_name() const override { return "TEST_FLAG_NOTE"; }
    int identity(int level = 0) const override {
        // TestNote, not ATTRIB, is named as the base so that the note's level stays in the chain:
        // a flag note asked at TEST_NOTE_LEVEL must answer TEST_NOTE_TYPE.
        return tesk::identity_in_chain<TestNote>(this, level, TEST_FLAG_NOTE_TYPE, TEST_FLAG_NOTE_LEVEL);
    }
};

class KindIdentityTest : public ::testing::Test {
protected:
    // The body is lost here, while the modeller member still exists; members are destroyed only
    // after this runs.
    ~KindIdentityTest() override { m_body->lose(); }
    // Declared before the body, so it is constructed first and the box is made with the modeller
    // in place.
    tesk::testing::ModellerScope m_modeller;
    BODY* m_body = tesk::testing::makeBox();
};

TEST_F(KindIdentityTest, EachLevelAnswersTheKindOnTheWayDownFromEntity) {
    ATTRIB* rgb = new ATTRIB_RGB(m_body, rgb_color());
    ATTRIB* number = new ATTRIB_TRANSVOY_ID(m_body, 3);
    ASSERT_TRUE(api_add_generic_named_attribute(m_body, "QOBATTRIB_MATERIAL_NAME", L"Steel").ok());
    // The call above hands back no pointer, so the new attribute is reached as the neighbour of
    // the number. These steps depend on their order.
    ATTRIB* wide = number->next();
    ATTRIB* flagNote = new TestFlagNote(m_body);
    ENTITY_LIST members;
    QOBCOLLECTION* collection = tesk::testing::makeCollection(members);
    const int none = tesk::no_type;
    struct Case {
        const ENTITY* entity;
        std::vector<int> levels;  // identity(0), identity(1), ... one level past the kind
    };
    // A body sits directly below ENTITY, so levels 0 and 1 both give BODY_TYPE and level 2 is
    // already past it. The flag note lies three deep, so level 4 is its first no_type.
    const Case cases[] = {
        {m_body, {BODY_TYPE, BODY_TYPE, none}},
        {m_body->faces()[0], {FACE_TYPE, FACE_TYPE, none}},
        {collection, {QOBCOLLECTION_TYPE, QOBCOLLECTION_TYPE, none}},
        {rgb, {ATTRIB_RGB_TYPE, ATTRIB_TYPE, ATTRIB_RGB_TYPE, none}},
        {number, {ATTRIB_TRANSVOY_ID_TYPE, ATTRIB_TYPE, ATTRIB_TRANSVOY_ID_TYPE, none}},
        {wide, {ATTRIB_GEN_WSTRING_TYPE, ATTRIB_TYPE, ATTRIB_GEN_NAME_TYPE, ATTRIB_GEN_WSTRING_TYPE, none}},
        {flagNote, {TEST_FLAG_NOTE_TYPE, ATTRIB_TYPE, TEST_NOTE_TYPE, TEST_FLAG_NOTE_TYPE, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity->type_name());
        for (std::size_t level = 0; level < c.levels.size(); ++level) {
            EXPECT_EQ(c.entity->identity(static_cast<int>(level)), c.levels[level]) << "level " << level;
        }
        EXPECT_EQ(c.entity->identity(), c.levels[0]) << "the default level is the kind's own";
        // Levels outside the chain on either side give no_type instead of failing.
        EXPECT_EQ(c.entity->identity(-1), none);
        EXPECT_EQ(c.entity->identity(1000), none);
        EXPECT_EQ(tesk::type_identifier(c.entity->type_name()), c.entity->identity())
            << "the identifier of the kind's name";
    }
    // The exact-kind test of a converter: a flag note is a note by its level, not at level 0.
    EXPECT_NE(flagNote->identity(0), TEST_NOTE_TYPE);
    EXPECT_EQ(flagNote->identity(TEST_NOTE_LEVEL), TEST_NOTE_TYPE);
    // The collection is not part of the body, so the fixture's destructor would not remove it.
    collection->lose();
}

TEST(TypeIdentifierTest, NamesKeepTheirNumberForTheProcess) {
    EXPECT_EQ(tesk::type_identifier("BODY"), BODY_TYPE);
    EXPECT_EQ(tesk::type_identifier("ATTRIB_GEN_NAME"), ATTRIB_GEN_NAME_TYPE);
    const int first = tesk::type_identifier("TEST_OTHER_KIND");
    const int second = tesk::type_identifier("TEST_YET_ANOTHER_KIND");
    // Names from outside are numbered from first_outside_type upwards, which keeps them clear of
    // the built-in kinds.
    EXPECT_GE(first, tesk::first_outside_type);
    EXPECT_GE(second, tesk::first_outside_type);
    EXPECT_NE(first, second);
    EXPECT_NE(first, TEST_NOTE_TYPE);
    EXPECT_EQ(tesk::type_identifier("TEST_OTHER_KIND"), first);
    EXPECT_EQ(tesk::type_identifier(""), tesk::no_type);
    EXPECT_EQ(tesk::type_identifier(nullptr), tesk::no_type);
}

}  // namespace
