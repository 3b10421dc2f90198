// The events emitter, its tokens and payloads, in either error mode.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kx0group/VLKErrorContext.h"
#include "kx0group/VLKSysLog.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxEventsEmitterImpl.h"
#include "ombrex/VormxGlobalEventsEmitter.h"
#include "ombrex/VormxPublishedEvents.h"
#include "report_expect.h"
#include "vormwerkcore/Vormx_BaseClass.h"

namespace {

using Log = std::vector<std::string>;

// Gives each test a fresh emitter and an empty log. The sinks and counters it resets are shared by
// the whole program, so without the reset one test would see the reports and contexts of another.
class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VLKSysLogSink::Clear();
    VLKErrorContextRecords::Reset();
    VormxBaseClassTesting::Reset();
  }
  // Clears an allocation failure that a test asked for but did not use up, so that it cannot hit
  // an object built by the next test.
  void TearDown() override { VormxBaseClassTesting::Reset(); }

  // A subscriber that writes `name` into the log.
  Vormx::EventCallback Logger(const std::string& name) {
    // Captures the fixture by pointer, so the callback may run only while the test object exists.
    return [this, name](const VormxEventPayloadImpl_sp&) { log.push_back(name); };
  }

  // Built before SetUp runs, since it is a member initializer. It is not const because some tests
  // drop this handle themselves to destroy the emitter.
  VormxEventsEmitterImpl_sp emitter = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
  Log log;
};

TEST_F(EventsTest, PublishingWithoutSubscribersTouchesNothing) {
  const VormxEventPayloadImpl_sp payload = Vormx::BuildSharedPtr<VormxEventPayloadImpl>();
  ExpectNoReport([&] {
    emitter->Publish("nobody", {});
    emitter->Publish("nobody", payload);
  });
  EXPECT_EQ(payload->GetEventEmitter(), nullptr);  // the payload is not touched
  EXPECT_FALSE(emitter->IsListened("nobody"));
  EXPECT_TRUE(Vormx::CurrentThreadPublishedEvents().empty());
  // Contexts are opened per subscriber called, so a publication that calls nobody opens none.
  EXPECT_EQ(VLKErrorContextRecords::ThisThread().contextsOpened, 0u);
}

TEST_F(EventsTest, SubscribersRunInOrderWithConsecutiveIndicesAndOneContextEach) {
  const VormxEventSubTokenImpl_sp first = emitter->Subscribe("changed", Logger("first"));
  const VormxEventSubTokenImpl_sp other = emitter->Subscribe("other", Logger("other"));
  const VormxEventSubTokenImpl_sp second = emitter->Subscribe("changed", Logger("second"));
  ASSERT_TRUE(first && second && other);
  // One counter serves all events of an emitter: "other" takes 1 between the two "changed" tokens,
  // so the second of these gets 2 and not 1.
  EXPECT_EQ(first->GetIndex(), 0u);
  EXPECT_EQ(other->GetIndex(), 1u);
  EXPECT_EQ(second->GetIndex(), 2u);
  EXPECT_FALSE(first->IsOnce());

  emitter->Publish("changed", {});
  emitter->Publish("changed", {});
  EXPECT_EQ(log, (Log{"first", "second", "first", "second"}));
  const auto counts = VLKErrorContextRecords::ThisThread();
  // Two publications times two "changed" subscribers make four contexts; the "other" subscriber
  // adds none.
  EXPECT_EQ(counts.contextsOpened, 4u);
  EXPECT_EQ(counts.contextsClosed, 4u);
  EXPECT_TRUE(Vormx::CurrentThreadPublishedEvents().empty());
}

