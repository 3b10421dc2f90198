// The framework-object registry used from several threads at once: counts balance under
// concurrent registration, lookup and removal.
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "kx0group/VLKBaseUnknown_var.h"
#include "ombrex/VormxVLKRegistriesManagerImpl.h"
#include "registries_fixture.h"

namespace {

using Manager = VormxVLKRegistriesManagerImpl;

// Four threads register, look up and remove the same eight objects in overlapping order, and the
// reference counts must end where they began.
TEST(RegistriesThreadsTest, CountsBalanceUnderConcurrentRegisterFindAndRemove) {
  constexpr int kThreads = 4;
  constexpr int kObjects = 8;
  constexpr int kRounds = 150;
  const std::string name = UniqueRegistryName("concurrent");
  std::vector<VLKBaseUnknown_var> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(NewObject());
  std::vector<std::uint32_t> before;
  // The baseline is read before the first Register, so a count the registry does not give back
  // shows up as a difference at the end.
  for (const auto& object : objects) before.push_back(object->RefCountForTests());
  ASSERT_TRUE(Manager::Register(name, objects[0]));  // the registry exists before the threads start

  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop variable changes while the threads run; the rest
    // is shared by reference and outlives them thanks to the joins below.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        // The threads start at different offsets and wrap around: thread 1 in round 9 takes object
        // (1 + 9) % 8 = 2.
        VLKBaseUnknown* object = objects[(t + round) % kObjects].Get();
        const VormxObjectReferenceImpl_sp reference = Manager::Register(name, object);
        if (reference) {
          const VormxJSONObject json = reference->ToJSON(false);
          VLKBaseUnknown* found = Manager::GetObjectFromJSON(name, json);
          EXPECT_TRUE(found == nullptr || found == object);  // another thread may have removed it
        }
        Manager::IsRegistered(name, object);
        if (round % 3 == t % 3) Manager::RemoveObject(name, object);
        // Thread 0 reaches both removals in round 0, so removal by ID has to cope with an entry
        // that is already gone.
        if (reference && round % 5 == 0) Manager::Remove(name, reference->GetID());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  Manager::DeleteRegistry(name);  // gives back whatever is still registered
  for (int i = 0; i < kObjects; ++i) EXPECT_EQ(objects[i]->RefCountForTests(), before[i]) << i;
}

TEST(RegistriesThreadsTest, ConcurrentRegistrationOfOneObjectTakesOneCount) {
  constexpr int kThreads = 4;
  const std::string name = UniqueRegistryName("race");
  VLKBaseUnknown_var object = NewObject();
  const std::uint32_t before = object->RefCountForTests();
  // Sized before the threads start, so each thread writes its own slot and needs no lock.
  std::vector<VormxObjectReferenceImpl_sp> got(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      got[t] = Manager::Register(name, object.Get());  // the first one also creates the registry
    });
  for (std::thread& thread : threads) thread.join();
  for (const auto& reference : got) EXPECT_EQ(reference.Get(), got[0].Get());
  EXPECT_EQ(object->RefCountForTests(), before + 1);
  Manager::DeleteRegistry(name);
  // The count comes back although `got` still holds the references: deleting the registry releases
  // it, not the destruction of a reference.
  EXPECT_EQ(object->RefCountForTests(), before);
}

}  // namespace
