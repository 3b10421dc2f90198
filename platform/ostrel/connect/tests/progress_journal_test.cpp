// Progress on the converting thread, abort and delay, and the journal's line per conversion.
#include "connect_test_support.h"

#include <rapidjson/document.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace connect_test {
namespace {

// What the callback saw; the callback is a plain function, so its record is the test's.
struct Seen {
    // The callback holds this while it appends. The tests read and clear the lists without it,
    // which works because they do so before a conversion starts or after it has returned and its
    // thread is joined.
    std::mutex lock;
    std::vector<double> fractions;
    std::vector<std::thread::id> threads;
    // No conversion here reports a negative fraction, so -1 means that the callback does not
    // abort.
    double abortAt = -1;
};
// The record is one static object for the whole process, so it outlives each test and has to be
// reset in SetUp.
Seen& seen() {
    static Seen record;
    return record;
}

void recordingCallback(double fraction, bool& abort) {
    Seen& record = seen();
    const std::lock_guard guard(record.lock);
    record.fractions.push_back(fraction);
    record.threads.push_back(std::this_thread::get_id());
    // The comparison is exact, so abortAt must be one of the scripted fractions. With {0.1, 0.6,
    // 1.0}, a value of 0.3 would abort nothing.
    if (fraction == record.abortAt) abort = true;
}

class Progress : public ConnectFolder {
protected:
    // Without this reset a test would find the fractions of the test before it, or would still
    // abort at its value.
    void SetUp() override {
        ConnectFolder::SetUp();
        Seen& record = seen();
        record.fractions.clear();
        record.threads.clear();
        record.abortAt = -1;
    }

    // The script is stored in the model file, so the fractions and the delay apply to whichever
    // conversion reads that file, and the test need not pass them to the converter.
    fs::path writeWithProgress(std::vector<double> fractions, std::uint32_t delayMs) {
        om::Model model = sampleModel();
        model.script.emplace();
        om::ScriptCall call;
        call.call = "QOBIConverter::Convert";
        call.progress = std::move(fractions);
        call.delayMs = delayMs;
        model.script->calls = {call};
        return writeModel("top.kvt", model);
    }

    // The target comes from the caller, so that a test can still ask it for entities once the
    // converter and the source document are gone.
    QOBIResult convertWithCallback(const fs::path& file, QOBITeskDocument& target) {
        QOBIDocument source(wide(file).c_str());
        QOBIConverter converter;
        converter.SetOptions(optionsOf("BRep"));
        converter.SetProgressCallback(recordingCallback);
        return converter.Convert(source, target);
    }
};

TEST_F(Progress, FractionsArriveInOrderOnTheConvertingThread) {
    const fs::path scripted = writeWithProgress({0.25, 0.75, 1.0}, 0);
    const fs::path plain = writeModel("plain.kvt", sampleModel());
    // Both variables are written by the worker and read here only after join, so they need no
    // lock.
    std::thread::id converting;
    QOBIResult result;
    std::thread worker([&] {
        // The worker opens its own modeller scope before it uses the kernel, and the scope is
        // declared first so that the target document is destroyed before it ends.
        tesk::testing::ModellerScope modeller;
        converting = std::this_thread::get_id();
        QOBITeskDocument target;
        result = convertWithCallback(scripted, target);
    });
    worker.join();
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(seen().fractions, (std::vector<double>{0.25, 0.75, 1.0}));
    // Three fractions give three recorded ids, and all must be the worker's; a callback made from
    // a helper thread would differ.
    EXPECT_EQ(seen().threads, std::vector<std::thread::id>(3, converting));

    // The record still holds the worker's three fractions, which would otherwise come before those
    // of the second conversion.
    seen().fractions.clear();
    QOBITeskDocument target;
    EXPECT_TRUE(convertWithCallback(plain, target).IsSuccess());
    EXPECT_EQ(seen().fractions, (std::vector<double>{0.0, 0.5, 1.0}));  // without a script
}

TEST_F(Progress, AnAbortEndsTheConversionWithAFailureAndLeavesNothing) {
    const fs::path file = writeWithProgress({0.1, 0.6, 1.0}, 0);
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    // The first round aborts at the first step, the second once a step has already passed. The
    // fractions of both rounds pile up in the record, which does not matter because this test does
    // not read them.
    for (double abortAt : {0.1, 0.6}) {
        SCOPED_TRACE(abortAt);
        seen().abortAt = abortAt;
        QOBITeskDocument target;
        const QOBIResult result = convertWithCallback(file, target);
        ASSERT_TRUE(result.IsDeterminedFailure());
        EXPECT_NE(std::string(result.GetMessage()).find("conversion aborted"), std::string::npos);
        HandedEntities handed;
        target.GetEntities(handed.list);
        // After an abort the target still hands out a list, but an empty one.
        EXPECT_EQ(handed.list->count(), 0);
        // The target document is still alive here, so the count also shows that the document
        // itself holds no leftover entities.
        EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesBefore);
    }
}