TEST_F(EventsTest, PayloadNamesThePublishingEmitterOnlyWhenItNamedNone) {
  const VormxEventsEmitterImpl_sp elsewhere = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
  // Raw addresses are kept to show that callbacks get the very payload that was published, not a
  // copy of it.
  std::vector<VormxEventPayloadImpl*> received;
  emitter->Subscribe("e", [&](const VormxEventPayloadImpl_sp& p) { received.push_back(p.Get()); });

  const VormxEventPayloadImpl_sp plain = Vormx::BuildSharedPtr<VormxEventPayloadImpl>(VormxJSONValue(7));
  emitter->Publish("e", plain);
  EXPECT_EQ(plain->GetEventEmitter(), emitter.Get());

  // This payload names another emitter from the start. Publishing it through `emitter` must leave
  // that name alone, whereas `plain` named none and was filled in.
  const VormxEventPayloadImpl_sp named = Vormx::BuildSharedPtr<VormxEventPayloadImpl>(elsewhere.Get());
  emitter->Publish("e", named);
  EXPECT_EQ(named->GetEventEmitter(), elsewhere.Get());
  EXPECT_EQ(received, (std::vector<VormxEventPayloadImpl*>{plain.Get(), named.Get()}));
}

TEST_F(EventsTest, EmptyPayloadHandleReachesCallbacksAsAFreshPayloadNamingTheEmitter) {
  VormxEventPayloadImpl_sp seen;
  // Copying the handle keeps the payload alive after Publish returns, so it can be inspected
  // below.
  emitter->Subscribe("e", [&](const VormxEventPayloadImpl_sp& p) { seen = p; });
  emitter->Publish("e", {});
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->GetEventEmitter(), emitter.Get());
  EXPECT_EQ(seen->GetValue(), nullptr);
  EXPECT_TRUE(seen->GetValuesByString().empty());
  EXPECT_TRUE(seen->GetJSONValue().IsNull());
}

TEST_F(EventsTest, PayloadConstructorsFillOnlyWhatTheyAreGiven) {
  Vormx::PayloadValues values;
  // The table is copied into each payload built from it below, and GetValuesByString is read into
  // a copy again before the lookup, so the iterators compared belong to one container.
  values.try_emplace("size", VormxValue(3));
  const VormxJSONValue json(std::string("text"));

  const auto fromJSON = Vormx::BuildSharedPtr<VormxEventPayloadImpl>(json);
  EXPECT_EQ(fromJSON->GetJSONValue(), json);
  EXPECT_EQ(fromJSON->GetValue(), nullptr);
  EXPECT_TRUE(fromJSON->GetValuesByString().empty());

  const auto fromTable = Vormx::BuildSharedPtr<VormxEventPayloadImpl>(values);
  EXPECT_TRUE(fromTable->GetJSONValue().IsNull());
  EXPECT_EQ(fromTable->GetValue(), nullptr);
  const Vormx::PayloadValues copy = fromTable->GetValuesByString();
  ASSERT_EQ(copy.size(), 1u);
  ASSERT_NE(copy.find("size"), copy.end());
  EXPECT_EQ(*copy.find("size")->second.TryGet<int>(), 3);

  const auto fromBoth = Vormx::BuildSharedPtr<VormxEventPayloadImpl>(VormxValue(std::string("v")), values);
  ASSERT_NE(fromBoth->GetValue(), nullptr);
  EXPECT_EQ(*fromBoth->GetValue()->TryGet<std::string>(), "v");
  EXPECT_EQ(fromBoth->GetValuesByString().size(), 1u);
  EXPECT_EQ(fromBoth->GetEventEmitter(), nullptr);
}

