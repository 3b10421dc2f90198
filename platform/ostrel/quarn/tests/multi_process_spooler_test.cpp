/*
 * Drives the multi-process spooler over structures imported from generated models and checks which
 * references it hands out, in which order, and what becomes of its background thread. Each test
 * builds a batch from a structure and a policy, adds types to it, makes the spooler from that
 * batch and calls InitiateConversion before it waits. A wait answers 2 with a filled token, 1
 * while the next reference is not ready, and 0 when nothing is left or the spooler never started.
 * The fixture collects these answers until the first 0, and two tests also read the journal the
 * calls leave behind.
 */
#include "journal_support.h"
#include "ostrel/quarn/all.h"
#include "ostrel/quarn/multi_process_spooler_ex.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace quarn_test;
using Token = QOBOstMultiProcessBatchDefinition::Token_t;

// Long enough that a reference the thread prepares is always ready within it.
constexpr int kPatientWait = 5000;

// Linux lists one entry per thread of the process under /proc/self/task, so the number of entries
// is the number of threads. The static lambda runs on the first call only.
std::size_t threadsOfThisProcess() {
    // A sanitizer's helper thread starts with the process's first thread: start one before counting.
    static const bool helpersStarted = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)helpersStarted;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// A joined thread may stay listed for a moment while the kernel reaps it; a thread left
