/*
 * Tests the geometry types and the calls that apply them to bodies: transforms, vector comparison,
 * normalising, cross products, body placement and the error handling of api_block. The pure
 * arithmetic needs no modeller and runs in plain tests; tests that call the api use a fixture that
 * starts one. Points stand on the left of a transform, so a product of transforms applies its left
 * factor first, and the expected values here depend on that order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tesk/api_block.h"
#include "tesk/geometry.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"
#include "tesk/topology.h"

namespace {

// A tight fixed tolerance that absorbs rounding but does not depend on QOBresabs, which one of the
// tests changes.
bool near(const QOBposition& a, const QOBposition& b) { return same_point(a, b, 1e-12); }

TEST(GeometryTest, TransformsMapPointsWithRowsScalingAndTranslation) {
    // Quarter turn about z: x -> y, y -> -x.
    const QOBmatrix quarter(QOBvector(0, 1, 0), QOBvector(-1, 0, 0), QOBvector(0, 0, 1));
    struct Case {
        QOBtransf t;
        QOBposition in;
        QOBposition out;
    };
    // In the second case (1, 0, 0) turns to (0, 1, 0) and the shift by 10 gives (10, 1, 0). In the
    // third, (0, 1, 0) turns to (-1, 0, 0) and the factor 2 gives (-2, 0, 0).
    const Case cases[] = {
        {QOBtransf(), {1, 2, 3}, {1, 2, 3}},
        {restore_transf(quarter, QOBvector(10, 0, 0)), {1, 0, 0}, {10, 1, 0}},
        {restore_transf(quarter, QOBvector(0, 0, 0), 2.0), {0, 1, 0}, {-2, 0, 0}},
        {scale_transf(25.4), {1, -1, 0.5}, {25.4, -25.4, 12.7}},
        {translate_transf(QOBvector(1, 1, 1)), {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const QOBposition got = c.in * c.t;
        EXPECT_TRUE(near(got, c.out)) << got.x() << " " << got.y() << " " << got.z();
        // Starts as the opposite of the expected result, so the check proves that inverse sets it.
        // The singular case below starts with true for the same reason.
        bool ok = false;
        EXPECT_TRUE(near(got * inverse(c.t, &ok), c.in));
        EXPECT_TRUE(ok);
    }
    // (1, 0, 0) turns to (0, 1, 0), shifts to (1, 1, 0) and scales to (3, 3, 0). Scaling first
    // would give (1, 3, 0) instead.
    const QOBtransf both = restore_transf(quarter, QOBvector(1, 0, 0)) * scale_transf(3.0);
    EXPECT_TRUE(near(QOBposition(1, 0, 0) * both, QOBposition(3, 3, 0)))
        << "first the turn and shift, then the scaling";
    bool ok = true;
    inverse(scale_transf(0.0), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(QOBtransf().identity());
    EXPECT_FALSE(scale_transf(2.0).identity());
}

TEST(GeometryTest, SameVectorUsesTheKernelResolution) {
    // The resolution is global state, so it is saved here and put back below; otherwise later
    // tests would compare with the wider 1e-3.
    const double before = QOBresabs;
    EXPECT_TRUE(same_vector(QOBvector(1, 0, 0), QOBvector(1 + 0.5e-6, 0, 0)));
    EXPECT_FALSE(same_vector(QOBvector(1, 0, 0), QOBvector(1 + 2e-6, 0, 0)));
    ASSERT_TRUE(tesk::set_resabs(1e-3));
    EXPECT_TRUE(same_vector(QOBvector(1, 0, 0), QOBvector(1 + 2e-6, 0, 0))) << "read at each comparison";
    // Zero is refused and must not replace the current value.
    EXPECT_FALSE(tesk::set_resabs(0.0));
    ASSERT_TRUE(tesk::set_resabs(before));
    EXPECT_EQ(QOBunit_vector(3, 0, 4).x(), 0.6);
}

// normalise and the cross product, as the display-plane frame of an annotation uses them:
// V = normalise(n * d), U = normalise(V * n).
TEST(GeometryTest, NormaliseAndCrossProduct) {
    const double half = std::sqrt(0.5);
    struct Normalised {
        QOBvector in;
        QOBvector out;
    };
    const Normalised normalised[] = {
        {{3, 0, 4}, {0.6, 0, 0.8}},
        {{0, -2, 0}, {0, -1, 0}},
        {{1e200, 0, 1e200}, {half, 0, half}},    // squares overflow
        {{1e-200, 1e-200, 0}, {half, half, 0}},  // squares underflow
        {{0, 0, 0}, {0, 0, 0}},                  // no direction: stays zero
    };
    for (const Normalised& c : normalised) {
        const QOBunit_vector got = normalise(c.in);
        EXPECT_TRUE(same_vector(got, c.out, 1e-15)) << got.x() << " " << got.y() << " " << got.z();
        // This also tests len itself: adding up the plain squares of 1e-200 would give 0, although
        // the vector has a direction.
        EXPECT_EQ(c.in.len() > 0.0, got.len() > 0.0) << "a vector has a length exactly when it has a direction";
    }

    struct Crossed {
        QOBvector a;
        QOBvector b;
        QOBvector out;
    };
    const Crossed crossed[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // x * y = z
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // the order turns the sign
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},    // y * z = x
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // z * x = y
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},  // every component of both in play
        {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}},    // parallel: no normal
    };
    // The inputs are small whole numbers, so the results are exact and can be compared with
    // tolerance 0. For (1, 2, 3) and (4, 5, 6): 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    for (const Crossed& c : crossed) {
        const QOBvector got = c.a * c.b;
        EXPECT_TRUE(same_vector(got, c.out, 0.0)) << got.x() << " " << got.y() << " " << got.z();
        // % is the dot product: a cross product is perpendicular to both factors, as in -3*1 + 6*2
        // - 3*3 = 0.
        EXPECT_EQ(got % c.a, 0.0);
        EXPECT_EQ(got % c.b, 0.0);
    }

    // A plane facing +z with its text running along +x reads in x and y.
    const QOBunit_vector n = normalise(QOBvector(0, 0, 2));
    const QOBunit_vector d = normalise(QOBvector(3, 0, 0));
    // n is z and d is x, so v = z * x = y and then u = y * z = x. Swapping the factors in either
    // product would flip the sign of the result.
    const QOBunit_vector v = normalise(n * d);
    const QOBunit_vector u = normalise(v * n);
    EXPECT_TRUE(same_vector(u, QOBvector(1, 0, 0), 0.0));
    EXPECT_TRUE(same_vector(v, QOBvector(0, 1, 0), 0.0));
}

class BodyTransformTest : public ::testing::Test {
protected:
    tesk::testing::ModellerScope m_modeller;
};

TEST_F(BodyTransformTest, TransformEntityPlacesTheBodyAndChangeBodyTransBakesIt) {
    BODY* box = tesk::testing::makeBox(1.0);
    ASSERT_TRUE(api_transform_entity(box, scale_transf(25.4)).ok());
    ASSERT_NE(box->transform(), nullptr);
    EXPECT_TRUE(near(box->vertices()[7]->position(), QOBposition(1, 1, 1))) << "the placement moves, not the points";
    ASSERT_TRUE(api_transform_entity(box, translate_transf(QOBvector(1, 0, 0))).ok());
    // A null transform bakes the placement into the points and drops it. Corner (1, 1, 1) is
    // scaled to 25.4 and then shifted by 1 in x, giving (26.4, 25.4, 25.4); with the shift first,
    // x would be 50.8.
    ASSERT_TRUE(api_change_body_trans(box, nullptr).ok());
    EXPECT_EQ(box->transform(), nullptr);
    EXPECT_TRUE(near(box->vertices()[7]->position(), QOBposition(26.4, 25.4, 25.4)));
    EXPECT_TRUE(near(box->vertices()[0]->position(), QOBposition(1, 0, 0)));

    TRANSFORM* doubling = new TRANSFORM(scale_transf(2.0));
    // With a new placement that doubles, the points are halved to make up for it: x = 1 becomes
    // 0.5, and 0.5 * 2 is 1 again.
    ASSERT_TRUE(api_change_body_trans(box, doubling).ok());
    EXPECT_TRUE(near(box->vertices()[0]->position(), QOBposition(0.5, 0, 0))) << "stays where it is in space";
    ASSERT_NE(box->transform(), nullptr);
    // Scaling by 0 has no inverse, so the points can't be converted. The call is refused and
    // leaves them as they were.
    TRANSFORM* singular = new TRANSFORM(scale_transf(0.0));
    EXPECT_EQ(api_change_body_trans(box, singular).error_number(), tesk::bad_argument);
    EXPECT_TRUE(near(box->vertices()[0]->position(), QOBposition(0.5, 0, 0)));
    // Passing a TRANSFORM to the call does not hand it over: the test loses both, the accepted one
    // as well as the refused one.
    doubling->lose();
    singular->lose();

    QOBCOLLECTION* collection = tesk::testing::makeCollection({});
    EXPECT_EQ(api_transform_entity(collection, scale_transf(2.0)).error_number(), tesk::bad_argument);
    EXPECT_EQ(api_transform_entity(nullptr, scale_transf(2.0)).error_number(), tesk::bad_argument);
    collection->lose();
    box->lose();
}

// Runs one block that succeeds, one that raises and one that returns a failure; each must close
// its block and report the matching code.
TEST_F(BodyTransformTest, ApiBlockTurnsKernelErrorsIntoItsOutcome) {
    struct Case {
        const char* name;
        int raise;  // 0 none, 1 kernel error, 2 returned failure
        err_mess_type code;
    };
    const Case cases[] = {{"ok", 0, 0}, {"raised", 1, tesk::not_found}, {"returned", 2, tesk::bad_argument}};
    for (const Case& c : cases) {
        bool after = false;
        outcome result = api_block([&]() -> outcome {
            EXPECT_EQ(tesk::testing::openBlocks(), 1);
            if (c.raise == 1) {
                // check_outcome throws for a failed outcome, so the next line is not reached and
                // after stays false.
                check_outcome(tesk::failure(tesk::not_found, "component"));
                after = true;
            }
            if (c.raise == 2) {
                return tesk::failure(tesk::bad_argument);
            }
            return outcome();
        });
        EXPECT_EQ(result.error_number(), c.code) << c.name;
        EXPECT_FALSE(after) << "the raise ends the block";
        EXPECT_EQ(tesk::testing::openBlocks(), 0) << c.name;
        if (c.code != 0) {
            ASSERT_NE(result.get_error_info(), nullptr);
        }
    }
    // A block body may also return nothing; the outcome then comes from what was raised, and its
    // message names the call that failed.
    outcome voidBody = api_block([] { check_outcome(api_transform_entity(nullptr, QOBtransf())); });
    EXPECT_EQ(voidBody.error_number(), tesk::bad_argument);
    EXPECT_NE(std::string(voidBody.get_error_info()->error_message()).find("api_transform_entity"), std::string::npos);
}

TEST_F(BodyTransformTest, ApiBlockLetsInterruptionsAndOtherExceptionsThrough) {
    // A type unrelated to the kernel's errors, so api_block has no outcome for it and must pass it
    // on, yet still close the block.
    struct Foreign {};
    EXPECT_THROW(api_block([] { throw Foreign(); }), Foreign);
    EXPECT_EQ(tesk::testing::openBlocks(), 0);
    // Makes the call fail with the interruption code. It leaves the block as an exception instead
    // of an outcome, so the caller can't mistake a stop for an ordinary failure.
    tesk::testing::failCall("api_get_faces", 1, 1, tesk::interrupted);
    BODY* body = tesk::testing::makeFaces(1);
    EXPECT_THROW(api_block([&] {
                     ENTITY_LIST faces;
                     check_outcome(api_get_faces(body, faces));
                 }),
                 tesk_interrupted);
    EXPECT_EQ(tesk::testing::openBlocks(), 0);
    // Nested blocks: the inner failure stays inside.
    outcome outer = api_block([&] {
        outcome inner = api_block([] { tesk::raise(tesk::not_found); });
        EXPECT_FALSE(inner.ok());
        // The inner block has closed after its failure and the outer one is still open, so the
        // count is back at 1.
        EXPECT_EQ(tesk::testing::openBlocks(), 1);
    });
    EXPECT_TRUE(outer.ok());
    body->lose();
    // This fixture has no TearDown that resets the hooks, so the test does it itself to keep its
    // injected failure from later tests.
    tesk::testing::reset();
}

}  // namespace
