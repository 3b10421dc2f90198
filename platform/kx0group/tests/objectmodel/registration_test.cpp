// The module object over its registration table, the dictionary, the catalog and the recorder.
#include <gtest/gtest.h>

#include "kx0group/VLKAssertion.h"
#include "kx0group/VLKFillDictionary.h"
#include "kx0group/VLKMetaClass.h"
#include "kx0group/VLKMsgCatalog.h"
#include "kx0group/VLKOMModule.h"
#include "kx0group/VLKStandInRecorder.h"

namespace {

// Names of the table entries in the order they were called. Tests share it, so a test clears it
// before building or running a module.
std::vector<std::string> g_ran;
// The entries are plain functions that take nothing, so they reach the module through this
// pointer. It stays null until the first test builds the module.
VLKOMModule* g_module = nullptr;

VLKOMModule* first() {
    g_ran.push_back("first");
    return g_module;
}
VLKOMModule* second() {
    g_ran.push_back("second");
    return g_module;
}

// Slots 0 and 4 are the markers passed as the module's bounds. The null in slot 2 lies between the
// two entries and has to be skipped, not called or taken as the end.
const VLKOMRegistrationEntry table[] = {nullptr, &first, nullptr, &second, nullptr};

TEST(ObjectModelModule, FrameworkRunsEntriesBetweenTheMarkersInOrder) {
    g_ran.clear();
    // Built once and kept, so a repeated run of the test in one process reuses the same module.
    if (!g_module) g_module = new VLKOMModule({&table[0], &table[4]});
    EXPECT_TRUE(g_ran.empty()) << "building the module runs nothing";
    auto runs = VLKOMFramework::RunEntries(*g_module);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "second"}));
    // The entry returns whatever g_module holds when it is called, so the pointer must be set
    // before RunEntries.
    EXPECT_EQ(runs[0].returned, g_module);
    // Null slots count towards the index: `second` sits in table[3], two places after table[1],
    // the first slot past the opening marker.
    EXPECT_EQ(runs[1].index, 2);
    auto loaded = VLKOMFramework::LoadedModules();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), g_module), loaded.end());
}

TEST(ObjectModelModule, EmptyOrReversedTableRunsNothing) {
    g_ran.clear();
    VLKOMModule* empty = new VLKOMModule({&table[0], &table[0]});
    // The end lies before the beginning here, so a walk that stopped only on meeting the end
    // pointer would run out of the table.
    VLKOMModule* reversed = new VLKOMModule({&table[4], &table[0]});
    EXPECT_TRUE(VLKOMFramework::RunEntries(*empty).empty());
    EXPECT_TRUE(VLKOMFramework::RunEntries(*reversed).empty());
    EXPECT_TRUE(g_ran.empty());
}

VLKBaseUnknown* makeObject() { return new VLKBaseUnknown; }

TEST(ObjectModelDictionary, CreatesByClassNameAndFindsInterfaces) {
    // Registrations are process-wide; without the reset the exact log size below would depend on
    // what ran earlier.
    VLKDictionary::ResetForTests();
    VLKFillDictionary::RegisterFunctionCreation("Maker", &makeObject);
    VLKFillDictionary::Register(IID_VLKBaseUnknown, VLKBaseUnknown::MetaObject());
    VLKBaseUnknown* made = VLKDictionary::CreateInstance("Maker");
    ASSERT_NE(made, nullptr);
    // One Release brings the count to zero, so the caller of CreateInstance holds the only
    // reference.
    EXPECT_EQ(made->Release(), 0u);
    EXPECT_EQ(VLKDictionary::CreateInstance("Unknown"), nullptr);
    EXPECT_EQ(VLKDictionary::FindInterface(IID_VLKBaseUnknown), VLKBaseUnknown::MetaObject());
    EXPECT_EQ(VLKDictionary::FindInterface("VLKBaseUnknown"), VLKBaseUnknown::MetaObject());
    auto log = VLKDictionary::Registrations();
    // Only the two registrations are logged. The lookups and the failed creation in between add
    // nothing.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, VLKDictionary::Registration::Creation);
    EXPECT_EQ(log[1].kind, VLKDictionary::Registration::Interface);
}

TEST(ObjectModelCatalog, TextsByCatalogAndKeyWithParametersAndFallbacks) {
    VLKMsgCatalog::ResetForTests();
    VLKMsgCatalog::DefineForTests("Cat", "Key", L"value /p1 and /p2");
    VLKString params[] = {"one", "two"};
    // The rows go from a full match to the last resort: parameters fill /p1 and /p2 by position,
    // no parameters leave the placeholders standing, a missing key yields the default text, and
    // with no such text the result is the bracketed catalog and key.
    struct Case {
        const char* catalog;
        const char* key;
        const VLKString* params;
        int count;
        const char* defaultText;
        std::wstring expected;
    } cases[] = {
        {"Cat", "Key", params, 2, "", L"value one and two"},
        {"Cat", "Key", nullptr, 0, "", L"value /p1 and /p2"},
        {"Cat", "Missing", nullptr, 0, "fallback", L"fallback"},
        {"Other", "Key", nullptr, 0, "", L"[Other.Key]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VLKMsgCatalog::BuildMessage(c.catalog, c.key, c.params, c.count, c.defaultText, nullptr).Wide(),
                  c.expected)
            << c.catalog << "." << c.key;
    }
    // A lookup is recorded whether or not the text was found, so four cases give four records.
    EXPECT_EQ(VLKMsgCatalog::LookupsForTests().size(), 4u);
}

TEST(ObjectModelRecorder, FailsTheNthCallOfAnOperation) {
    VLKStandInRecorder recorder;
    // Calls are counted per operation: "Other" does not advance "Op". Calls 1 and 3 of "Op" pass,
    // call 2 fails, and the failed call is still part of the count of 3.
    recorder.FailNth("Op", 2);
    EXPECT_FALSE(recorder.CountAndCheckFailure("Op"));
    EXPECT_FALSE(recorder.CountAndCheckFailure("Other"));
    EXPECT_TRUE(recorder.CountAndCheckFailure("Op"));
    EXPECT_FALSE(recorder.CountAndCheckFailure("Op"));
    EXPECT_EQ(recorder.CallCount("Op"), 3);
}

TEST(ObjectModelAssertion, ReportsAreKeptInOrder) {
    VLKAssertionResetForTests();
    __OmyAssertionFailed("a/b.cpp", 12);
    VLKOmx::Internals::NullPointerAssertion();
    auto reports = VLKAssertionReportsForTests();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].sourcePath, "a/b.cpp");
    // The second argument of the first report, 12, is kept as its code; the null pointer report
    // takes no arguments and is stored with -1.
    EXPECT_EQ(VLKAssertionCodesForTests(), (std::vector<int>{12, -1}));
}

}  // namespace
