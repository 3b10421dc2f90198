/*
 * Runs removeColorAttributes on lists of coloured boxes, loose faces and groups, and checks which
 * attributes are left afterwards. The fixture builds the boxes, remembers them for teardown and
 * offers helpers that count colours on a body and on its faces. Some tests make a chosen modeller
 * call fail, then read the recorded calls, results and open blocks to see how the walk over the
 * list reacted. Every box also carries a named attribute, so removing too much is noticed as well
 * as removing too little.
 */
#include "core/utils/color_attributes.h"

#include <gtest/gtest.h>

#include <vector>

#include "tesk/api_block.h"
#include "tesk/attributes.h"
#include "tesk/entity.h"
#include "tesk/outcome.h"
#include "tesk/problems_list.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"
#include "tesk/topology.h"

namespace zqk {
namespace {

using tesk::testing::attributeCount;
using tesk::testing::colourAttributeCount;

class RemoveColorAttributesTest : public ::testing::Test {
protected:
    // A fatal assertion here makes the test framework skip the test body, so no test runs on a
    // modeller that did not start.
    void SetUp() override {
        tesk::testing::reset();
        ASSERT_TRUE(m_modeller.ok());
    }

    void TearDown() override {
        tesk::testing::reset();
        // The list holds plain pointers, and an entity may be gone by now, so each is asked
        // whether it is alive before it is given up.
        for (ENTITY* entity : m_made) {
            if (tesk::is_alive(entity)) {
                entity->lose();
            }
        }
    }

    // A box with every colour kind on the body and on each face, and one named attribute on
    // the body that must survive.
    BODY* colouredBox() {
        BODY* body = tesk::testing::makeBox();
        tesk::testing::colourBodyAndFaces(body);
        EXPECT_TRUE(api_add_generic_named_attribute(body, "part number", "A-100").ok());
        m_made.push_back(body);
        return body;
    }

    static int faceColourAttributes(const BODY* body) {
        int count = 0;
        for (const FACE* face : body->faces()) {
            count += colourAttributeCount(face);
        }
        return count;
    }

    // The fatal assertion inside returns from this helper only; the calling test goes on with its
    // next line.
    static void expectColourless(const BODY* body) {
        EXPECT_EQ(colourAttributeCount(body), 0);
        EXPECT_EQ(faceColourAttributes(body), 0);
        ATTRIB_GEN_NAME* partNumber = nullptr;
        ASSERT_TRUE(api_find_named_attribute(body, "part number", partNumber).ok());
        EXPECT_NE(partNumber, nullptr) << "an attribute that is no colour was removed";
    }