TEST_F(EventsTest, ReentryIsRefusedOnlyForTheSameEmitterAndEvent) {
  const VormxEventsEmitterImpl_sp second = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
  second->Subscribe("outer", Logger("second emitter outer"));
  emitter->Subscribe("inner", Logger("inner"));
  // Runs between the two checks of the guard: while it is active the table must list "outer" under
  // this emitter. The three nested calls then vary one part of the key at a time: same emitter and
  // event, other event, other emitter.
  emitter->Subscribe("outer", [&](const VormxEventPayloadImpl_sp&) {
    log.push_back("outer");
    const Vormx::PublishedEventsTable& table = Vormx::CurrentThreadPublishedEvents();
    ASSERT_NE(table.find(emitter.Get()), table.end());
    EXPECT_TRUE(table.find(emitter.Get())->second.contains("outer"));
    emitter->Publish("outer", {});  // refused silently
    emitter->Publish("inner", {});
    second->Publish("outer", {});
  });
  // Nested publications finish before Publish moves on, so this entry comes last in the log, after
  // "inner" and "second emitter outer".
  emitter->Subscribe("outer", Logger("outer after"));

  ExpectNoReport([&] { emitter->Publish("outer", {}); });
  EXPECT_EQ(log, (Log{"outer", "inner", "second emitter outer", "outer after"}));
  EXPECT_TRUE(Vormx::CurrentThreadPublishedEvents().empty());
}