TEST_F(Progress, ADelayHoldsTheConversionAtItsFirstStepAskingAgain) {
    const fs::path file = writeWithProgress({0.2, 1.0}, 50);
    QOBITeskDocument target;
    ASSERT_TRUE(convertWithCallback(file, target).IsSuccess());
    // 50 ms in slices of 10, the callback asked after each: the step is repeated before the next.
    std::vector<double> expected(6, 0.2);
    // One call as the step begins and one after each of the five slices make six times 0.2. The
    // second step is not delayed, so 1.0 comes once.
    expected.push_back(1.0);
    EXPECT_EQ(seen().fractions, expected);
}

// The E-BOM part tasks open each part's kernel file; a held OpenFile lets a test interrupt
// the importer exactly there.
TEST_F(Progress, AHeldOpenFileLetsATestActWhileThatCallIsUnderWay) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    // Only the second of the three calls is held. The hold must last longer than this thread needs
    // to see the count reach 2 and set the flag, or the second entry could read false.
    ostrel::testing::delayCall("OpenFile", 2, 400);
    std::atomic<bool> interrupted{false};
    std::vector<bool> interruptedAfter;
    std::vector<bool> opened;
    std::thread worker([&] {
        for (int call = 0; call < 3; ++call) {
            std::FILE* handle = OpenFile(wide(file).c_str(), true);
            opened.push_back(handle != nullptr);
            CloseFile(handle);
            // The flag is read after the call has returned. The first entry is certain to be
            // false, since the flag is set only once a second call has begun, and by then the
            // first round is over.
            interruptedAfter.push_back(interrupted.load());
        }
    });
    while (ostrel::testing::callCount("OpenFile") < 2) std::this_thread::yield();
    interrupted = true;  // while the second call is held
    worker.join();
    EXPECT_EQ(interruptedAfter, (std::vector<bool>{false, true, true}));
    // A held call is slow but does not fail, so all three still give a handle.
    EXPECT_EQ(opened, (std::vector<bool>{true, true, true}));
}

class Journal : public Progress {
protected:
    void SetUp() override {
        Progress::SetUp();
        // The path needs m_folder, so the base SetUp has to run first.
        m_journal = m_folder / "journal.jsonl";
        ::setenv("OSTREL_JOURNAL", m_journal.c_str(), 1);
    }
    // The environment belongs to the whole process, so the variable is removed before the base
    // class tears down; otherwise later tests would go on naming this test's journal.
    void TearDown() override {
        ::unsetenv("OSTREL_JOURNAL");
        Progress::TearDown();
    }

    // Lines of another kind are skipped, and a line that does not parse fails the test without
    // ending the loop. If the journal does not exist the result is empty, so callers check the
    // size before they use an index.
    std::vector<rapidjson::Document> convertLines() const {
        std::ifstream in(m_journal);
        std::vector<rapidjson::Document> lines;
        for (std::string line; std::getline(in, line);) {
            rapidjson::Document parsed;
            parsed.Parse(line.c_str());
            EXPECT_FALSE(parsed.HasParseError()) << line;
            if (!parsed.HasParseError() && std::string(parsed["kind"].GetString()) == "convert") {
                // A rapidjson document cannot be copied, only moved.
                lines.push_back(std::move(parsed));
            }
        }
        return lines;
    }

    fs::path m_journal;
};

