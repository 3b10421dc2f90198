/*
 * Tests the system init guard against the kernel's modeller, and how engine texts treat NUL
 * characters and a null pointer. The fixture resets the test hooks around a test, so counts and
 * planned failures start afresh. A test that needs a working guard starts the modeller itself
 * first.
 */
#include <gtest/gtest.h>

#include "ostrel/quarn/system_init.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"
#include "tesk/modeller.h"

namespace {

class SystemInitGuard : public ::testing::Test {
protected:
    void SetUp() override { ostrel::testing::reset(); }
    // Stops the modeller until none reports as started, also when a test ended early, and then
    // resets the hooks.
    void TearDown() override {
        while (is_modeler_started()) api_stop_modeller();
        ostrel::testing::reset();
    }
};

TEST_F(SystemInitGuard, NeedsTheModellerOnTheConstructingThread) {
    try {
        QOBOstTeskSystemInitGuard guard;
        FAIL() << "the engine started without a modeller";
    } catch (const QOBOstTeskError& error) {
        EXPECT_EQ(error.GetErrorId(), ostrel::kSystemInitFailedId);
        EXPECT_STREQ(error.GetDiagnostic().ToWChar(), L"the kernel's modeller is not running");
    }
    EXPECT_FALSE(QOBOstTeskSystemInitGuard::IsInitialized());
    ASSERT_TRUE(api_start_modeller(0).ok());
    {
        QOBOstTeskSystemInitGuard guard;
        EXPECT_TRUE(QOBOstTeskSystemInitGuard::IsInitialized());
        EXPECT_EQ(ostrel::testing::liveSystemInitGuards(), 1u);
    }
    EXPECT_EQ(ostrel::testing::liveSystemInitGuards(), 0u);
}

TEST_F(SystemInitGuard, FailsTheNthConstructionOnDemand) {
    ASSERT_TRUE(api_start_modeller(0).ok());
    ostrel::testing::failCall("QOBOstTeskSystemInitGuard", 2);
    { QOBOstTeskSystemInitGuard first; }
    EXPECT_THROW(QOBOstTeskSystemInitGuard second, QOBOstTeskError);
    { QOBOstTeskSystemInitGuard third; }
    // The failed second construction counts as a call too, which makes 3, but it leaves no live
    // guard.
    EXPECT_EQ(ostrel::testing::callCount("QOBOstTeskSystemInitGuard"), 3u);
    EXPECT_EQ(ostrel::testing::liveSystemInitGuards(), 0u);
}

TEST(EngineText, ToWCharStopsAtTheFirstNul) {
    QOBOstWString text(std::wstring(L"ab\0cd", 5));
    // Length() counts the NUL and what follows it, 5 units in all, while a reader of ToWChar()
    // sees 2.
    EXPECT_EQ(text.Length(), 5u);
    EXPECT_STREQ(text.ToWChar(), L"ab");
    EXPECT_STREQ(QOBOstWString(static_cast<const wchar_t*>(nullptr)).ToWChar(), L"");
}

}  // namespace
