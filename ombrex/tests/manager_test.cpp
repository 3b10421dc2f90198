// The communication manager: creation and port rules, the four tables, dispatch, removal on
// a destruction request, remote events and data-refresh notices. Runs in both error modes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

#include "manager_fixture.h"
#include "nimbrel/RecordingClient.h"
#include "ombrex/VormxGlobalEventsEmitter.h"
#include "report_expect.h"

namespace {

using namespace mgrtest;

// Prefix of the manager's own reports; the tests append the exact message text to it. A report
// from a remote object's own call has another prefix, so the test for that one spells it out in
// full.
const char* const kTag = "[Vormx - CommunicationManager] ";

// A manager made with a server port opens no hypervisor: it only reports the port after the given
// one as the WebSocket port, and its node joins the server pool.
TEST_F(ManagerTest, ServerPortGivesPortPlusOneAndNoHypervisor) {
  struct Case {
    const char* port;
    const char* webSocketPort;
  };
  // The leading number is taken and the rest ignored: " 42xy" reads as 42 and gives "43". Zero and
  // negative ports are accepted, so "-5" gives "-4". The last case adds one to the largest 32-bit
  // int, so the sum has to be made in a wider type to give "2147483648".
  const Case cases[] = {{"8080", "8081"}, {" 42xy", "43"}, {"+7", "8"},
                        {"-5", "-4"},     {"0", "1"},      {"2147483647", "2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    // Init leaves an existing manager as it is, so without this each later case would still see
    // "8081" from the first.
    Access::Destroy();
    Manager::Init(c.port);
    ASSERT_TRUE(Manager::IsInitialized());
    EXPECT_EQ(Manager::GetWebSocketPort(), c.webSocketPort);
    EXPECT_EQ(Access::GetHypervisor(), nullptr);
    EXPECT_NE(Manager::GetRqmNode(), nullptr);
    EXPECT_EQ(Manager::GetRqmNode()->PoolName(), "VormwerkServerPool");
  }
}

// These are the exceptions std::stoi throws: no leading digits gives invalid_argument, and
// 99999999999, which does not fit an int, gives out_of_range. They reach the caller in both error
// modes, and no half-made manager may remain.
TEST_F(ManagerTest, PortTextThatDoesNotConvertLeavesNoManager) {
  EXPECT_THROW(Manager::Init("abc"), std::invalid_argument);
  EXPECT_FALSE(Manager::IsInitialized());
  EXPECT_THROW(Manager::Init("99999999999"), std::out_of_range);
  EXPECT_FALSE(Manager::IsInitialized());
  // Both calls threw and are still counted, so the V1 manager hears of an Init before the port
  // text is converted.
  EXPECT_EQ(VormxCommunicationManager_V1::InitCount(), 2u);
}

TEST_F(ManagerTest, InitOnceHandsTheNodeOverAndAnnouncesItself) {
  int heard = 0;
  const VormxEventsEmitterImpl* namedEmitter = nullptr;
  bool hadValue = true;
  // Subscribing comes before Init because the notice is sent while the manager is being made; a
  // later subscriber would miss it. The lambda writes to locals of this test by reference, so it
  // must not stay subscribed after they are gone.
  auto token = Manager::Subscribe("onInitialization", [&](const VormxEventPayloadImpl_sp& payload) {
    ++heard;
    namedEmitter = payload->GetEventEmitter();
    hadValue = payload->GetValue() != nullptr;
  });
  ASSERT_TRUE(token);
  EXPECT_FALSE(Manager::IsInitialized());  // Subscribe creates nothing
  Manager::Init("8080");
  // The second call must change nothing: one notice heard, the port still 8081 rather than 9001,
  // and one V1 Init recorded.
  Manager::Init("9000");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(namedEmitter, Vormx::GlobalEventsEmitterHolder().Get());
  EXPECT_FALSE(hadValue);
  EXPECT_EQ(Manager::GetWebSocketPort(), "8081");
  EXPECT_EQ(VormxCommunicationManager_V1::InitCount(), 1u);
  // The V1 manager is given the node exactly once, and it is the same node the manager hands out
  // itself.
  EXPECT_EQ(VormxCommunicationManager_V1::NodesSet(), std::vector<Rqm::Node*>{Manager::GetRqmNode()});
  EXPECT_FALSE(Manager::IsQ7R());
  token->Unsubscribe();  // the subscriber's locals end here
}

TEST_F(ManagerTest, FirstLookupCreatesAManagerWithAHypervisorInTheRange) {
  // The lookup finds nothing, yet it makes a manager as a side effect. With no port given, that
  // manager has to run a hypervisor of its own.
  EXPECT_FALSE(Manager::GetRemoteObject("ns", "A1"));
  ASSERT_TRUE(Manager::IsInitialized());
  NB::Hypervisor* hypervisor = Access::GetHypervisor();
  ASSERT_NE(hypervisor, nullptr);
  EXPECT_EQ(hypervisor->Settings().GetWebSocketRange(), "50000-51000");
  EXPECT_TRUE(hypervisor->Settings().IsOnlyLocalConnection());
  // The port is picked from the range at run time, so the test can only compare it with the
  // hypervisor's own and with the bounds, both of which are allowed values.
  const int port = std::stoi(Manager::GetWebSocketPort());
  EXPECT_EQ(port, hypervisor->GetWebSocketPort());
  EXPECT_GE(port, 50000);
  EXPECT_LE(port, 51000);
  Manager::Init("8080");  // a manager made implicitly stays
  EXPECT_EQ(Manager::GetWebSocketPort(), std::to_string(port));
  // Neither the implicit creation nor the late Init reaches the V1 manager; only an Init that
  // finds no manager does.
  EXPECT_EQ(VormxCommunicationManager_V1::InitCount(), 0u);
}

// A hypervisor that fails does not stop the manager from being made. The manager goes on without a
// WebSocket port, and its node can still be used.
TEST_F(ManagerTest, FailedHypervisorIsReportedReleasedAndLeavesNoPort) {
  struct Case {
    const char* what;
    void (*inject)();
    const char* text;
  };
  const Case cases[] = {
      {"listen", [] { NB::Hypervisor::FailListenCall(1); },
       "The WebSocket hypervisor could not listen on the ports 50000-51000: "},
      {"start", [] { NB::Hypervisor::FailStartCall(1); }, "The WebSocket hypervisor could not start: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Access::Destroy();
    // The order matters: the old manager is gone before the failure is set, so the failure lands
    // in the creation that the next lookup starts. The log is cleared last so that it holds this
    // case's report alone.
    c.inject();
    VLKSysLogSink::Clear();
    EXPECT_NE(Manager::GetRqmNode(), nullptr);  // the node still serves
    EXPECT_EQ(Access::GetHypervisor(), nullptr);
    EXPECT_EQ(Manager::GetWebSocketPort(), "");
    // The accessor returning null is not enough; the context must have let go of the failed
    // hypervisor as well.
    EXPECT_FALSE(NB::Context::HasHypervisor());
    const auto lines = VLKSysLogSink::Lines();  // logged in both modes: the manager is still made
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows the colon is the cause of the failure and is left open.
    EXPECT_EQ(lines[0].rfind(std::string(kTag) + c.text, 0), 0u) << lines[0];
  }
}

TEST_F(ManagerTest, NodeThatCannotBeCreatedMakesPublishingFail) {
  // Set before Init, because the node is created while the manager is.
  Rqm::Pool::FailCreateNodeCall(1);
  Manager::Init("8080");
  EXPECT_EQ(Manager::GetRqmNode(), nullptr);
  // The handover still takes place, with a null node. The braces make a vector of one null
  // element, not an empty one.
  EXPECT_EQ(VormxCommunicationManager_V1::NodesSet(), std::vector<Rqm::Node*>{nullptr});
  // From here on each way of publishing is tried: without data, with JSON, with bytes, as a data
  // refresh and as a plain event. Each must check for the missing node and answer false.
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "changed"));
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "changed", VormxJSONValue(1)));
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "changed", NB::Binary{1}));
  EXPECT_FALSE(Access::EmitDataRefreshEvent(Manager::DataByContext(), "me", {}));
  EXPECT_FALSE(Access::EmitRqmEvent("e", Rqm::Parameters{}, {}));
}

