// The destruction-request contract of Vormx_BaseClass (README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "vormwerkcore/VormxBaseImpl.h"

namespace {

// One log for objects, callbacks and deleters, so a single comparison checks their order across
// all three. It has no lock: the threaded test expects entries only from the thread that makes the
// last release.
std::vector<std::string> g_events;

class Tracked : public VormxBaseImpl {
 public:
  explicit Tracked(std::string name) : m_name(std::move(name)) {}
  // Runs before the base destructor, so ":deleted" is logged ahead of the deleters that the base
  // destructor runs for callbacks still registered.
  ~Tracked() override { g_events.push_back(m_name + ":deleted"); }
  void _OnDestructionRequestBegin() override { g_events.push_back(m_name + ":begin"); }

 private:
  std::string m_name;
};

// Passed as userData by raw pointer, so a probe has to outlive its registration. Its fields can
// still be changed after registering, as the callback reads them when it runs.
struct CallbackProbe {
  std::string name;
  Vormx_BaseClass* releaseOnCall = nullptr;  // _Decref this object inside the callback
  Vormx_BaseClass* removeFrom = nullptr;     // remove callback `removeId` of this object
  std::uint32_t removeId = 0;
};

void RecordingCallback(Vormx_BaseClass*, void* userData) {
  auto* probe = static_cast<CallbackProbe*>(userData);
  g_events.push_back(probe->name + ":called");
  if (probe->removeFrom) probe->removeFrom->RemoveDestructionRequestCB(probe->removeId);
  if (probe->releaseOnCall) {
    // The ":released" entry after this call shows that control came back to the callback before
    // the object was deleted.
    probe->releaseOnCall->_Decref();
    g_events.push_back(probe->name + ":released");
  }
}

void RecordingDeleter(void* userData) { g_events.push_back(static_cast<CallbackProbe*>(userData)->name + ":deleter"); }

// Disarms injected failures before and after a test, as the countdowns are process-wide. It also
// compares the live count with its value at the start, so a test has to free what it creates.
class BaseClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    VormxBaseClassTesting::Reset();
    m_liveAtStart = Vormx_BaseClass::GetLiveCount();
  }
  void TearDown() override {
    VormxBaseClassTesting::Reset();
    EXPECT_EQ(Vormx_BaseClass::GetLiveCount(), m_liveAtStart) << "an object leaked or was freed twice";
  }
  std::size_t m_liveAtStart = 0;
};

TEST_F(BaseClassTest, NewObjectHasNoControlBlockUntilInitialisedOnce) {
  auto* object = new Tracked("a");
  EXPECT_FALSE(object->IsShareable());
  EXPECT_FALSE(object->IsOwned());
  EXPECT_FALSE(object->IsDestroying());
  EXPECT_EQ(object->_GetSharedPtrFromBase(), nullptr);
  EXPECT_TRUE(object->_InitCtrlBlock(2));
  // The refused second call must not change the count: it stays 2, not 5, which is why exactly two
  // releases follow.
  EXPECT_FALSE(object->_InitCtrlBlock(5));
  EXPECT_TRUE(object->IsShareable());
  EXPECT_EQ(object->GetRefCount(), 2u);
  object->_Decref();
  EXPECT_TRUE(g_events.empty());
  object->_Decref();
  // The second release takes the count to 0 and makes the request itself, hence "begin" before
  // "deleted".
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:begin", "a:deleted"}));
}