TEST_F(Journal, OneLinePerConversionWithEveryOptionInOrderTheProgressAndTheResult) {
    const fs::path file = writeWithProgress({0.0, 1.0}, 0);
    QOBIOptions options = optionsOf("BRep");
    options.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    options.Add(QOBIOptionName("AssemblySearchPath"), QOBIValue(L"/a;/b"));
    options.Add(QOBIOptionName("Tolerance"), QOBIValue(0.5));
    // The explicit std::int32_t selects the integer value, which the journal must then record with
    // the kind "int".
    options.Add(QOBIOptionName("Level"), QOBIValue(std::int32_t{3}));
    options.Add(QOBIOptionName("Flatten"), QOBIValue(true));  // the later entry counts
    QOBIDocument source(wide(file).c_str());
    QOBITeskDocument target;
    QOBIConverter converter;
    converter.SetOptions(options);
    converter.SetProgressCallback(recordingCallback);
    ASSERT_TRUE(converter.Convert(source, target).IsSuccess());
    HandedEntities handed;
    target.GetEntities(handed.list);
    int bodies = 0;
    for (ENTITY* entity : *handed.list) bodies += is_BODY(entity) ? 1 : 0;
    // The conversion follows the second "Flatten", which is true, although the first said false.
    EXPECT_EQ(bodies, 7);  // flattened

    const std::vector<rapidjson::Document> lines = convertLines();
    ASSERT_EQ(lines.size(), 1u);
    const rapidjson::Document& line = lines[0];
    EXPECT_STREQ(line["source"]["kind"].GetString(), "file");
    EXPECT_EQ(std::string(line["source"]["path"].GetString()), file.string());
    EXPECT_STREQ(line["target"]["kind"].GetString(), "tesk");
    struct Expected {
        const char* name;
        const char* kind;
    };
    // The kind follows the type each QOBIValue was made from, so narrow text gives "text" and wide
    // text "wideText". "Representation" comes first because optionsOf adds it before the others,
    // and both entries of "Flatten" are kept, not just the one that counts.
    const Expected expected[] = {{"Representation", "text"}, {"Flatten", "flag"}, {"AssemblySearchPath", "wideText"},
                                 {"Tolerance", "double"},    {"Level", "int"},    {"Flatten", "flag"}};
    const auto& written = line["options"].GetArray();
    ASSERT_EQ(written.Size(), std::size(expected));
    for (rapidjson::SizeType i = 0; i < written.Size(); ++i) {
        EXPECT_STREQ(written[i]["name"].GetString(), expected[i].name);
        EXPECT_STREQ(written[i]["kind"].GetString(), expected[i].kind);
    }
    EXPECT_STREQ(written[0]["value"].GetString(), "BRep");
    EXPECT_FALSE(written[1]["value"].GetBool());
    EXPECT_STREQ(written[2]["value"].GetString(), "/a;/b");
    EXPECT_EQ(written[3]["value"].GetDouble(), 0.5);
    EXPECT_EQ(written[4]["value"].GetInt(), 3);
    EXPECT_TRUE(written[5]["value"].GetBool());
    EXPECT_TRUE(line["callback"].GetBool());
    EXPECT_EQ(line["fractions"].Size(), 2u);
    EXPECT_FALSE(line["aborted"].GetBool());
    EXPECT_TRUE(line["mainThread"].GetBool());
    // The test converts on the thread it runs on, so the journal calls it "main"; the next test
    // covers a worker.
    EXPECT_STREQ(line["thread"].GetString(), "main");
    EXPECT_EQ(line["result"]["code"].GetUint(), 0u);
}

// The callback aborts at 0.5, so the journal lists 0.0 and 0.5, two fractions, and the scripted
// 1.0 is never reached.
TEST_F(Journal, AnAbortedConversionOnAnotherThreadSaysSo) {
    const fs::path file = writeWithProgress({0.0, 0.5, 1.0}, 0);
    seen().abortAt = 0.5;
    std::thread worker([&] {
        tesk::testing::ModellerScope modeller;
        QOBITeskDocument target;
        // The result is dropped on purpose: the failure is read back from the journal line.
        convertWithCallback(file, target);
    });
    worker.join();
    const std::vector<rapidjson::Document> lines = convertLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["aborted"].GetBool());
    EXPECT_FALSE(lines[0]["mainThread"].GetBool());
    EXPECT_EQ(lines[0]["fractions"].Size(), 2u);
    EXPECT_NE(lines[0]["result"]["code"].GetUint(), 0u);
    EXPECT_NE(std::string(lines[0]["result"]["message"].GetString()).find("conversion aborted"), std::string::npos);
}

}  // namespace
}  // namespace connect_test