TEST_F(ManagerTest, LookupsRefuseEmptyAndUnknownNames) {
  Manager::Init("8080");
  auto object = MakeObject("A1", "ns");
  Access::AddRemoteObject(object);
  Access::AddRemoteFunctionNS("ns", "f", Answering(VormxJSONValue(1)));
  Access::AddRemoteFunctionLib("Lib", "g", Answering(VormxJSONValue(2)));
  EXPECT_EQ(Manager::GetRemoteObject("ns", "A1").Get(), object.Get());
  EXPECT_TRUE(Manager::GetRemoteFunction("ns", "f"));
  EXPECT_TRUE(Manager::HasLibraryFunction("Lib", "g"));
  // In each pair one half is empty or unknown while the other is valid, except for the unknown
  // halves paired with a registered name, so a lookup that ignored either half would find "A1" or
  // its namespace.
  const char* const misses[][2] = {{"", "A1"}, {"ns", ""}, {"other", "A1"}, {"ns", "A2"}};
  for (const auto& miss : misses) {
    SCOPED_TRACE(std::string(miss[0]) + "|" + miss[1]);
    EXPECT_FALSE(Manager::GetRemoteObject(miss[0], miss[1]));
    ResultProbe probe;
    // False means that nothing was dispatched and the callback was not run, so the caller has to
    // produce an answer itself.
    EXPECT_FALSE(Manager::TryCallRemoteObjectFunc(miss[0], miss[1], "f", probe.Callback(), VormxJSONObject()));
    EXPECT_EQ(probe.calls, 0);
  }
  EXPECT_FALSE(Manager::GetRemoteFunction("", "f"));
  EXPECT_FALSE(Manager::GetRemoteFunction("ns", "g"));
  EXPECT_FALSE(Manager::GetRemoteFunction("Lib", "g"));  // the tables are apart
  EXPECT_FALSE(Manager::HasLibraryFunction("", "g"));
  EXPECT_FALSE(Manager::HasLibraryFunction("ns", "f"));
  ResultProbe probe;
  EXPECT_FALSE(Manager::TryCallRemoteFunction("", "f", probe.Callback(), VormxJSONObject()));
  EXPECT_FALSE(Manager::TryCallLibraryFunction("Lib", "f", probe.Callback(), VormxJSONObject()));
  EXPECT_EQ(probe.calls, 0);
}