TEST_F(EventsTest, ChangesDuringAPublication) {
  // Each case sets one flag, and the two logs give the calls expected from two publications in a
  // row, the second showing what the change left behind.
  struct Case {
    const char* name;
    bool subscribeLate;      // the first callback subscribes a new token
    bool unsubscribeLater;   // the first callback unsubscribes the second token
    bool unsubscribeItself;  // the first callback unsubscribes its own token
    Log firstPublication;
    Log secondPublication;
  };
  const std::vector<Case> cases = {
      {"subscription counts from the next publication", true, false, false, {"a", "b"}, {"a", "b", "late"}},
      {"unsubscribing a later token counts at once", false, true, false, {"a"}, {"a"}},
      {"unsubscribing itself ends its calls", false, false, true, {"a", "b"}, {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VormxEventsEmitterImpl_sp local = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
    Log calls;
    std::vector<VormxEventSubTokenImpl_sp> tokens;
    // The callback reaches `tokens` by reference because its own token is added only after
    // Subscribe returns. Nothing is published until both tokens are in, so indices 0 and 1 are
    // valid inside it.
    tokens.push_back(local->Subscribe("e", [&](const VormxEventPayloadImpl_sp&) {
      calls.push_back("a");
      // The size is 2 during the first publication and 3 afterwards, so the late subscriber is
      // added once. Without this check the second publication would subscribe another one.
      if (c.subscribeLate && tokens.size() == 2)
        tokens.push_back(local->Subscribe("e", [&](const VormxEventPayloadImpl_sp&) { calls.push_back("late"); }));
      // Token 1 is "b", which has not been called yet. Publish must look at the token again just
      // before its call, or "b" would still show up in the first log.
      if (c.unsubscribeLater) tokens[1]->Unsubscribe();
      if (c.unsubscribeItself) tokens[0]->Unsubscribe();
    }));
    tokens.push_back(local->Subscribe("e", [&](const VormxEventPayloadImpl_sp&) { calls.push_back("b"); }));
    local->Publish("e", {});
    EXPECT_EQ(calls, c.firstPublication);
    calls.clear();
    local->Publish("e", {});
    EXPECT_EQ(calls, c.secondPublication);
  }
}

TEST_F(EventsTest, OneShotSubscriberIsCalledOnceThenTheEventIsNoLongerListened) {
  const VormxEventSubTokenImpl_sp once = emitter->SubscribeOnce("e", Logger("once"));
  ASSERT_TRUE(once);
  EXPECT_TRUE(once->IsOnce());
  EXPECT_TRUE(emitter->IsListened("e"));
  emitter->Publish("e", {});
  emitter->Publish("e", {});
  EXPECT_EQ(log, Log{"once"});
  EXPECT_FALSE(emitter->IsListened("e"));
  Vormx::EventCallback copy;
  // An expired token has no callback to hand out, so the result is false even though the test
  // still holds the token.
  EXPECT_FALSE(once->TryGetCallbackCopy(copy));
  // Its index still counted: the next subscription takes the following one.
  EXPECT_EQ(emitter->Subscribe("e", Logger("next"))->GetIndex(), once->GetIndex() + 1);
}

TEST_F(EventsTest, ExpireIfOnceLeavesLastingTokensAlone) {
  const VormxEventSubTokenImpl_sp lasting = emitter->Subscribe("e", Logger("lasting"));
  const VormxEventSubTokenImpl_sp once = emitter->SubscribeOnce("e", Logger("once"));
  // Called by hand, outside any publication: the one-shot token expires without having run, while
  // the lasting one is unchanged.
  lasting->ExpireIfOnce();
  once->ExpireIfOnce();
  emitter->Publish("e", {});
  EXPECT_EQ(log, Log{"lasting"});
}

TEST_F(EventsTest, UnsubscribeIsIdempotentAndHarmlessAfterTheEmitterIsGone) {
  const VormxEventSubTokenImpl_sp token = emitter->Subscribe("e", Logger("x"));
  const VormxEventSubTokenImpl_sp survivor = emitter->Subscribe("e", Logger("survivor"));
  token->Unsubscribe();
  // The second call must find nothing to remove. The check below shows that it did not take the
  // survivor's entry instead.
  token->Unsubscribe();
  EXPECT_TRUE(emitter->IsListened("e"));
  survivor->Unsubscribe();
  EXPECT_FALSE(emitter->IsListened("e"));

  const VormxEventSubTokenImpl_sp orphan = emitter->Subscribe("e", Logger("orphan"));
  // The count includes the emitter and the tokens held by this test. Losing exactly one shows that
  // the emitter went while all its tokens stayed, held by their handles.
  const std::size_t liveBefore = Vormx_BaseClass::GetLiveCount();
  emitter.Reset();  // the emitter dies; the token outlives it, expired
  EXPECT_EQ(Vormx_BaseClass::GetLiveCount(), liveBefore - 1);
  Vormx::EventCallback copy;
  EXPECT_FALSE(orphan->TryGetCallbackCopy(copy));
  ExpectNoReport([&] { orphan->Unsubscribe(); });
}

// Unsubscribes a token when the last copy of the callable holding it goes.
struct UnsubscribeOnRelease {
  // Takes the address of a handle and not the handle, because the token to unsubscribe is created
  // only after this object. The handle must be filled before the object dies, as the destructor
  // dereferences it without a check.
  explicit UnsubscribeOnRelease(VormxEventSubTokenImpl_sp* target) : token(target) {}
  // A copy would unsubscribe a second time when it died. Callables therefore share one instance
  // through a shared_ptr.
  UnsubscribeOnRelease(const UnsubscribeOnRelease&) = delete;
  ~UnsubscribeOnRelease() { (*token)->Unsubscribe(); }
  VormxEventSubTokenImpl_sp* token;
};

TEST_F(EventsTest, UnsubscribeRunDuringTheEmittersDestructionDoesNotReachIt) {
  VormxEventSubTokenImpl_sp later;
  // `later` is still empty here. Its address is enough, since it is read only when the trigger is
  // destroyed.
  auto trigger = std::make_shared<UnsubscribeOnRelease>(&later);
  const VormxEventSubTokenImpl_sp first =
      emitter->Subscribe("e", [trigger](const VormxEventPayloadImpl_sp&) { (void)trigger; });
  trigger.reset();  // only the token's callable holds it now
  later = emitter->Subscribe("e", Logger("later"));
  // The destructor expires `first`, whose callable goes and unsubscribes `later` while the
  // emitter is half destroyed: that must find no emitter (and not deadlock on its lock).
  ExpectNoReport([&] { emitter.Reset(); });
  Vormx::EventCallback copy;
  EXPECT_FALSE(later->TryGetCallbackCopy(copy));
}

TEST_F(EventsTest, TryGetCallbackCopyReplacesWhatTheTargetHeld) {
  const VormxEventSubTokenImpl_sp token = emitter->Subscribe("e", Logger("token"));
  // Starts with a working callable, so that a copy which failed to overwrite it would log "old"
  // instead of "token".
  Vormx::EventCallback target = Logger("old");
  ASSERT_TRUE(token->TryGetCallbackCopy(target));
  target({});
  EXPECT_EQ(log, Log{"token"});
}

TEST_F(EventsTest, CallbackThatStartsDestructionStopsThePublication) {
  emitter->Subscribe("e", [&](const VormxEventPayloadImpl_sp&) {
    log.push_back("destroyer");
    // The test's handle still holds a count, so the object stays in memory. Publish has to notice
    // the request itself before it moves on to the next subscriber.
    emitter->RequestDestruction();
  });
  emitter->Subscribe("e", Logger("never"));
  emitter->Publish("e", {});
  EXPECT_EQ(log, Log{"destroyer"});
  emitter->Publish("e", {});  // a destroying emitter publishes nothing
  EXPECT_EQ(log, Log{"destroyer"});
  EXPECT_TRUE(Vormx::CurrentThreadPublishedEvents().empty());
}

TEST_F(EventsTest, PublishKeepsTheEmitterAliveWhenACallbackDropsItsLastCount) {
  const std::size_t liveBefore = Vormx_BaseClass::GetLiveCount();
  // Keeps the address for the call below, because the handle is emptied while that call is still
  // running.
  VormxEventsEmitterImpl* raw = emitter.Get();
  emitter->Subscribe("e", [&](const VormxEventPayloadImpl_sp&) {
    log.push_back("dropper");
    // From here on only a count held by Publish keeps the emitter alive; without it, the rest of
    // the loop would use freed memory.
    emitter.Reset();  // the test's handle was the last one outside Publish
  });
  emitter->Subscribe("e", Logger("after"));
  raw->Publish("e", {});
  // The emitter was not destroyed by the drop, so the loop went on, and it died on return.
  EXPECT_EQ(log, (Log{"dropper", "after"}));
  // Both tokens were created after the first count and their handles were discarded. With the
  // emitter gone the total is one below the start, provided that no token or payload is left; a
  // single leaked one would make the numbers equal and fail the test.
  EXPECT_LT(Vormx_BaseClass::GetLiveCount(), liveBefore);
}

TEST_F(EventsTest, OneShotSubscriberThatThrowsStaysSubscribed) {
  int calls = 0;
  emitter->SubscribeOnce("e", [&](const VormxEventPayloadImpl_sp&) {
    // Throws on the first call only, so the second publication can show that the token is still
    // there and expires after a normal return.
    if (++calls == 1) throw std::runtime_error("first time");
  });
  const std::string text = "UNEXPECTED ERROR during event \"e\" publication => first time";
  ExpectReport([&] { emitter->Publish("e", {}); }, text);
  EXPECT_TRUE(emitter->IsListened("e"));
  ExpectNoReport([&] { emitter->Publish("e", {}); });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(emitter->IsListened("e"));
}

// What a subscriber throws, and the report of each.
struct ThrowCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*thrower)();
  bool failProlog;         // the catch-block prolog raises a framework error of its own
  std::string loggedText;  // logged mode: the one line logged
  // Differs from the logged text for a plain framework error. There the first report is thrown as
  // a standard exception and reported again, so its whole text appears after a second "=>" prefix.
  std::string thrownText;  // exception mode: the text of the exception that leaves Publish
};

