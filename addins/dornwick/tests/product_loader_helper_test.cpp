// The product-loader helper found by its exported name, and the paths it builds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "kx0group/VLKAssertion.h"
#include "scenegraph/StandInScenegraph.h"

namespace {

namespace ss = scenegraph_standin;

// Loads the library once through the static local and leaves it open, because the helper it
// returns lives inside the library. A missing symbol gives null, which the tests check before they
// use the helper.
sg::IPLMHelper* helper() {
    static void* library = dlopen(DORNWICK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) ADD_FAILURE() << dlerror();
    auto get = reinterpret_cast<sg::IPLMHelper* (*)()>(dlsym(library, "getProductLoaderPLMHelper"));
    return get ? get() : nullptr;
}

// Two different viewpoints let a comparison tell a primary path from a fallback path.
VLKViewpoint primaryView(L"primary"), fallbackView(L"fallback");

VLKRepPath pathOf(VLKViewpoint* view, std::wstring rep) {
    VLKRepPath path(view);
    path.AddRep(std::move(rep));
    return path;
}

// Each answer pairs the result code of a name query with the name it leaves behind. The calls are
// the manager's methods in the order they must be made, so a needless query fails the case just as
// a wrong path does.
struct NameCase {
    const char* what;
    ss::LightVisuManager::NameAnswer primary, fallback;
    VLKRepPath expected;
    std::vector<std::string> calls;
};

// The cases cover both ways to reach the fallback. With {0, empty} and then {0, "Nut"}, the
// primary path is still read, the name is empty, and the fallback path nut.rep wins. With {-1,
// "Stale"} the name is not empty, so GetName is the single call and the result is empty.
TEST(ProductLoaderHelper, ChoosesPrimaryOrFallbackByTheNameQueries) {
    const VLKRepPath empty(nullptr);
    const std::vector<NameCase> cases = {
        {"primary name given",
         {0, L"Bolt"},
         {0, L"unused"},
         pathOf(&primaryView, L"bolt.rep"),
         {"GetName", "GetRepPath"}},
        {"primary fails, fallback named",
         {-1, L""},
         {0, L"Nut"},
         pathOf(&fallbackView, L"nut.rep"),
         {"GetName", "GetFallbackName", "GetFallbackRepPath"}},
        {"primary empty, fallback empty too",
         {0, L""},
         {0, L""},
         empty,
         {"GetName", "GetRepPath", "GetFallbackName", "GetFallbackRepPath"}},
        {"primary empty, fallback fails", {0, L""}, {-1, L""}, empty, {"GetName", "GetRepPath", "GetFallbackName"}},
        {"primary empty, fallback named",
         {0, L""},
         {0, L"Nut"},
         pathOf(&fallbackView, L"nut.rep"),
         {"GetName", "GetRepPath", "GetFallbackName", "GetFallbackRepPath"}},
        {"primary fails but leaves a name", {-1, L"Stale"}, {0, L"Nut"}, empty, {"GetName"}},
    };
    sg::IPLMHelper* h = helper();
    ASSERT_NE(h, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test owns the reference that new gives and drops it itself at the end of the loop
        // body.
        auto* manager = new ss::LightVisuManager;
        manager->primaryName = c.primary;
        manager->fallbackName = c.fallback;
        manager->primaryPath = pathOf(&primaryView, L"bolt.rep");
        manager->fallbackPath = pathOf(&fallbackView, L"nut.rep");
        {
            VLKModelIdentificator identificator(manager);
            ss::Input input(&identificator);
            VLKRepPath path = h->BuildRepPath(&input);
            EXPECT_EQ(path, c.expected);
            EXPECT_EQ(manager->calls, c.calls);
            // One reference is the test's and one is the identificator's; a third would be the one
            // that BuildRepPath got from its query.
            EXPECT_EQ(manager->Count(), 2u) << "the queried reference is released";
        }
        // The identificator ended with the block, so this drops the last reference and the count
        // reaches zero.
        EXPECT_EQ(manager->Release(), 0u);
    }
}

TEST(ProductLoaderHelper, MissingLinksGiveTheEmptyPath) {
    sg::IPLMHelper* h = helper();
    ASSERT_NE(h, nullptr);
    VLKModelIdentificator identifiesNothing(nullptr);
    VLKBaseUnknown_var plain;
    // Attach takes over the reference from new without adding one, so the handle and
    // identifiesPlain make up the count of two checked below.
    plain.Attach(new VLKBaseUnknown);
    VLKModelIdentificator identifiesPlain(plain.Get());
    ss::Input noIdentificator(nullptr), noIdentified(&identifiesNothing), noManager(&identifiesPlain);
    // The inputs break the chain one link later each time: no input, no identificator, no
    // identified object, and an object that has no manager interface.
    for (sg::IPLMInput* input :
         std::initializer_list<sg::IPLMInput*>{nullptr, &noIdentificator, &noIdentified, &noManager})
        EXPECT_TRUE(h->BuildRepPath(input).IsEmpty());
    EXPECT_EQ(plain->RefCountForTests(), 2u);
    // The early returns come before the manager is fetched from its holder, so the null pointer
    // assertion is not reached.
    EXPECT_TRUE(VLKAssertionReportsForTests().empty());
}

TEST(ProductLoaderHelper, ExportsGiveOneHelperForEveryCaller) {
    void* library = dlopen(DORNWICK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto get = reinterpret_cast<sg::IPLMHelper* (*)()>(dlsym(library, "getProductLoaderPLMHelper"));
    ASSERT_NE(get, nullptr);
    std::vector<sg::IPLMHelper*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The threads race for the first call, where the helper's static local is built; the language
    // lets one thread build it while the others wait. Each thread writes its own slot of a vector
    // sized beforehand, so the writes need no lock.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = get(); });
    for (auto& t : threads) t.join();
    for (auto* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(get(), seen[0]);
    auto marker = reinterpret_cast<int (*)()>(dlsym(library, "CORVANNE_VALDRIC_ZQA2_INTERNAL_Dornwick"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker(), 1);
}

}  // namespace