TEST_F(ManagerTest, FunctionsOfOneScopeAreFoundByTheirNamesAndTheFirstWins) {
  Access::AddRemoteFunctionNS("ns", "one", Answering(VormxJSONValue(1)));
  Access::AddRemoteFunctionNS("ns", "two", Answering(VormxJSONValue(2)));
  // The repeated name is dropped without an exception in either mode, unlike a duplicate object,
  // which is reported. The call below must therefore still give 1, not 9.
  Access::AddRemoteFunctionNS("ns", "one", Answering(VormxJSONValue(9)));
  Access::AddRemoteFunctionLib("Lib", "one", Answering(VormxJSONValue(11)));
  Access::AddRemoteFunctionLib("Lib", "two", Answering(VormxJSONValue(12)));
  // A null function is ignored just as quietly, and its name stays unknown, so a positive
  // HasLibraryFunction means there is something to call.
  Access::AddRemoteFunctionLib("Lib", "null", VormxRemoteFunctionImpl_sp());
  EXPECT_FALSE(Manager::HasLibraryFunction("Lib", "null"));
  struct Case {
    bool library;
    const char* name;
    const char* result;
  };
  const Case cases[] = {{false, "one", "1"}, {false, "two", "2"}, {true, "one", "11"}, {true, "two", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultProbe probe;
    const bool called = c.library ? Manager::TryCallLibraryFunction("Lib", c.name, probe.Callback(), VormxJSONObject())
                                  : Manager::TryCallRemoteFunction("ns", c.name, probe.Callback(), VormxJSONObject());
    EXPECT_TRUE(called);
    // This has to stop the test on failure, since the next line dereferences the recorded result.
    ASSERT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.last->GetCallResult().Stringify(), c.result);
  }
}

