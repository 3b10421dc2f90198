// The writer writes whole or not at all, and fails, warns, raises or waits where its script
// says.
#include "writer_test_support.h"

#include <cstdlib>

namespace connect_test {
namespace {

// Drives the writer into refusals, warnings, exceptions and delays, and checks both the returned
// result and what is left in the test's folder. Most tests set an in-process script of failures,
// run a converter, and then compare messages, codes and files. Others put the script in an earlier
// target file, which must be ignored, or name it through an environment variable. The script, the
// abort flag and the environment outlive a single write, so each test sets them before the
// converter runs and resets those that would disturb a later write.
class WriterFailure : public WriterFolder {
protected:
    // An earlier file at the target that every failed write must leave as it was.
    fs::path earlierFile(const std::string& name) { return writeBytes(m_folder / name, "earlier content\n"); }
    // Read as binary so that no newline is translated. A file that cannot be opened reads as an
    // empty string, which also differs from the earlier content and so fails the comparison.
    std::string contentOf(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Builds one refusal for the named call. The text "<call> refused by the script" is what the tests
// look for in results and exceptions, so changing it here breaks those comparisons. An empty
// answer gives a returned result with the given code, while "throw" gives a raised error.
om::ScriptFailure failureAt(const char* call, std::string answer = "", std::uint32_t code = 1) {
    om::ScriptFailure failure;
    failure.call = call;
    failure.legacyAnswer = std::move(answer);
    failure.legacyResult = om::LegacyResult{code, 0x1000000, std::string(call) + " refused by the script"};
    return failure;
}

// A chain of assembly models one deeper than a file holds.
struct TooDeepTree : KernelTree {
    // With a limit of 64 the loop leaves 64 nested assemblies. Just the first goes into roots; the
    // others hang below it by reference, and the base destructor cleans up the whole tree from
    // there.
    TooDeepTree() {
        asm_model* parent = tesk::testing::makeModel(L"level 1", true);
        roots.add(parent);
        for (std::size_t level = 2; level <= om::Limits::kAssemblyDepth; ++level) {
            asm_model* child = tesk::testing::makeModel(L"level " + std::to_wstring(level), true);
            tesk::testing::addReference(parent, child);
            parent = child;
        }
        // The part sits under the last assembly, at level 65 for a limit of 64, and this is what
        // takes the tree over the limit.
        tesk::testing::addReference(parent, boxPart(L"deepest", {1}));
    }
};

// The callback gets nothing but a fraction and an abort flag, so a test steers it through this
// variable. It must go back to false after use, or the next conversion with this callback aborts
// too.
bool aborting = false;
// Aborts at exactly 1.0, so the conversion has done its work before it is told to stop. Earlier
// fractions set the flag to false and let it go on.
void abortAtTheEnd(double fraction, bool& abort) { abort = aborting && fraction == 1.0; }

// Each row breaks the write at a different stage, from the target path to the last progress call.
// The result must fail with the row's message, and the folder must look as it did before.
TEST_F(WriterFailure, AFailedWriteLeavesAnEarlierFileAtTheTargetAsItWas) {
    SampleTree tree;
    TooDeepTree deep;
    const struct {
        const char* what;
        std::string target;
        const asm_model_list* models;
        std::function<void()> arrange;
        std::string message;  // a part of the failed result's text
    } cases[] = {
        {"the target's folder is missing", "missing/out.kvt", &tree.roots, [] {}, "No such file or directory"},
        {"no format this engine writes", "out.docx", &tree.roots, [] {}, "not written by this engine"},
        {"deeper than a file holds", "out.kvt", &deep.roots, [] {}, "files hold at most 64"},
        {"the script fails Convert", "out.kvt", &tree.roots,
         [] {
             om::Script script;
             script.failures = {failureAt("QOBIConverter::Convert")};
             ostrel::testing::setExportScript(script);
         },
         "QOBIConverter::Convert refused by the script"},
        {"a test fails Convert", "out.kvt", &tree.roots, [] { ostrel::testing::failCall("QOBIConverter::Convert"); },
         "failure requested by a test"},
        {"the callback aborts after the data were made", "out.kvt", &tree.roots, [] { aborting = true; },
         "conversion aborted"},
    };
    for (const auto& c : cases) {
        const fs::path target = m_folder / c.target;
        // The row with the missing folder has no place for an earlier file. Its check is the
        // folder listing, which would also show a directory the writer had created.
        const bool folderThere = fs::exists(target.parent_path());
        if (folderThere) earlierFile(c.target);
        // Taken after the earlier file is in place, so the set contains it. A temporary file left
        // by the writer, under whatever name, makes the later comparison fail.
        const std::set<std::string> before = filesInFolder();
        c.arrange();
        QOBITeskDocument source(*c.models);
        QOBIDocument document(wide(target).c_str());
        QOBIConverter converter;
        converter.SetProgressCallback(&abortAtTheEnd);
        const QOBIResult result = converter.Convert(source, document);
        // Both resets come before the expectations and the next row, so one row's failure cannot
        // leak into another.
        aborting = false;
        ostrel::testing::clearExportScript();
        EXPECT_FALSE(result.IsSuccess()) << c.what;
        EXPECT_NE(std::string(result.GetMessage()).find(c.message), std::string::npos)
            << c.what << ": " << result.GetMessage();
        if (folderThere) {
            EXPECT_EQ(contentOf(target), "earlier content\n") << c.what;
        }
        EXPECT_EQ(filesInFolder(), before) << c.what << ": something was left beside the target";
    }
}

// A warning also answers false to IsSuccess, yet the file is written. The table therefore keeps
// the result of each call apart from whether a file exists.
TEST_F(WriterFailure, ScriptedResultsAtSetOptionsAndConvert) {
    SampleTree tree;
    const struct {
        const char* what;
        om::ScriptFailure failure;
        bool setOptionsSucceeds;
        bool convertSucceeds;
        std::uint32_t code;  // of the result that ends the write
        bool written;
    } cases[] = {
        {"SetOptions fails", failureAt("QOBIConverter::SetOptions"), false, false, 1, false},
        {"SetOptions warns of the box", failureAt("QOBIConverter::SetOptions", "", QOBIResult::kCodeBoxTooBig), false,
         true, 0, true},
        {"Convert fails", failureAt("QOBIConverter::Convert"), true, false, 1, false},
        {"Convert warns of the box", failureAt("QOBIConverter::Convert", "", QOBIResult::kCodeBoxTooSmall), true, false,
         QOBIResult::kCodeBoxTooSmall, true},
    };
    for (const auto& c : cases) {
        const fs::path target = m_folder / "scripted.stp";
        // All rows share one target name. Without the removal, the file written by the second row
        // would still be there when the third expects none.
        fs::remove(target);
        om::Script script;
        script.failures = {c.failure};
        ostrel::testing::setExportScript(script);
        QOBIOptions options;
        options.Add(QOBIOptionName("SaveVersion"), QOBIValue("AP214"));
        QOBITeskDocument source(tree.roots);
        QOBIDocument document(wide(target).c_str());
        QOBIConverter converter;
        const QOBIResult set = converter.SetOptions(options);
        EXPECT_EQ(set.IsSuccess(), c.setOptionsSucceeds) << c.what;
        // Goes on to Convert unless SetOptions failed for good, and treats the box warning as no
        // obstacle. With code 1 Convert is skipped and no file appears; with kCodeBoxTooBig
        // Convert runs and succeeds with code 0.
        if (!set.IsDeterminedFailure() || set.GetErrorCode() == QOBIResult::kCodeBoxTooBig) {
            const QOBIResult converted = converter.Convert(source, document);
            EXPECT_EQ(converted.IsSuccess(), c.convertSucceeds) << c.what;
            EXPECT_EQ(converted.GetErrorCode(), c.code) << c.what;
        }
        EXPECT_EQ(fs::exists(target), c.written) << c.what;
        if (c.written) {
            // Options taken with a warning still reach the file.
            EXPECT_EQ(om::readModelFile(target).written->saveVersion, "AP214") << c.what;
        }
    }
}

TEST_F(WriterFailure, SystemErrorsAreRaisedAndWriteNothing) {
    SampleTree tree;
    for (const char* call : {"QOBIConverter::SetOptions", "QOBIConverter::Convert"}) {
        om::Script script;
        // The answer "throw" turns the refusal from a returned result into a raised
        // QOBISystemError.
        script.failures = {failureAt(call, "throw")};
        ostrel::testing::setExportScript(script);
        const fs::path target = m_folder / "raised.kvb";
        QOBIOptions options;
        try {
            // Options are passed even though they are empty, because writeKernel skips SetOptions
            // for a null pointer and the first scripted call would then never be reached.
            writeKernel(tree.roots, target, &options);
            ADD_FAILURE() << call << " raised nothing";
        } catch (const QOBISystemError& raised) {
            EXPECT_EQ(std::string(raised.GetMessage()), std::string(call) + " refused by the script");
        }
        EXPECT_FALSE(fs::exists(target)) << call;
    }
}

TEST_F(WriterFailure, ScriptScopesCountsAndDelays) {
    SampleTree tree;
    om::Script script;
    // The second write fails; a failure of the import's conversion never reaches the writer.
    om::ScriptFailure second = failureAt("QOBIConverter::Convert");
    // Counts the Convert calls of the export: the first passes, the second fails and the third
    // passes again.
    second.nth = 2;
    second.conversion = "export";
    om::ScriptFailure imports = failureAt("QOBIConverter::Convert");
    // This entry has no nth of its own, so if its scope were ignored the first write would already
    // fail.
    imports.conversion = "main";
    script.failures = {imports, second};
    om::ScriptCall held;
    held.call = "QOBIConverter::Convert";
    held.progress = {0.0, 0.25, 1.0};
    held.delayMs = 30;
    script.calls = {held};
    ostrel::testing::setExportScript(script);

    // Static, so that the lambda without captures can reach it. It keeps its contents between runs
    // of the test in one process, hence the clear.
    static std::vector<double> sent;
    sent.clear();
    const auto write = [&](const std::string& name) {
        QOBITeskDocument source(tree.roots);
        QOBIDocument document(wide(m_folder / name).c_str());
        QOBIConverter converter;
        converter.SetProgressCallback([](double fraction, bool&) { sent.push_back(fraction); });
        return converter.Convert(source, document);
    };
    EXPECT_TRUE(write("first.kvt").IsSuccess());
    // The delay is spent after the first fraction, asking the callback again meanwhile.
    ASSERT_GE(sent.size(), 4u);
    // The expected sequence is 0.0, then 0.0 at least once more during the 30 ms delay, then 0.25
    // and 1.0. The number of repeats depends on timing, so the last two are counted from the end.
    EXPECT_EQ(sent.front(), 0.0);
    EXPECT_EQ(sent[1], 0.0);
    EXPECT_EQ(sent[sent.size() - 2], 0.25);
    EXPECT_EQ(sent.back(), 1.0);
    EXPECT_FALSE(write("second.kvt").IsSuccess());
    EXPECT_TRUE(write("third.kvt").IsSuccess());
    // The refused second write leaves neither its target nor any other file.
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"first.kvt", "third.kvt"}));
}

TEST_F(WriterFailure, AScriptInAnEarlierFileAtTheTargetIsNotFollowed) {
    SampleTree tree;
    om::Model earlier = sampleModel();
    earlier.script.emplace();
    // Refuses every converter call made below, so a writer that took its script from the old
    // target would fail at the first of them.
    earlier.script->failures = {failureAt("QOBIConverter::SetOptions"), failureAt("QOBIConverter::SetProgressCallback"),
                                failureAt("QOBIConverter::Convert")};
    const fs::path target = writeModel("earlier.kvt", earlier);
    QOBITeskDocument source(tree.roots);
    QOBIDocument document(wide(target).c_str());
    QOBIConverter converter;
    QOBIOptions options;
    options.Add(QOBIOptionName("Flatten"), QOBIValue(false));
    EXPECT_TRUE(converter.SetOptions(options).IsSuccess());
    EXPECT_TRUE(converter.SetProgressCallback(&abortAtTheEnd).IsSuccess());
    EXPECT_TRUE(converter.Convert(source, document).IsSuccess());
    // The new file replaces the earlier one as a whole, and the old script is not carried over.
    EXPECT_FALSE(om::readModelFile(target).script);
}

TEST_F(WriterFailure, TheWorkersEnvironmentNamesTheScriptFile) {
    SampleTree tree;
    om::ScriptFile file;
    file.script.failures = {failureAt("QOBIConverter::Convert")};
    const fs::path scriptPath = writeBytes(m_folder / "export.script", om::writeScriptFile(file));
    // The reader must refuse this content, and the result must name the variable so that a user
    // can find the faulty setting.
    const fs::path brokenPath = writeBytes(m_folder / "broken.script", "OSTREL-SCRIPT\n{\"version\":1,\"script\":[]}");
    ::setenv("OSTREL_STANDIN_EXPORT_SCRIPT", scriptPath.c_str(), 1);
    const QOBIResult scripted = writeKernel(tree.roots, m_folder / "env.kvt", nullptr);
    ::setenv("OSTREL_STANDIN_EXPORT_SCRIPT", brokenPath.c_str(), 1);
    QOBIOptions options;
    const QOBIResult broken = writeKernel(tree.roots, m_folder / "env.kvt", &options);
    ::unsetenv("OSTREL_STANDIN_EXPORT_SCRIPT");
    // Same process and same target as before, but now without the variable. Success shows that
    // neither the script nor the broken file's error is remembered from the earlier writes.
    const QOBIResult unscripted = writeKernel(tree.roots, m_folder / "env.kvt", nullptr);

    EXPECT_EQ(std::string(scripted.GetMessage()), "QOBIConverter::Convert refused by the script");
    EXPECT_FALSE(broken.IsSuccess());
    EXPECT_NE(std::string(broken.GetMessage()).find("OSTREL_STANDIN_EXPORT_SCRIPT"), std::string::npos)
        << broken.GetMessage();
    EXPECT_TRUE(unscripted.IsSuccess()) << unscripted.GetMessage();
}

}  // namespace
}  // namespace connect_test
