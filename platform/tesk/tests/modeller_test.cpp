/*
 * Covers starting and stopping the modeller, its settings and its error reporting. Starts are
 * counted for each thread, and closing the last one drops that thread's file info and save
 * version. Failures are brought about through test hooks that count calls by name and refuse
 * chosen ones. Since hooks and open starts would carry over into the next test, the fixture clears
 * both.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tesk/modeller.h"
#include "tesk/test_hooks.h"

namespace {

class ModellerTest : public ::testing::Test {
protected:
    void SetUp() override { tesk::testing::reset(); }
    void TearDown() override {
        // A test may leave several nested starts open, so this closes them one by one. The loop
        // ends only if stops succeed, so a test that makes stops fail has to reset the hooks
        // before it returns.
        while (is_modeler_started()) {
            api_stop_modeller();
        }
        tesk::testing::reset();
    }
};

TEST_F(ModellerTest, StartsAndStopsPerThreadWithNesting) {
    EXPECT_FALSE(is_modeler_started());
    ASSERT_TRUE(api_start_modeller(0).ok());
    ASSERT_TRUE(api_start_modeller(0).ok());
    // Starts as true so that the check fails if the other thread never writes it. The thread is
    // joined in the same statement, so the value is settled when read.
    bool otherThreadSees = true;
    std::thread([&] { otherThreadSees = is_modeler_started(); }).join();
    EXPECT_FALSE(otherThreadSees) << "each thread has its own modeller";
    EXPECT_TRUE(api_stop_modeller().ok());
    EXPECT_TRUE(is_modeler_started()) << "one start is still open";
    EXPECT_TRUE(api_stop_modeller().ok());
    EXPECT_FALSE(is_modeler_started());

    outcome extra = api_stop_modeller();
    EXPECT_EQ(extra.error_number(), tesk::modeller_not_running);
    ASSERT_NE(extra.get_error_info(), nullptr);
    EXPECT_NE(std::string(extra.get_error_info()->error_message()).find("not running"), std::string::npos);
}

TEST_F(ModellerTest, StartFailsOnDemandAndStartsOnTheNextCall) {
    // Fails the second call counted from here: the first start succeeds and the second is refused.
    // One start is then open, so a single stop closes the modeller.
    tesk::testing::failCall("api_start_modeller", 2);
    EXPECT_TRUE(api_start_modeller(0).ok());
    outcome failed = api_start_modeller(0);
    EXPECT_EQ(failed.error_number(), tesk::injected_failure);
    ASSERT_TRUE(api_stop_modeller().ok());
    EXPECT_FALSE(is_modeler_started()) << "the failed start must not count";
    EXPECT_TRUE(api_start_modeller(0).ok());
    // Refused calls are counted as well: two starts that succeeded and one that failed make 3.
    EXPECT_EQ(tesk::testing::callCount("api_start_modeller"), 3u);
    EXPECT_EQ(tesk::testing::failedCount("api_start_modeller"), 1u);
}

TEST_F(ModellerTest, FailuresForARunOfCallsAndFromACallOn) {
    // The last argument is the length of the run: calls 1 and 2 fail, call 3 succeeds.
    tesk::testing::failCall("api_start_modeller", 1, 2);
    EXPECT_FALSE(api_start_modeller(0).ok());
    EXPECT_FALSE(api_start_modeller(0).ok());
    EXPECT_TRUE(api_start_modeller(0).ok());
    // Has no end of its own; stops go on failing until the hooks are reset.
    tesk::testing::failCallsFrom("api_stop_modeller", 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(api_stop_modeller().ok());
    }
    tesk::testing::reset();
    // The refused stops left the one successful start open, so this stop still has something to
    // close.
    EXPECT_TRUE(api_stop_modeller().ok());
}

TEST_F(ModellerTest, CallsNeedARunningModeller) {
    FileInfo info;
    // Setting something without a start gives modeller_not_started, while a surplus stop gives
    // modeller_not_running.
    EXPECT_EQ(api_set_file_info(3, info).error_number(), tesk::modeller_not_started);
    EXPECT_EQ(set_save_file_version(30, 0).error_number(), tesk::modeller_not_started);
    EXPECT_EQ(get_major_version(), tesk::kernel_major_version) << "the version needs no modeller";
}

TEST_F(ModellerTest, FileInfoTakesTheMaskedFieldsOnly) {
    ASSERT_TRUE(api_start_modeller(0).ok());
    FileInfo info;
    info.set_product_id("Transvoy for Morvisk");
    info.set_units(25.4);
    // Only the product id is in the mask, so the 25.4 also held in the info is ignored and the
    // units stay at 1.0.
    ASSERT_TRUE(api_set_file_info(FileInfo::product_id_field, info).ok());
    FileInfo got;
    ASSERT_TRUE(api_get_file_info(got).ok());
    EXPECT_STREQ(got.product_id(), "Transvoy for Morvisk");
    EXPECT_EQ(got.units(), 1.0);

    info.set_units(1.0);
    info.set_product_id("other");
    ASSERT_TRUE(api_set_file_info(3, info).ok());
    ASSERT_TRUE(api_get_file_info(got).ok());
    EXPECT_STREQ(got.product_id(), "other");

    struct Bad {
        unsigned long mask;
        double units;
    };
    // The first case has valid units but a mask bit that is not accepted; the other two have a
    // valid mask but units that are zero or negative.
    for (Bad bad : {Bad{4, 1.0}, Bad{FileInfo::units_field, 0.0}, Bad{FileInfo::units_field, -2.0}}) {
        FileInfo wrong;
        wrong.set_units(bad.units);
        EXPECT_EQ(api_set_file_info(bad.mask, wrong).error_number(), tesk::bad_argument) << bad.mask;
    }
    ASSERT_TRUE(api_get_file_info(got).ok());
    EXPECT_STREQ(got.product_id(), "other") << "a refused call changes nothing";
    EXPECT_EQ(got.units(), 1.0);
}

TEST_F(ModellerTest, StoppingTheLastStartForgetsTheThreadsSettings) {
    ASSERT_TRUE(api_start_modeller(0).ok());
    FileInfo info;
    info.set_product_id("x");
    ASSERT_TRUE(api_set_file_info(FileInfo::product_id_field, info).ok());
    ASSERT_TRUE(set_save_file_version(25, 0).ok());
    ASSERT_TRUE(api_stop_modeller().ok());
    // The stop above closed the only start, so this one begins with default settings rather than
    // version 25 and the old product id.
    ASSERT_TRUE(api_start_modeller(0).ok());
    FileInfo got;
    ASSERT_TRUE(api_get_file_info(got).ok());
    EXPECT_STREQ(got.product_id(), "");
    EXPECT_EQ(get_save_file_major_version(), get_major_version());
}

TEST_F(ModellerTest, SaveVersionRange) {
    ASSERT_TRUE(api_start_modeller(0).ok());
    EXPECT_EQ(get_save_file_major_version(), get_major_version());
    struct Case {
        int major;
        int minor;
        bool accepted;
    };
    // Both ends of the version range are accepted and one step beyond either is refused. The minor
    // version must be 0, so 31.1 is refused although 31.0 is accepted.
    const Case cases[] = {
        {tesk::oldest_save_version, 0, true},       {31, 0, true},
        {tesk::kernel_major_version, 0, true},      {tesk::oldest_save_version - 1, 0, false},
        {tesk::kernel_major_version + 1, 0, false}, {31, 1, false},
    };
    for (const Case& c : cases) {
        // Gives each case a known starting value, so that a refused one can be seen to leave 30.0
        // in place.
        ASSERT_TRUE(set_save_file_version(30, 0).ok());
        outcome result = set_save_file_version(c.major, c.minor);
        EXPECT_EQ(result.ok(), c.accepted) << c.major << "." << c.minor;
        EXPECT_EQ(get_save_file_major_version(), c.accepted ? c.major : 30) << c.major;
        EXPECT_EQ(get_save_file_minor_version(), 0);
    }
    int otherThread = 0;
    std::thread([&] { otherThread = get_save_file_major_version(); }).join();
    EXPECT_EQ(otherThread, get_major_version()) << "the save version is the thread's own";
}

TEST(OutcomeTest, CheckOutcomeRaisesTheOutcomesError) {
    EXPECT_NO_THROW(check_outcome(outcome()));
    try {
        check_outcome(tesk::failure(tesk::file_corrupt, "record 3"));
        FAIL() << "no exception";
    } catch (const tesk_interrupted&) {
        FAIL() << "not an interruption";
    } catch (const tesk_exception& error) {
        EXPECT_EQ(error.error_number(), tesk::file_corrupt);
        // The text joins the general message for the error number and the detail passed to
        // failure(), with a colon between them.
        EXPECT_STREQ(error.what(), "kernel file is corrupt: record 3");
    }
    EXPECT_THROW(check_outcome(outcome(tesk::interrupted)), tesk_interrupted);
    try {
        check_outcome(outcome(tesk::not_found));
    } catch (const tesk_exception& error) {
        EXPECT_STREQ(error.info().error_message(), "not found") << "a bare number still gets its text";
    }
}

}  // namespace