TEST_F(ManagerTest, LibraryFunctionOutlivesItsRemovalInsideTheCall) {
  Manager::Init("8080");
  // The answer lives in the function's own captures, which die with the function: read after
  // the removal, it is freed memory unless the call holds a reference of its own.
  const std::string answer = "still here, read from the function's own state";
  auto function = MakeFunction([answer](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject&) {
    Access::Destroy();  // drops every table while this function runs
    callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(answer)));
  });
  Access::AddRemoteFunctionLib("Lib", "g", function);
  // Gives up the test's own reference. If it were kept, the function would survive the removal
  // anyway and the test would prove nothing about the call.
  function.Reset();
  ResultProbe probe;
  EXPECT_TRUE(Manager::TryCallLibraryFunction("Lib", "g", probe.Callback(), VormxJSONObject()));
  ASSERT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.last->GetCallResult().Stringify(), "\"" + answer + "\"");
}

// The result tells whether the object was found, not whether the function ran; a missing function
// is reported by the object itself.
TEST_F(ManagerTest, ObjectDispatchAnswersTrueAlsoForAnUnknownFunction) {
  auto object = MakeObject("A1", "ns");
  object->Add("f", Answering(VormxJSONValue(5)));
  Access::AddRemoteObject(object);
  ResultProbe probe;
  EXPECT_TRUE(Manager::TryCallRemoteObjectFunc("ns", "A1", "f", probe.Callback(), VormxJSONObject()));
  EXPECT_EQ(probe.last->GetCallResult().Stringify(), "5");
  bool answered = true;
  ExpectReport(
      [&] { answered = Manager::TryCallRemoteObjectFunc("ns", "A1", "nope", probe.Callback(), VormxJSONObject()); },
      "[Vormx - RemoteObjectImpl::Call] Remote Function nope not found!");
  // When errors are thrown, the call never returns, so there is neither a return value nor a
  // second result to look at. Otherwise the callback gets a failed result, the second after the 5
  // above, marked as not called to set it apart from a function that ran and failed.
  if (!Vormx::UsesStdExceptions()) {
    EXPECT_TRUE(answered);
    ASSERT_EQ(probe.calls, 2);
    EXPECT_FALSE(probe.last->IsSuccess());
    EXPECT_FALSE(probe.last->HasBeenCalled());
  }
}

// Turns down each call in its check, before anything could run.
class NeverChecked : public VormxRemoteFunctionImpl {
  VormxDeclareClass(NeverChecked) protected : NeverChecked() = default;
  bool _PreCallCheck(const VormxJSONObject&) const override { return false; }
};

// True here comes with no callback and no report. A caller may not take true as a promise that an
// answer will arrive.
TEST_F(ManagerTest, RefusedPreCallCheckStillCountsAsDispatched) {
  Access::AddRemoteFunctionNS("ns", "f", Vormx::BuildSharedPtr<NeverChecked>());
  ResultProbe probe;
  ExpectNoReport([&] { EXPECT_TRUE(Manager::TryCallRemoteFunction("ns", "f", probe.Callback(), VormxJSONObject())); });
  EXPECT_EQ(probe.calls, 0);
}