    // Three colour attributes are expected on the body and on each face, so a body with 6 faces
    // has 3 on itself and 18 on the faces.
    static void expectFullyColoured(const BODY* body) {
        EXPECT_EQ(colourAttributeCount(body), 3);
        EXPECT_EQ(faceColourAttributes(body), 3 * static_cast<int>(body->faces().size()));
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the entities are
    // given up while the modeller scope still exists.
    tesk::testing::ModellerScope m_modeller;
    std::vector<ENTITY*> m_made;
};

TEST_F(RemoveColorAttributesTest, StripsBodiesAndTheirFacesAndNothingElse) {
    BODY* first = colouredBox();
    BODY* second = colouredBox();
    ENTITY_LIST list;
    list.add(first);
    list.add(second);
    list.first();
    list.next();  // a cursor left behind by an earlier walk must not hide the first body

    const std::size_t liveBefore = tesk::testing::liveEntityCount();
    removeColorAttributes(list);

    expectColourless(first);
    expectColourless(second);
    // One body and its faces carry three colours each: with 6 faces that is 3 * (1 + 6) = 21 per
    // box and 42 for both. The exact difference in live entities shows that nothing else was lost.
    const std::size_t coloursPerBox = 3 * (1 + first->faces().size());
    EXPECT_EQ(liveBefore - tesk::testing::liveEntityCount(), 2 * coloursPerBox);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(tesk::testing::openBlocks(), 0);
}

TEST_F(RemoveColorAttributesTest, EntriesThatAreNoBodiesArePassedOverNotStoppedAt) {
    BODY* other = colouredBox();
    // Only this face goes into the list, not its body, so the box it belongs to must keep all its
    // colours.
    FACE* looseFace = other->faces().front();
    BODY* later = colouredBox();
    BODY* last = colouredBox();
    ENTITY_LIST list;
    list.add(looseFace);  // the first entry is not a body
    list.add(later);
    list.add(tesk::testing::makeGroup(ENTITY_LIST()));
    // The group is the third entry; it is fetched back from the list because no variable holds it
    // for teardown.
    m_made.push_back(list[2]);
    list.add(last);

    removeColorAttributes(list);

    EXPECT_EQ(colourAttributeCount(looseFace), 3) << "an entry that is no body keeps its colours";
    expectFullyColoured(other);
    expectColourless(later);
    expectColourless(last);
}

TEST_F(RemoveColorAttributesTest, FailureInOneBodysBlockStaysThereAndTheWalkGoesOn) {
    BODY* first = colouredBox();
    BODY* failing = colouredBox();
    BODY* third = colouredBox();
    ENTITY_LIST list;
    list.add(first);
    list.add(failing);
    list.add(third);
    // Faces are fetched once per body, so the second call belongs to the second body.
    tesk::testing::failCall("api_get_faces", 2);

    EXPECT_NO_THROW(removeColorAttributes(list));

    expectColourless(first);
    expectColourless(third);
    // The failing body lost its own colours before the faces could be fetched.
    EXPECT_EQ(colourAttributeCount(failing), 0);
    EXPECT_EQ(faceColourAttributes(failing), 3 * static_cast<int>(failing->faces().size()));
    EXPECT_EQ(tesk::testing::failedCount("api_get_faces"), 1u);
    // Each body's block hands its outcome to the problem list; the failed one says where it
    // was caught.
    const auto processed = tesk::testing::processedResults();
    // Fatal, because the lines below index three results.
    ASSERT_EQ(processed.size(), 3u);
    for (const auto& result : processed) {
        EXPECT_EQ(result.kind, 1);
        EXPECT_EQ(result.flag, 0);
    }
    EXPECT_EQ(processed[0].error, 0);
    EXPECT_EQ(processed[1].error, tesk::injected_failure);
    EXPECT_EQ(processed[1].file, "zqk_ost_utils");
    // The reported place is compared literally, so file name and number are part of the expected
    // result.
    EXPECT_EQ(processed[1].line, 210);
    EXPECT_EQ(processed[2].error, 0);
    EXPECT_EQ(tesk::testing::callCount("api_bb_begin"), 3u);
    EXPECT_EQ(tesk::testing::callCount("api_bb_end"), 3u);
    EXPECT_EQ(tesk::testing::openBlocks(), 0);
}

TEST_F(RemoveColorAttributesTest, InterruptionLeavesTheFunctionWithBlocksClosed) {
    BODY* first = colouredBox();
    BODY* second = colouredBox();
    ENTITY_LIST list;
    list.add(first);
    list.add(second);
    // The first body's face fetch reports an interruption, which, unlike the ordinary failure
    // above, must leave the function as an exception.
    tesk::testing::failCall("api_get_faces", 1, 1, tesk::interrupted);

    EXPECT_THROW(removeColorAttributes(list), tesk_interrupted);

    EXPECT_EQ(tesk::testing::openBlocks(), 0);
    EXPECT_TRUE(tesk::testing::processedResults().empty()) << "an interruption is no problem to file";
    expectFullyColoured(second);  // the walk ended at the interruption
}

TEST_F(RemoveColorAttributesTest, ListsWithoutBodiesChangeNothing) {
    BODY* body = colouredBox();
    ENTITY_LIST faces;
    for (FACE* face : body->faces()) {
        faces.add(face);
    }
    ENTITY_LIST empty;

    removeColorAttributes(empty);
    removeColorAttributes(faces);

    expectFullyColoured(body);
    // No block may even be opened when the list holds no body.
    EXPECT_EQ(tesk::testing::callCount("api_bb_begin"), 0u);
}

TEST_F(RemoveColorAttributesTest, BodyWithoutColoursKeepsItsOtherAttributes) {
    BODY* plain = tesk::testing::makeFaces(2);
    m_made.push_back(plain);
    ASSERT_TRUE(api_add_generic_named_attribute(plain, "mass", 2.5).ok());
    ENTITY_LIST list;
    list.add(plain);

    removeColorAttributes(list);

    // The one attribute left is "mass"; the body had no colour to lose.
    EXPECT_EQ(attributeCount(plain), 1);
    EXPECT_EQ(tesk::testing::openBlocks(), 0);
}

}  // namespace
}  // namespace zqk