TEST_F(BaseClassTest, RequestRunsBeginThenEveryCallbackOnceInOrderWithItsDeleter) {
  auto* object = new Tracked("o");
  object->_InitCtrlBlock(1);
  CallbackProbe first{"first"}, second{"second"};
  const std::uint32_t id1 = object->AddDestructionRequestCB(&RecordingCallback, &first, &RecordingDeleter);
  const std::uint32_t id2 = object->AddDestructionRequestCB(&RecordingCallback, &second, nullptr);
  EXPECT_NE(id1, 0u);
  EXPECT_NE(id2, 0u);
  EXPECT_NE(id1, id2);

  object->RequestDestruction();
  object->RequestDestruction();  // later calls do nothing
  // "second" has no deleter entry because it was registered with a null deleter. The second
  // request adds nothing, since the object is already marked as destroying.
  EXPECT_EQ(g_events, (std::vector<std::string>{"o:begin", "first:called", "first:deleter", "second:called"}));
  EXPECT_TRUE(object->IsDestroying());
  EXPECT_EQ(object->AddDestructionRequestCB(&RecordingCallback, &first, nullptr), 0u);
  EXPECT_FALSE(object->RemoveDestructionRequestCB(id1));  // already ran
  EXPECT_EQ(object->_GetSharedPtrFromBase(), nullptr);
  // The request left the test's single reference in place; this release is what deletes the
  // object.
  object->_Decref();
  EXPECT_EQ(g_events.back(), "o:deleted");
}

TEST_F(BaseClassTest, RemovedCallbacksDoNotRunAndRemovalRunsTheDeleter) {
  auto* object = new Tracked("o");
  object->_InitCtrlBlock(1);
  CallbackProbe kept{"kept"}, removed{"removed"}, removedByEarlier{"late"};
  object->AddDestructionRequestCB(&RecordingCallback, &kept, nullptr);
  const std::uint32_t removedId = object->AddDestructionRequestCB(&RecordingCallback, &removed, &RecordingDeleter);
  const std::uint32_t lateId =
      object->AddDestructionRequestCB(&RecordingCallback, &removedByEarlier, &RecordingDeleter);
  // The probe "kept" is already registered; when called, it will remove the "late" callback, which
  // is still waiting behind it in the list.
  kept.removeFrom = object;
  kept.removeId = lateId;

  EXPECT_TRUE(object->RemoveDestructionRequestCB(removedId));
  EXPECT_FALSE(object->RemoveDestructionRequestCB(removedId));
  EXPECT_FALSE(object->RemoveDestructionRequestCB(0));
  EXPECT_FALSE(object->RemoveDestructionRequestCB(9999));
  EXPECT_EQ(object->AddDestructionRequestCB(nullptr, &kept, nullptr), 0u);
  object->RequestDestruction();
  // "removed:deleter" comes first because that removal happened before the request. "late:deleter"
  // appears without "late:called": it was taken out of the list while "kept" was running.
  EXPECT_EQ(g_events, (std::vector<std::string>{"removed:deleter", "o:begin", "kept:called", "late:deleter"}));
  object->_Decref();
}

TEST_F(BaseClassTest, SharedObjectReleasedInsideACallbackIsFreedWhenTheRequestEnds) {
  auto* object = new Tracked("o");
  object->_InitCtrlBlock(1);
  CallbackProbe owner{"owner"}, after{"after"};
  owner.releaseOnCall = object;
  object->AddDestructionRequestCB(&RecordingCallback, &owner, nullptr);
  object->AddDestructionRequestCB(&RecordingCallback, &after, nullptr);
  object->RequestDestruction();
  // The callback drops the count from 1 to 0 during the request, so the delete waits until "after"
  // has run. The test makes no _Decref of its own because RequestDestruction has already freed the
  // object.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"o:begin", "owner:called", "owner:released", "after:called", "o:deleted"}));
}

TEST_F(BaseClassTest, LastReleaseWithoutRequestRequestsFirst) {
  auto* object = new Tracked("o");
  object->_InitCtrlBlock(1);
  CallbackProbe watcher{"watcher"};
  object->AddDestructionRequestCB(&RecordingCallback, &watcher, &RecordingDeleter);
  object->_Decref();
  // With no explicit request, the final _Decref still notifies watchers before the memory goes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"o:begin", "watcher:called", "watcher:deleter", "o:deleted"}));
}