const std::vector<ThrowCase>& ThrowCases() {
  static const std::vector<ThrowCase> cases = {
      {"standard exception", [] { throw std::logic_error("bad state"); }, false,
       "UNEXPECTED ERROR during event \"e\" publication => bad state",
       "UNEXPECTED ERROR during event \"e\" publication => bad state"},
      {"other exception", [] { throw 42; }, false, "UNEXPECTED ERROR during event \"e\" publication!",
       "UNEXPECTED ERROR during event \"e\" publication!"},
      {"framework error", [] { VLKThrowError("framework says no"); }, false,
       "UNEXPECTED ERROR during event \"e\" publication!",
       "UNEXPECTED ERROR during event \"e\" publication => UNEXPECTED ERROR during event \"e\" publication!"},
      {"framework error raised while handling one", [] { VLKThrowError("framework says no"); }, true,
       "UNEXPECTED ERROR during event \"e\" publication => error raised in catch block",
       "UNEXPECTED ERROR during event \"e\" publication => error raised in catch block"},
  };
  return cases;
}

TEST_F(EventsTest, ExceptionsOfSubscribersAreReportedInEitherMode) {
  for (const ThrowCase& c : ThrowCases()) {
    SCOPED_TRACE(c.name);
    VLKErrorContextRecords::Reset();
    // Set after the reset, which would clear it. It makes the first catch-block prolog of this
    // case fail, so the framework error is replaced while it is being handled.
    if (c.failProlog) VLKErrorContextRecords::FailNthCatchBlockProlog(1);
    const VormxEventsEmitterImpl_sp local = Vormx::BuildSharedPtr<VormxEventsEmitterImpl>();
    Log calls;
    // Copied into a local so the callback holds the function pointer by value and does not depend
    // on the table entry.
    auto thrower = c.thrower;
    local->SubscribeOnce("e", [&calls, thrower](const VormxEventPayloadImpl_sp&) {
      calls.push_back("thrower");
      thrower();
    });
    // Shows how the modes differ: it runs after a logged report but is skipped when the report
    // leaves Publish as an exception.
    local->SubscribeOnce("e", [&calls](const VormxEventPayloadImpl_sp&) { calls.push_back("next"); });

    VLKSysLogSink::Clear();
    if (Vormx::UsesStdExceptions()) {
      try {
        local->Publish("e", {});
        ADD_FAILURE() << "the report did not leave Publish";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), c.thrownText);
      }
      EXPECT_EQ(VLKSysLogSink::Count(), 0u);
      EXPECT_EQ(calls, Log{"thrower"});  // later subscribers are not called
    } else {
      local->Publish("e", {});
      EXPECT_EQ(VLKSysLogSink::Lines(), Log{c.loggedText});
      EXPECT_EQ(calls, (Log{"thrower", "next"}));
    }
    // The failing one-shot token stays; the guard, contexts and framework errors are all undone.
    EXPECT_TRUE(local->IsListened("e"));
    EXPECT_TRUE(Vormx::CurrentThreadPublishedEvents().empty());
    const auto counts = VLKErrorContextRecords::ThisThread();
    EXPECT_EQ(counts.contextsOpened, counts.contextsClosed);
    // Each prolog that started handling an error must be ended by a flush or a rethrow. With the
    // failing prolog the error is rethrown once, in the other cases not at all.
    EXPECT_EQ(counts.prologs, counts.flushes + counts.rethrows);
    EXPECT_EQ(counts.rethrows, c.failProlog ? 1u : 0u);
    EXPECT_EQ(VLKErrorContextRecords::ErrorsAlive(), 0u);
  }
}