TEST_F(ManagerTest, RegistrationRefusalsAreReported) {
  ExpectReport([] { Access::AddRemoteObject(VormxBaseRemoteObjectImpl_sp()); },
               std::string(kTag) + "The provided object is not a valid Vormx RemoteObject!");
  // The null object is refused before a manager is made for it.
  EXPECT_FALSE(Manager::IsInitialized());

  auto first = MakeObject("A1", "ns");
  // Only the first object has this function, so calling it through the manager shows which of the
  // two equal names is registered.
  first->Add("who", Answering(VormxJSONValue("first")));
  auto second = MakeObject("A1", "ns");
  Access::AddRemoteObject(first);
  ExpectReport([&] { Access::AddRemoteObject(second); },
               std::string(kTag) + "A Remote Object in namespace 'ns' with ID 'A1' already exists!");
  EXPECT_EQ(Manager::GetRemoteObject("ns", "A1").Get(), first.Get());
  ResultProbe probe;
  EXPECT_TRUE(Manager::TryCallRemoteObjectFunc("ns", "A1", "who", probe.Callback(), VormxJSONObject()));
  EXPECT_EQ(probe.last->GetCallResult().Stringify(), "\"first\"");
  // The refused one got no callback: its destruction leaves the first registered.
  second->RequestDestruction();
  EXPECT_EQ(Manager::GetRemoteObject("ns", "A1").Get(), first.Get());
}

TEST_F(ManagerTest, ObjectBeingDestroyedIsRefused) {
  auto object = MakeObject("A1", "ns");
  bool refused = false;
  // Another of its destruction callbacks tries to register it while its destruction runs.
  struct Holder {
    // The callback takes a single void pointer, so the object and the flag travel in one struct.
    // Both it and the flag outlive the destruction request below, which runs the callback.
    TestObject* object;
    bool* refused;
  } holder{object.Get(), &refused};
  object->AddDestructionRequestCB(
      [](Vormx_BaseClass*, void* data) {
        auto* h = static_cast<Holder*>(data);
        // When errors are thrown, the refusal is caught here so that it does not unwind through
        // the running destruction and skip setting the flag.
        try {
          Access::AddRemoteObject(VormxBaseRemoteObjectImpl_sp(h->object));
        } catch (const std::runtime_error&) {
        }
        *h->refused = !Manager::GetRemoteObject("ns", "A1");
      },
      &holder, nullptr);
  VLKSysLogSink::Clear();
  object->RequestDestruction();
  EXPECT_TRUE(refused);
  // In the throwing mode the refusal ends in the handler above, so the log is compared only in the
  // other one.
  if (!Vormx::UsesStdExceptions()) {
    EXPECT_EQ(VLKSysLogSink::Lines(),
              std::vector<std::string>{
                  std::string(kTag) +
                  "The Remote Object in namespace 'ns' with ID 'A1' is being destroyed and cannot be added!"});
  }
}

TEST_F(ManagerTest, ObjectWhoseDestructionCannotBeWatchedIsRefused) {
  auto object = MakeObject("A1", "ns");
  Manager::Init("8080");
  // The failure is set after Init, so it meets the registration itself. An object that cannot be
  // watched would stay in the table after its destruction, so it must end up in neither the table
  // nor the callback keys.
  VormxBaseClassTesting::FailAddDestructionRequestCB(1);
  ExpectReport(
      [&] { Access::AddRemoteObject(object); },
      std::string(kTag) +
          "The Remote Object in namespace 'ns' with ID 'A1' cannot be watched for its destruction and is not added!");
  EXPECT_FALSE(Manager::GetRemoteObject("ns", "A1"));
  EXPECT_FALSE(Access::HasDestructionCallback("ns", "A1"));
}

