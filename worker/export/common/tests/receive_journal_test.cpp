// The receive journal's lines that mark the receive loop's start and end for a parent,
// written through the loop in the in-process application.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame/testing/test_folder.h"
#include "core/spine/testing/in_process_parent.h"
#include "export/common/receive_journal.h"
#include "export/common/receive_loop.h"
#include "zqk_api/exc/control.h"

namespace zqk::exp {
namespace {

// Runs the real receive loop in this process with the journal setting pointing at a test file. The
// variable belongs to the whole process, so TearDown removes it again and other tests do not write
// a journal.
class ReceiveJournal : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = mp::testing::testFolder("zqk-receive-journal") / "receive.jsonl";
        ::setenv(kReceiveJournalVariable, m_file.c_str(), 1);
    }
    void TearDown() override { ::unsetenv(kReceiveJournalVariable); }

    // Reads the file anew at each call, so lines appended since the last call are seen.
    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        std::istringstream in(mp::testing::readFile(m_file));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Neither callback does anything, so only a stage-finished object ends the loop. One must be
    // sent before this is called, or it waits without end.
    static void receive() {
        receiveUntilStageFinished([] {}, [](const auto&) {});
    }

    zqk::testing::InProcessTask task;
    std::filesystem::path m_file;
};

TEST_F(ReceiveJournal, EachLoopAppendsTheMomentsItBeganAndEnded) {
    for (int run = 0; run < 2; ++run) {
        task.parent.send(std::make_shared<ExcStageFinished>(run));
        const auto before = std::chrono::steady_clock::now();
        receive();
        const auto after = std::chrono::steady_clock::now();
        const std::vector<std::string> written = lines();
        // The file grows by two lines per run, to 2 and then 4, which shows that the second loop
        // appended. The assertion is fatal because the indexing below relies on the count.
        ASSERT_EQ(written.size(), static_cast<std::size_t>(2 * run + 2));
        const auto started = receiveLoopMarkOf(written[written.size() - 2], ReceiveLoopMark::start);
        const auto ended = receiveLoopMarkOf(written.back(), ReceiveLoopMark::end);
        ASSERT_TRUE(started) << written[written.size() - 2];
        ASSERT_TRUE(ended) << written.back();
        // Equality is allowed throughout, since neighbouring readings of the clock may be the
        // same.
        EXPECT_LE(before, *started);
        EXPECT_LE(*started, *ended);
        EXPECT_LE(*ended, after);
        // On the second run the file also holds the first loop's moments, which must give way to
        // the later ones.
        const auto last = lastReceiveLoop(m_file);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->started, *started);
        EXPECT_EQ(last->ended, *ended);
    }
}

// A file that tells of no whole loop gives none: missing, a start alone, an end before its
// start; other lines are passed over.
TEST_F(ReceiveJournal, AFileWithoutAWholeLoopTellsOfNone) {
    EXPECT_FALSE(lastReceiveLoop(m_file));
    // Opening without append mode empties the file, so each call replaces the earlier content.
    const auto write = [this](const std::string& text) { std::ofstream(m_file) << text; };
    write(R"({"kind":"receiveLoopStart","steadyNanoseconds":5})"
          "\n");
    EXPECT_FALSE(lastReceiveLoop(m_file));
    // Both marks are present, but the end at 7 lies before the start at 9.
    write(R"({"kind":"receiveLoopStart","steadyNanoseconds":9})"
          "\n"
          R"({"kind":"receiveLoopEnd","steadyNanoseconds":7})"
          "\n");
    EXPECT_FALSE(lastReceiveLoop(m_file));
    // An unrelated line between the two marks must not disturb the pair 3 and 7.
    write(R"({"kind":"receiveLoopStart","steadyNanoseconds":3})"
          "\n{\"kind\":\"call\"}\n"
          R"({"kind":"receiveLoopEnd","steadyNanoseconds":7})"
          "\n");
    const auto last = lastReceiveLoop(m_file);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->started.time_since_epoch(), std::chrono::nanoseconds(3));
    EXPECT_EQ(last->ended.time_since_epoch(), std::chrono::nanoseconds(7));
}

TEST_F(ReceiveJournal, WithoutTheSettingNothingIsWritten) {
    ::unsetenv(kReceiveJournalVariable);
    task.parent.send(std::make_shared<ExcStageFinished>(1));
    receive();
    // Opening the stream for append would create the file even without a line, so its absence
    // shows that the journal returned before that.
    EXPECT_FALSE(std::filesystem::exists(m_file));
}

TEST(ReceiveJournalLine, OtherLinesHaveNoMoment) {
    // After the empty line and the one of another kind come an end line without digits, one
    // without its closing brace, and a whole line that carries the other mark.
    for (const char* line : {"", "{\"kind\":\"call\"}", R"({"kind":"receiveLoopEnd","steadyNanoseconds":})",
                             R"({"kind":"receiveLoopEnd","steadyNanoseconds":12)",
                             R"({"kind":"receiveLoopStart","steadyNanoseconds":12})"})
        EXPECT_FALSE(receiveLoopMarkOf(line, ReceiveLoopMark::end)) << line;
    EXPECT_EQ(receiveLoopMarkOf(R"({"kind":"receiveLoopEnd","steadyNanoseconds":12})", ReceiveLoopMark::end)
                  ->time_since_epoch(),
              std::chrono::nanoseconds(12));
    // The same whole line gives a moment for its own mark only.
    EXPECT_FALSE(receiveLoopMarkOf(R"({"kind":"receiveLoopEnd","steadyNanoseconds":12})", ReceiveLoopMark::start));
    EXPECT_EQ(receiveLoopMarkOf(R"({"kind":"receiveLoopStart","steadyNanoseconds":7})", ReceiveLoopMark::start)
                  ->time_since_epoch(),
              std::chrono::nanoseconds(7));
}

}  // namespace
}  // namespace zqk::exp