TEST_F(EventsTest, TokenThatCannotBeBuiltGivesAnEmptyHandleAndSpendsItsIndex) {
  VormxBaseClassTesting::FailAllocation(1);
  VormxEventSubTokenImpl_sp lost;
  // In exception mode the report leaves Subscribe before the assignment, in logged mode an empty
  // handle is assigned, so `lost` is empty either way.
  ExpectReport([&] { lost = emitter->Subscribe("e", Logger("lost")); },
               "[Vormx - BuildSharedPtr] Construction failed for \"VormxEventSubTokenImpl\"!\nReason: "
               "std::bad_alloc\nConsequence: Returns nullptr.");
  EXPECT_FALSE(lost);
  EXPECT_FALSE(emitter->IsListened("e"));
  // The lost token had already taken index 0, so the first token that is really built gets 1.
  EXPECT_EQ(emitter->Subscribe("e", Logger("kept"))->GetIndex(), 1u);
}

TEST_F(EventsTest, DefaultPayloadThatCannotBeBuiltReachesTheCallbacksEmpty) {
  std::vector<bool> emptyPayloads;
  emitter->Subscribe("e", [&](const VormxEventPayloadImpl_sp& p) { emptyPayloads.push_back(!p); });
  emitter->Subscribe("e", [&](const VormxEventPayloadImpl_sp& p) { emptyPayloads.push_back(!p); });
  VormxBaseClassTesting::FailAllocation(1);  // the payload Publish builds for an empty handle
  // The result tells the modes apart: true when the report was logged and Publish went on, false
  // when it was thrown.
  const bool logged =
      ExpectReport([&] { emitter->Publish("e", {}); },
                   "[Vormx - BuildSharedPtr] Construction failed for \"VormxEventPayloadImpl\"!\nReason: "
                   "std::bad_alloc\nConsequence: Returns nullptr.");
  // Logged: every subscriber still runs, with an empty handle. Thrown: nobody is called.
  EXPECT_EQ(emptyPayloads, logged ? (std::vector<bool>{true, true}) : std::vector<bool>{});
  EXPECT_TRUE(Vormx::CurrentThreadPublishedEvents().empty());
  emptyPayloads.clear();
  // The requested failure is used up, so this publication builds its payload and both callbacks
  // get a filled handle.
  ExpectNoReport([&] { emitter->Publish("e", {}); });
  EXPECT_EQ(emptyPayloads, (std::vector<bool>{false, false}));
}