TEST_F(ManagerTest, DestructionRequestRemovesTheObject) {
  auto object = MakeObject("A1", "ns");
  Access::AddRemoteObject(object);
  EXPECT_TRUE(Access::HasDestructionCallback("ns", "A1"));
  VormxBaseRemoteObjectImpl* raw = object.Get();
  // A relative count, because other objects may be alive as well. Unchanged after the Reset, it
  // shows that the manager holds a reference; one less after the request, it shows that the object
  // was freed, and the raw pointer must not be used from then on.
  const auto before = Vormx_BaseClass::GetLiveCount();
  object.Reset();  // the manager holds the last reference
  EXPECT_EQ(Vormx_BaseClass::GetLiveCount(), before);
  raw->RequestDestruction();  // frees it: the manager let go in the callback
  EXPECT_EQ(Vormx_BaseClass::GetLiveCount(), before - 1);
  EXPECT_FALSE(Manager::GetRemoteObject("ns", "A1"));
  EXPECT_FALSE(Access::HasDestructionCallback("ns", "A1"));
  // The same name can be registered again.
  auto again = MakeObject("A1", "ns");
  Access::AddRemoteObject(again);
  EXPECT_EQ(Manager::GetRemoteObject("ns", "A1").Get(), again.Get());
}

// Joined with a plain slash, both pairs would give "a/b/c". With one shared key, destroying the
// left object could drop the right one or its callback, so the keys must keep namespace and ID
// apart.
TEST_F(ManagerTest, CallbackKeysOfSlashedNamesStayApart) {
  auto left = MakeObject("c", "a/b");
  auto right = MakeObject("b/c", "a");
  Access::AddRemoteObject(left);
  Access::AddRemoteObject(right);
  EXPECT_EQ(Manager::GetRemoteObject("a/b", "c").Get(), left.Get());
  EXPECT_EQ(Manager::GetRemoteObject("a", "b/c").Get(), right.Get());
  left->RequestDestruction();
  EXPECT_FALSE(Manager::GetRemoteObject("a/b", "c"));
  EXPECT_EQ(Manager::GetRemoteObject("a", "b/c").Get(), right.Get());
  EXPECT_TRUE(Access::HasDestructionCallback("a", "b/c"));
  right->RequestDestruction();
  EXPECT_FALSE(Manager::GetRemoteObject("a", "b/c"));
}

TEST_F(ManagerTest, RemovalWithoutCallbackFlagKeepsTheObjectsCallback) {
  auto object = MakeObject("A1", "ns");
  Access::AddRemoteObject(object);
  // The ID comes first and the namespace second, the reverse of GetRemoteObject. With false, the
  // manager forgets its key but the object keeps the callback, which later runs for an object no
  // longer registered.
  Access::RemoveRemoteObject("A1", "ns", false);
  EXPECT_FALSE(Manager::GetRemoteObject("ns", "A1"));
  EXPECT_FALSE(Access::HasDestructionCallback("ns", "A1"));
  object->RequestDestruction();  // its callback finds no key and changes nothing
  Access::RemoveRemoteObject("A1", "nowhere", true);
  Access::Destroy();
  Access::RemoveRemoteObject("A1", "ns", true);  // no manager: nothing happens
  EXPECT_FALSE(Manager::IsInitialized());
}

TEST_F(ManagerTest, DestroyingTheManagerRequestsTheObjectsDestruction) {
  auto object = MakeObject("A1", "ns");
  Access::AddRemoteObject(object);
  // The test's own reference keeps the object alive past this call so that its state can be
  // examined; the count of 1 afterwards shows that the manager gave up all of its references.
  Access::Destroy();
  EXPECT_TRUE(object->IsDestroying());
  EXPECT_FALSE(Manager::IsInitialized());
  EXPECT_EQ(object->GetRefCount(), 1u);  // only ours is left
}

TEST_F(ManagerTest, EmptyEventNameWithDataIsRefusedBeforeAManagerIsMade) {
  // Both forms with data check the name first, so a refused event does not start a manager and its
  // hypervisor.
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "", VormxJSONValue(1)));
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "", NB::Binary{1}));
  EXPECT_FALSE(Manager::IsInitialized());
  EXPECT_FALSE(NB::Context::HasHypervisor());
  // The form without data looks at the name only after the manager.
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", ""));
  EXPECT_TRUE(Manager::IsInitialized());
}