TEST_F(BaseClassTest, HolderModeObjectIsFreedOnlyByItsHolderOrAfterARequest) {
  auto* object = new Tracked("h");
  // Zero references select Holder mode: the object is shareable, yet nothing owns it through the
  // count.
  object->_InitCtrlBlock(0);
  EXPECT_TRUE(object->IsShareable());
  EXPECT_FALSE(object->IsOwned());
  // A reference taken and given back frees nothing while no destruction was requested.
  ASSERT_EQ(object->_GetSharedPtrFromBase(), object);
  EXPECT_TRUE(object->IsOwned());
  // The count goes from 1 back to 0, but without a request a Holder object is left to its holder.
  object->_Decref();
  EXPECT_TRUE(g_events.empty());
  // The request itself never frees a holder-mode object...
  object->_Incref();
  object->RequestDestruction();
  EXPECT_EQ(g_events, (std::vector<std::string>{"h:begin"}));
  // ...the release of the last reference after it does.
  object->_Decref();
  EXPECT_EQ(g_events, (std::vector<std::string>{"h:begin", "h:deleted"}));

  auto* held = new Tracked("held");
  held->_InitCtrlBlock(0);
  held->RequestDestruction();
  EXPECT_FALSE(held->IsOwned());
  // The request ran at a count of 0 and no release follows it, so an explicit delete has to free
  // the object.
  delete held;  // what its holder does
  EXPECT_EQ(g_events.back(), "held:deleted");
}

TEST_F(BaseClassTest, DeleteRunsDeletersButNoCallbacks) {
  auto* object = new Tracked("o");
  CallbackProbe probe{"probe"};
  object->AddDestructionRequestCB(&RecordingCallback, &probe, &RecordingDeleter);
  delete object;
  // The derived destructor logs first, then the base destructor runs the deleter. No "begin" or
  // "called" appears, because a plain delete makes no request.
  EXPECT_EQ(g_events, (std::vector<std::string>{"o:deleted", "probe:deleter"}));
}

TEST_F(BaseClassTest, InjectedRegistrationFailureHitsOnlyTheNthCall) {
  auto* object = new Tracked("o");
  CallbackProbe probe{"probe"};
  // Armed with 2: the first registration lowers the countdown to 1 and succeeds, the second
  // reaches 0 and fails, and the third finds it disarmed.
  VormxBaseClassTesting::FailAddDestructionRequestCB(2);
  EXPECT_NE(object->AddDestructionRequestCB(&RecordingCallback, &probe, nullptr), 0u);
  EXPECT_EQ(object->AddDestructionRequestCB(&RecordingCallback, &probe, nullptr), 0u);
  EXPECT_NE(object->AddDestructionRequestCB(&RecordingCallback, &probe, nullptr), 0u);
  object->RequestDestruction();
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "probe:called"), 2);
  // There is no control block, so the request ran the two callbacks but freed nothing.
  delete object;
}

TEST_F(BaseClassTest, CountsFromSeveralThreadsFreeTheObjectExactlyOnce) {
  auto* object = new Tracked("o");
  // The test's own reference keeps the count at 1 or more during the paired calls, so no _Decref
  // in the loops can be the last.
  object->_InitCtrlBlock(1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([object] {
      for (int i = 0; i < 10000; ++i) {
        object->_Incref();
        object->_Decref();
      }
      object->_Incref();
    });
  for (auto& thread : threads) thread.join();
  // The pairs cancel out, leaving the initial reference plus one from each of the 4 threads.
  EXPECT_EQ(object->GetRefCount(), 5u);
  std::vector<std::thread> releasers;
  // Five releases race for five references. Only the one that sees the count go from 1 to 0 may
  // delete, whichever thread that is.
  for (int t = 0; t < 5; ++t) releasers.emplace_back([object] { object->_Decref(); });
  for (auto& thread : releasers) thread.join();
  EXPECT_EQ(g_events, (std::vector<std::string>{"o:begin", "o:deleted"}));
}

}  // namespace