// running stays listed for good.
bool threadsSettleAt(std::size_t count) {
    // Tries 500 times with 10 ms between them, so it gives up after about five seconds. Fewer
    // threads than asked for also count as settled, since another thread may have ended in the
    // meantime.
    for (int step = 0; step < 500; ++step) {
        if (threadsOfThisProcess() <= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class Spooler : public Journal {
protected:
    // The document is local to this function, while the returned structure is used long after it
    // is gone.
    QOBOstInputProductStructure import(const std::string& name, const ostrel::model::Model& model) {
        QOBOstDocument document(wide(writeModel(name, model)));
        QOBOstInputProductStructure structure;
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
        return structure;
    }
    static ostrel::model::Model generated(std::size_t parts, std::size_t depth) {
        ostrel::model::GeneratorOptions options;
        options.parts = parts;
        options.depth = depth;
        return ostrel::model::generateSet(options).front().model;
    }
    // Lists the ids by index, which is the order the spooler is expected to follow.
    static std::vector<std::uint32_t> uniqueIds(const QOBOstInputProductStructure& structure) {
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i)
            ids.push_back(structure.GetUniqueReference(i).GetUniqueID());
        return ids;
    }
    // Every answer of the waits until the spooler answers 0, and the references handed out.
    struct Run {
        // Holds one entry for every wait, including the final 0. The two lists below grow only
        // when a reference is handed out, so their entries at one index belong together.
        std::vector<int> answers;
        std::vector<std::uint32_t> references;
        std::vector<int> representations;
    };
    // Ends only on the answer 0, so a spooler that never gives it would keep the test running. On
    // 1 it simply waits again, and with waitMs 0 that becomes plain polling; any other answer is
    // taken as a reference. The token is new in each round, so no value carries over from the one
    // before.
    static Run waitForAll(QOBOstMultiProcessSpoolerEx& spooler, int waitMs) {
        Run run;
        for (;;) {
            Token token;
            const int answer = spooler.WaitForNextAvailableReference(token, waitMs);
            run.answers.push_back(answer);
            if (answer == 0) return run;
            if (answer == 1) continue;
            run.references.push_back(token.GetRefID());
            run.representations.push_back(token.GetImportedRepresentation());
        }
    }
    std::vector<std::string> spoolerCalls() const {
        std::vector<std::string> calls;
        for (const rapidjson::Document& line : journalLines(m_journal)) {
            const std::string call = field(line, "call");
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. The prefix is 29 characters long, so substr(29) leaves the bare method
            // name, and a line that carries a reference gets its id appended after a space.
            if (call.rfind("QOBOstMultiProcessSpoolerEx::", 0) == 0)
                calls.push_back(call.substr(29) + (line.HasMember("reference")
                                                       ? " " + std::to_string(line["reference"].GetUint())
                                                       : std::string()));
        }
        return calls;
    }
};

struct TypesCase {
    std::vector<int> added;
    int representation;
};

TEST_F(Spooler, HandsOutTheUniqueReferencesInOrderWithTheAddedTypesThenZero) {
    const QOBOstInputProductStructure structure = import("assembly.vlkproduct", generated(6, 3));
    const std::vector<std::uint32_t> order = uniqueIds(structure);
    ASSERT_GT(order.size(), 3u);  // more than the thread prepares ahead
    // The types combine as bits and not as a sum: 2, 2 and 1 give 3, not 5, because a repeated
    // type changes nothing. The 7 is refused by AddType, so {7, 2} leaves 2.
    const TypesCase cases[] = {{{1}, 1}, {{2}, 2}, {{1, 2}, 3}, {{2, 2, 1}, 3}, {{7, 2}, 2}};
    for (const TypesCase& types : cases) {
        SCOPED_TRACE(types.representation);
        // Every case gets a batch and a spooler of its own, because a finished spooler only
        // answers 0; the structure is shared by all of them.
        QOBOstMultiProcessBatchDefinition batch(structure, QOBOstPolicy());
        for (const int type : types.added) EXPECT_EQ(batch.AddType(type), type == 1 || type == 2);
        QOBOstMultiProcessSpoolerEx spooler(batch);
        ASSERT_TRUE(spooler.InitiateConversion());
        const Run run = waitForAll(spooler, kPatientWait);
        EXPECT_EQ(run.references, order);
        EXPECT_EQ(run.representations, std::vector<int>(order.size(), types.representation));
        Token token;
        EXPECT_EQ(spooler.WaitForNextAvailableReference(token, kPatientWait), 0);  // and stays done
    }
}

TEST_F(Spooler, TheScriptHoldsAReferenceBackForItsNotReadyAnswersAndEachCallIsJournaled) {
    ostrel::model::Model model = generated(1, 1);
    // The script needs the id of the part before the file is written, so the model is imported
    // once without a script just to learn it.
    const std::uint32_t part = uniqueIds(import("probe.vlkproduct", model)).at(0);
    model.script.emplace();
    // Holds the part back for five waits, each of which answers 1 however long it was allowed to
    // take.
    model.script->spooler.waits.push_back({part, 5});
    const QOBOstInputProductStructure structure = import("held.vlkproduct", model);
    // Clears the journal after both imports, so the lines compared below come from the batch and
    // the spooler.
    fs::remove(m_journal);

    QOBOstMultiProcessBatchDefinition batch(structure, QOBOstPolicy());
    batch.AddType(2);
    QOBOstMultiProcessSpoolerEx spooler(batch);
    ASSERT_TRUE(spooler.InitiateConversion());
    const Run run = waitForAll(spooler, kPatientWait);
    // Seven waits in all: five held back, one that hands out the part, and the closing 0. In the
    // journal only the sixth of them carries the reference id.
    EXPECT_EQ(run.answers, (std::vector<int>{1, 1, 1, 1, 1, 2, 0}));
    EXPECT_EQ(run.references, std::vector<std::uint32_t>{part});

    const std::string wait = "WaitForNextAvailableReference";
    EXPECT_EQ(spoolerCalls(), (std::vector<std::string>{"InitiateConversion", wait, wait, wait, wait, wait,
                                                        wait + " " + std::to_string(part), wait}));
}

TEST_F(Spooler, WithoutWaitingNoReferenceIsSkippedOrRepeated) {
    const QOBOstInputProductStructure structure = import("assembly.vlkproduct", generated(3, 2));
    QOBOstMultiProcessBatchDefinition batch(structure, QOBOstPolicy());
    batch.AddType(1);
    QOBOstMultiProcessSpoolerEx spooler(batch);
    ASSERT_TRUE(spooler.InitiateConversion());
    // Without any wait a reference counts only once the thread has it ready: the answers are
    // 1 until then, and never skip or repeat a reference.
    const Run run = waitForAll(spooler, 0);
    // The answers themselves are not compared, since the number of 1s depends on how fast the
    // thread is.
    EXPECT_EQ(run.references, uniqueIds(structure));
}

struct CannotStartCase {
    const char* name;
    bool canStart;
    std::vector<int> added;
};

TEST_F(Spooler, ASpoolerThatCannotStartAnswersFalseAndStartsNoThread) {
    // Each case has one single reason not to start: the first adds valid types, the second leaves
    // the script willing.
    const CannotStartCase cases[] = {
        {"the script keeps it from starting", false, {1, 2}},
        {"no type added", true, {}},
    };
    for (const CannotStartCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        ostrel::model::Model model = generated(3, 2);
        model.script.emplace();
        model.script->spooler.canStart = entry.canStart;
        const QOBOstInputProductStructure structure = import("assembly.vlkproduct", model);
        QOBOstMultiProcessBatchDefinition batch(structure, QOBOstPolicy());
        for (const int type : entry.added) batch.AddType(type);
        // Counted before the spooler is constructed, so a thread started by the constructor would
        // show as well as one started by InitiateConversion.
        const std::size_t threadsBefore = threadsOfThisProcess();
        QOBOstMultiProcessSpoolerEx spooler(batch);
        EXPECT_FALSE(spooler.InitiateConversion());
        EXPECT_FALSE(spooler.InitiateConversion());  // a second try does not start it either
        EXPECT_LE(threadsOfThisProcess(), threadsBefore);
        Token token;
        // The answer is 0 and not 1, so a caller that loops until 0 ends at once and does not poll
        // for good.
        EXPECT_EQ(spooler.WaitForNextAvailableReference(token, kPatientWait), 0);
    }
}

TEST_F(Spooler, DestroyedMidRunItStopsAndJoinsItsThread) {
    // With 40 parts plenty of references are left after the single one taken below, so the thread
    // cannot have finished its work when the spooler goes.
    const QOBOstInputProductStructure structure = import("assembly.vlkproduct", generated(40, 3));
    const std::size_t threadsBefore = threadsOfThisProcess();
    {
        QOBOstMultiProcessBatchDefinition batch(structure, QOBOstPolicy());
        batch.AddType(2);
        QOBOstMultiProcessSpoolerEx spooler(batch);
        ASSERT_TRUE(spooler.InitiateConversion());
        EXPECT_GT(threadsOfThisProcess(), threadsBefore);
        Token token;
        ASSERT_EQ(spooler.WaitForNextAvailableReference(token, kPatientWait), 2);
        EXPECT_EQ(token.GetRefID(), structure.GetUniqueReference(0).GetUniqueID());
    }  // the thread waits for room ahead: the destructor must wake it
    EXPECT_TRUE(threadsSettleAt(threadsBefore));
}

TEST_F(Spooler, AStructureWithoutReferencesAnswersZeroAtOnce) {
    ostrel::model::Model model = generated(1, 1);
    // Without roots the structure has no unique references; the ASSERT below makes sure of this
    // before the spooler is tried.
    model.structure.roots.clear();
    const QOBOstInputProductStructure structure = import("empty.vlkproduct", model);
    ASSERT_EQ(structure.GetUniqueReferencesCount(), 0u);
    QOBOstMultiProcessBatchDefinition batch(structure, QOBOstPolicy());
    batch.AddType(1);
    QOBOstMultiProcessSpoolerEx spooler(batch);
    // An empty structure is not a reason to refuse the start: the conversion begins, and the first
    // wait reports the end.
    ASSERT_TRUE(spooler.InitiateConversion());
    Token token;
    EXPECT_EQ(spooler.WaitForNextAvailableReference(token, kPatientWait), 0);
}

TEST_F(Spooler, AStructureNeverImportedOrAPlannedFailureRaisesTheEngineError) {
    // The braces are needed: with parentheses this line would declare a function and not an
    // object. The type added next leaves the missing structure as the only reason to fail.
    QOBOstMultiProcessBatchDefinition never{QOBOstInputProductStructure(), QOBOstPolicy()};
    never.AddType(2);
    QOBOstMultiProcessSpoolerEx idle(never);
    EXPECT_EQ(raisedBy([&] { idle.InitiateConversion(); }).GetErrorId(), ostrel::kInvalidRequestId);

    const QOBOstInputProductStructure structure = import("assembly.vlkproduct", generated(2, 2));
    QOBOstMultiProcessBatchDefinition batch(structure, QOBOstPolicy());
    batch.AddType(2);
    QOBOstMultiProcessSpoolerEx spooler(batch);
    // Planned only after the first spooler has raised its error, so the injected failure meets the
    // second one, whose structure and types are in order.
    ostrel::testing::failCall("QOBOstMultiProcessSpoolerEx::InitiateConversion");
    EXPECT_EQ(raisedBy([&] { spooler.InitiateConversion(); }).GetErrorId(), ostrel::kInjectedFailureId);
    const std::vector<rapidjson::Document> lines = journalLines(m_journal);
    ASSERT_FALSE(lines.empty());
    // A call that raises is journaled too, and as the last call made it is the last line.
    EXPECT_EQ(field(lines.back(), "outcome"), "error");
}

}  // namespace