TEST_F(ManagerTest, RemoteEventTargetAndParameters) {
  Manager::Init("8080");
  Rqm::Node* node = Manager::GetRqmNode();
  // The same refusals with a manager present: none of the three forms may put anything on the
  // node.
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", ""));
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "", VormxJSONValue(1)));
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "", NB::Binary{1}));
  EXPECT_TRUE(node->Emitted().empty());

  VormxJSONObject data;
  data.Set("x", VormxJSONValue(1));
  EXPECT_TRUE(Access::PublishRemoteEvent("A1", "changed", VormxJSONValue(data)));
  EXPECT_TRUE(Access::PublishRemoteEvent("A1", "raw", NB::Binary{9, 8}));
  Rqm::Parameters custom;
  custom.WriteString("k", "v");
  EXPECT_TRUE(Access::PublishRemoteEventInternal("B2", "own", custom));
  const auto emitted = node->Emitted();
  ASSERT_EQ(emitted.size(), 3u);
  // All remote events share one event name; what tells them apart is the target, made of the
  // object's ID, the splitter and the event, as in "A1$VORMX$changed".
  for (const auto& record : emitted) EXPECT_EQ(record.event, "VormxRemoteEvent");
  EXPECT_EQ(emitted[0].target, std::optional<std::string>("A1$VORMX$changed"));
  // JSON data is wrapped in an object under the key "data" and sent as text. Binary data goes
  // unwrapped under a parameter name of its own, and the internal form passes its parameters on
  // unchanged.
  EXPECT_EQ(emitted[0].parameters.ReadString("eventData"), std::optional<std::string>("{\"data\":{\"x\":1}}"));
  EXPECT_EQ(emitted[1].target, std::optional<std::string>("A1$VORMX$raw"));
  EXPECT_EQ(emitted[1].parameters.ReadBuffer("eventDataBinary"),
            (std::optional<std::vector<std::byte>>({std::byte{9}, std::byte{8}})));
  EXPECT_EQ(emitted[2].target, std::optional<std::string>("B2$VORMX$own"));
  EXPECT_EQ(emitted[2].parameters, custom);

  node->FailEmitCall(1);
  EXPECT_FALSE(Access::PublishRemoteEvent("A1", "changed"));
}

// Failures of earlier targets are lost: with three targets, a failing second emit still gives
// true, while a failing third gives false. An empty target, or an empty list, becomes one
// broadcast.
TEST_F(ManagerTest, EmitResultIsThatOfTheLastTarget) {
  Manager::Init("8080");
  Rqm::Node* node = Manager::GetRqmNode();
  struct Case {
    std::vector<std::string> targets;
    unsigned failing;  // 0: none
    bool result;
    std::size_t broadcasts;
  };
  const Case cases[] = {
      {{"t1", "t2", "t3"}, 2, true, 0},
      {{"t1", "t2", "t3"}, 3, false, 0},
      {{"t1", "", "t3"}, 0, true, 1},
      {{}, 0, true, 1},
      {{}, 1, false, 1},
  };
  for (const Case& c : cases) {
    node->ClearEmitted();
    if (c.failing) node->FailEmitCall(c.failing);
    EXPECT_EQ(Access::EmitRqmEvent("e", Rqm::Parameters{}, c.targets), c.result);
    const auto emitted = node->Emitted();
    // A failed emit is recorded too and does not stop the ones after it, so there is one record
    // for each target, and one for an empty list.
    EXPECT_EQ(emitted.size(), std::max<std::size_t>(c.targets.size(), 1));
    std::size_t broadcasts = 0;
    for (const auto& record : emitted) broadcasts += record.target ? 0 : 1;
    EXPECT_EQ(broadcasts, c.broadcasts);
  }
}

