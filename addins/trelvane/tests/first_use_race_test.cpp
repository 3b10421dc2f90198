// Several threads making the first use of the library class at once, as a framework that runs
// module registrations on more than one thread would: one meta object is made, and every
// object of the class answers it. This program holds nothing else, so the class's meta object
// does not exist before the race; run it under ThreadSanitizer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "knowledge/VLKIAddLibrary.h"
#include "kx0group/VLKFillDictionary.h"
#include "kx0group/VLKMetaClass.h"
#include "kx0group/VLKOMModule.h"

namespace {

constexpr int kThreads = 8;

TEST(TrelvaneFirstUse, ConcurrentRegistrationsMakeOneMetaObject) {
    void* library = dlopen(TRELVANE_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(library, nullptr) << dlerror();
    VLKOMModule* module = VLKOMFramework::FindModule("Trelvane");
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(zvu::internal::MetaObjectsCreated("VLKCldKnowledgeAddLibrary"), 0);

    std::atomic<bool> go{false};
    std::array<VLKMetaClass*, kThreads> seen{};
    std::array<bool, kThreads> allReturnedTheModule{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            bool returned = true;
            for (const auto& run : VLKOMFramework::RunEntries(*module)) returned = returned && run.returned == module;
            allReturnedTheModule[t] = returned;
            VLKBaseUnknown_var object;
            object.Attach(VLKDictionary::CreateInstance("VLKCldKnowledgeAddLibrary"));
            seen[t] = object ? object->GetMetaObject() : nullptr;
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(zvu::internal::MetaObjectsCreated("VLKCldKnowledgeAddLibrary"), 1);
    EXPECT_EQ(zvu::internal::MetaObjectsCreated("VLKIAddLibrary"), 1);
    ASSERT_NE(seen[0], nullptr);
    EXPECT_STREQ(seen[0]->Name(), "VLKCldKnowledgeAddLibrary");
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
        EXPECT_TRUE(allReturnedTheModule[t]) << "thread " << t;
    }
}

}  // namespace