TEST_F(EventsTest, GlobalEmitterExistsFromLoadAndNamesItselfInPayloads) {
  // A reference to the holder, not a copy: this emitter belongs to the whole program and outlives
  // the test.
  VormxEventsEmitterImpl_up& holder = Vormx::GlobalEventsEmitterHolder();
  ASSERT_TRUE(holder);
  EXPECT_NE(holder.GetCallbackID(), 0u);
  EXPECT_TRUE(holder->IsShareable());
  VormxEventsEmitterImpl* seenEmitter = nullptr;
  // A one-shot subscription leaves nothing behind on the shared emitter. A lasting one would keep
  // a reference to `seenEmitter`, a local that is gone once the test ends.
  const VormxEventSubTokenImpl_sp token = holder->SubscribeOnce(
      "onInitialization", [&](const VormxEventPayloadImpl_sp& p) { seenEmitter = p->GetEventEmitter(); });
  holder->Publish("onInitialization", {});
  EXPECT_EQ(seenEmitter, holder.Get());
  EXPECT_FALSE(holder->IsListened("onInitialization"));
}

TEST_F(EventsTest, ExactTypesOfTheEventClasses) {
  const VormxEventSubTokenImpl_sp token = emitter->Subscribe("e", Logger("x"));
  const VormxEventPayloadImpl_sp payload = Vormx::BuildSharedPtr<VormxEventPayloadImpl>();
  // The handle is first widened to the base class, so the cast has to find the exact type at run
  // time.
  EXPECT_TRUE(Vormx::ExactCast<VormxEventsEmitterImpl>(Vormx::SharedPtr<Vormx_BaseClass>(emitter)));
  EXPECT_TRUE(Vormx::ExactCast<VormxEventSubTokenImpl>(Vormx::SharedPtr<Vormx_BaseClass>(token)));
  EXPECT_EQ(token->_GetExactType()->Name(), "class VormxEventSubTokenImpl");
  // A payload is no emitter, so the cast gives an empty handle, which tests as false.
  EXPECT_FALSE(Vormx::ExactCast<VormxEventsEmitterImpl>(Vormx::SharedPtr<Vormx_BaseClass>(payload)));
}

}  // namespace