// Without exclusions a single broadcast is enough. As soon as the list holds any ID, even an
// unknown one, each remaining client gets an event of its own.
TEST_F(ManagerTest, DataRefreshBroadcastsOrTargetsTheClientsNotExcluded) {
  Manager::Init("8080");
  Rqm::Node* node = Manager::GetRqmNode();
  NB::Context& context = *Access::GetContext();
  const std::string a = NB::Context::NewClientID(), b = NB::Context::NewClientID(), c = NB::Context::NewClientID();
  // The clients must be attached to the context, since the targets are worked out from those it
  // knows.
  for (const auto& id : {a, b, c}) ASSERT_TRUE(context.AttachClient(id, std::make_shared<NB::RecordingClient>()));

  Manager::DataByContext data;
  data.emplace("ctx2", std::vector<std::string>{"x", "y"});
  data.emplace("ctx1", std::vector<std::string>{});
  struct Case {
    const char* what;
    std::vector<std::string> excluded;
    bool result;
    std::vector<std::optional<std::string>> targets;
  };
  // With everyone excluded nothing is sent and the result is false. That case must not reach the
  // plain emit with an empty target list, which would broadcast to the very clients excluded.
  const Case cases[] = {
      {"no exclusions", {}, true, {std::nullopt}},
      {"one excluded", {b}, true, {a, c}},
      {"unknown excluded", {"someone"}, true, {a, b, c}},
      {"all excluded", {c, a, b}, false, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    node->ClearEmitted();
    EXPECT_EQ(Access::EmitDataRefreshEvent(data, "editor", k.excluded), k.result);
    const auto emitted = node->Emitted();
    // Stops the test on a mismatch, because the loop indexes the expected targets by the position
    // of the emitted records. The order of the targets is compared too.
    ASSERT_EQ(emitted.size(), k.targets.size());
    for (std::size_t i = 0; i < emitted.size(); ++i) {
      EXPECT_EQ(emitted[i].event, "VormxContextsDataRefresh");
      EXPECT_EQ(emitted[i].target, k.targets[i]);
      EXPECT_EQ(emitted[i].parameters.ReadString("refreshDataByContext"),
                std::optional<std::string>("{\"ctx2\":[\"x\",\"y\"],\"ctx1\":[]}"));
      EXPECT_EQ(emitted[i].parameters.ReadString("emitter"), std::optional<std::string>("editor"));
    }
  }
}

TEST_F(ManagerTest, MarkerAndConstantsAreExported) {
  using Marker = int (*)();
  // The marker is found by its unmangled name at run time, so a rename or a hidden symbol shows up
  // as a null pointer here and not as a link error.
  auto marker = reinterpret_cast<Marker>(::dlsym(RTLD_DEFAULT, "CORVANNE_VALDRIC_ZQA2_INTERNAL_Ombrex"));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker(), 1);
  EXPECT_FALSE(Manager::IsInitialized());
  // The mangled names of the manager's static constants; they must be reachable by name from
  // outside the library, apart from having the right values.
  for (const char* symbol :
       {"_ZN29VormxCommunicationManagerImpl14ServerPoolNameE", "_ZN29VormxCommunicationManagerImpl14ClientPoolNameE",
        "_ZN29VormxCommunicationManagerImpl19RemoteEventSplitterE",
        "_ZN29VormxCommunicationManagerImpl25NamespaceObjectIDSplitterE"})
    EXPECT_NE(::dlsym(RTLD_DEFAULT, symbol), nullptr) << symbol;
  EXPECT_STREQ(Manager::ServerPoolName, "VormwerkServerPool");
  EXPECT_STREQ(Manager::ClientPoolName, "VormwerkClientPool");
  EXPECT_STREQ(Manager::RemoteEventSplitter, "$VORMX$");
  EXPECT_STREQ(Manager::NamespaceObjectIDSplitter, "/");
}

}  // namespace
