// Remote objects and remote functions: IDs, calls by name, function registration, hooks and
// the remote events an object publishes. Runs in both error modes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "manager_fixture.h"
#include "ombrex/VormxHooks.h"
#include "report_expect.h"

namespace {

using namespace mgrtest;

// ExpectReport compares the whole text, so this has to match the module's message character for
// character.
const char* const kNotSetText = "[Vormx - RemoteFunctionImpl::Call] Underlying function is not set!";

TEST(RemoteObject, EmptyIDGetsAFreshUUIDAndAGivenIDIsKept) {
  auto first = MakeObject("", "ns");
  auto second = MakeObject("", "ns");
  EXPECT_EQ(first->GetID().size(), 36u);
  // A UUID's text is 32 hex digits and 4 hyphens; index 14 follows groups of 8 and 4 digits with
  // their hyphens and holds the version, here 4 for a random UUID.
  EXPECT_EQ(first->GetID()[14], '4');
  EXPECT_NE(first->GetID(), second->GetID());
  // The space, the slash and the mixed case show that a given ID is stored as it is, without
  // normalising.
  auto named = MakeObject("A1 x/y", "space");
  EXPECT_EQ(named->GetID(), "A1 x/y");
  EXPECT_EQ(named->GetNamespace(), "space");

  // A set drops duplicates, so 64 entries after 64 inserts means that no two generated IDs were
  // equal.
  std::set<std::string> ids;
  for (int i = 0; i < 64; ++i) ids.insert(MakeObject("", "")->GetID());
  EXPECT_EQ(ids.size(), 64u);
}

// A subclass that fixes its own ID and namespace and passes the converters on to the base
// constructor. The constructor is protected, so the test builds it through BuildSharedPtr.
class Component : public VormxVLKBaseRemoteObjectImpl {
  VormxDeclareClass(Component) protected : explicit Component(const VormxRemoteFuncBasicConverters_sp& converters)
      : VormxVLKBaseRemoteObjectImpl("X", "unused", true, "N", converters) {}
};

TEST(RemoteObject, ComponentObjectKeepsIDNamespaceAndConverters) {
  auto converters = Vormx::BuildSharedPtr<VormxRemoteFuncBasicConverters>("set-1");
  auto component = Vormx::BuildSharedPtr<Component>(converters);
  EXPECT_EQ(component->GetID(), "X");
  EXPECT_EQ(component->GetNamespace(), "N");
  // The pointers are compared, not the contents: the object must keep the very converter set it
  // was given, while a plain MakeObject has none.
  EXPECT_EQ(VormxRemoteObjectAccess::GetConverters(*component).Get(), converters.Get());
  EXPECT_EQ(VormxRemoteObjectAccess::GetConverters(*MakeObject("a", "b")).Get(), nullptr);
}

TEST(RemoteObject, CallRunsTheNamedFunctionWithItsArguments) {
  auto object = MakeObject("A1", "ns");
  VormxJSONObject seen;
  object->Add("echo",
              MakeFunction([&seen](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
                // The arguments are checked along two paths: copied out here, and echoed back
                // through the callback as the call result.
                seen = args;
                callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(args)));
              }));
  VormxJSONObject args;
  args.Set("a", VormxJSONValue(1));
  ResultProbe probe;
  ExpectNoReport([&] { object->Call("echo", probe.Callback(), args); });
  // The count is read directly after Call, so the function and its callback must have run before
  // Call returned.
  ASSERT_EQ(probe.calls, 1);
  EXPECT_TRUE(probe.last->IsSuccess());
  EXPECT_EQ(probe.last->GetCallResult().Stringify(), "{\"a\":1}");
  EXPECT_EQ(seen.Stringify(), "{\"a\":1}");
}

TEST(RemoteObject, UnknownFunctionIsReportedAndAnsweredWithAFailure) {
  auto object = MakeObject("A1", "ns");
  ResultProbe probe;
  const std::string text = "[Vormx - RemoteObjectImpl::Call] Remote Function nope not found!";
  // True means logged mode, where Call goes on after the report and still answers the caller; in
  // exception mode the throw takes the place of the answer.
  if (ExpectReport([&] { object->Call("nope", probe.Callback(), VormxJSONObject()); }, text)) {
    ASSERT_EQ(probe.calls, 1);
    ASSERT_TRUE(probe.last);
    EXPECT_FALSE(probe.last->IsSuccess());
    // HasBeenCalled separates a function that was not found from one that ran and failed; the
    // error list repeats the reported text.
    EXPECT_FALSE(probe.last->HasBeenCalled());
    EXPECT_EQ(probe.last->GetErrors(), std::vector<std::string>{text});
    EXPECT_FALSE(probe.last->GetExecCtx());
  } else {
    EXPECT_EQ(probe.calls, 0);  // the exception leaves Call before the callback
  }
}

TEST(RemoteObject, RegistrationRefusesNullAndDuplicateNames) {
  auto object = MakeObject("A1", "ns");
  ExpectReport([&] { object->Add("f", VormxRemoteFunctionImpl_sp()); },
               "[Vormx - Remote Function Impl] Empty remote function/method: f, cannot be added to object: A1");
  object->Add("f", Answering(VormxJSONValue(1)));
  // The refusal must leave the registered function alone in both modes, whether Add returns after
  // logging or throws. The call below proves it by answering 1 and not 2.
  ExpectReport([&] { object->Add("f", Answering(VormxJSONValue(2))); },
               "[Vormx - Remote Function Impl] Remote function/method with name: f already exists on object: A1");
  ResultProbe probe;
  object->Call("f", probe.Callback(), VormxJSONObject());
  ASSERT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.last->GetCallResult().Stringify(), "1");  // the first stays

  object->Add("", Answering(VormxJSONValue(3)));  // an empty name is a name
  object->Call("", probe.Callback(), VormxJSONObject());
  EXPECT_EQ(probe.last->GetCallResult().Stringify(), "3");
}

TEST(RemoteFunction, WithoutWrapperReportsAndNeverCallsBack) {
  // The braces give an empty wrapper, so there is nothing to run.
  auto function = MakeFunction({});
  ResultProbe probe;
  ExpectReport([&] { function->Call(probe.Callback(), VormxJSONObject()); }, kNotSetText);
  // Holds in both modes: a caller cannot count on the callback to learn that the wrapper was
  // unset.
  EXPECT_EQ(probe.calls, 0);
}

// Declares the arguments a and b and refuses a call whose arguments stringify to {}. HasArgument
// opens the protected lookup to the test.
class Refusing : public VormxRemoteFunctionImpl {
  VormxDeclareClass(Refusing) public : bool HasArgument(const std::string& name) const { return _HasArgument(name); }
 protected:
  Refusing() : VormxRemoteFunctionImpl("r", true, false, {{"a", 1}, {"b", 2}}, {"x"}) {}
  bool _PreCallCheck(const VormxJSONObject& arguments) const override { return arguments.Stringify() != "{}"; }
};

TEST(RemoteFunction, PreCallCheckRefusalSkipsWrapperAndReport) {
  auto function = Vormx::BuildSharedPtr<Refusing>();
  int runs = 0;
  VormxRemoteFunctionAccess::SetFunctionWrapper(
      *function, [&runs](const Vormx::RemoteFuncResultCallback&, const VormxJSONObject&) { ++runs; });
  ResultProbe probe;
  // Empty arguments fail the check, and the refusal is silent: no wrapper run, no report and no
  // callback. With a set, the text is no longer {} and the wrapper runs once.
  ExpectNoReport([&] { function->Call(probe.Callback(), VormxJSONObject()); });
  EXPECT_EQ(runs, 0);
  VormxJSONObject args;
  args.Set("a", VormxJSONValue(true));
  function->Call(probe.Callback(), args);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(probe.calls, 0);  // calling back is the wrapper's task

  EXPECT_TRUE(function->HasArgument("a"));
  EXPECT_TRUE(function->HasArgument("b"));
  // Names are matched with their case, and an undeclared empty name is not found either.
  EXPECT_FALSE(function->HasArgument("A"));
  EXPECT_FALSE(function->HasArgument(""));
}

TEST(RemoteFunction, SettingTheWrapperReplacesIt) {
  int which = 0;
  auto function = MakeFunction([&which](const Vormx::RemoteFuncResultCallback&, const VormxJSONObject&) { which = 1; });
  Vormx::RemoteFunctionWrapper second = [&which](const Vormx::RemoteFuncResultCallback&, const VormxJSONObject&) {
    which = 2;
  };
  VormxRemoteFunctionAccess::SetFunctionWrapper(*function, second);
  // An empty callback will do here because neither wrapper uses it. A final 0 would mean that no
  // wrapper ran, a 1 that the first was still in place.
  function->Call({}, VormxJSONObject());
  EXPECT_EQ(which, 2);
}

// Hook answering with the value in userData.
void BoolHook(VormxAny& result, void* userData, const VormxArgs&) { result = *static_cast<bool*>(userData); }
// Leaves an int where the caller wants a bool, to provoke the type mismatch report.
void IntHook(VormxAny& result, void*, const VormxArgs&) { result = 7; }
// Does not touch the result; userData must point to an int that lives as long as the hook can be
// called.
void CountingHook(VormxAny&, void* userData, const VormxArgs&) { ++*static_cast<int*>(userData); }

TEST(RemoteObject, HooksAreCalledByTheirKeys) {
  auto object = MakeObject("A1", "ns");
  auto hooks = std::make_shared<VormxFuncsRegistry>();
  object->SetHooksRegistry(hooks);
  // A registry is set but has no entry for the key yet, which is reported as a null entry and
  // answered with false.
  ExpectReport([&] { EXPECT_FALSE(object->MustProcessRequestsInMainThread()); }, Vormx::kNullEntryText);

  bool answer = true;
  int interruptions = 0;
  int stops = 0;
  // The three keys tie these entries to MustProcessRequestsInMainThread, ManageInterruption and
  // StopUpdate, in that order. A changed key on either side would end in the null entry report.
  hooks->Register(0xDB151D31CE469518ull, &BoolHook, &answer);
  hooks->Register(0x27D72B311EA06E52ull, &CountingHook, &interruptions);
  hooks->Register(0x3AB63DC82FC3B8CBull, &CountingHook, &stops);
  ExpectNoReport([&] {
    EXPECT_TRUE(object->MustProcessRequestsInMainThread());
    object->ManageInterruption();
    object->StopUpdate();
    object->StopUpdate();
  });
  EXPECT_EQ(interruptions, 1);
  EXPECT_EQ(stops, 2);

  // Registering under a key in use replaces the entry, so the next call gets the int from IntHook
  // instead of the earlier bool.
  hooks->Register(0xDB151D31CE469518ull, &IntHook, nullptr);
  ExpectReport([&] { EXPECT_FALSE(object->MustProcessRequestsInMainThread()); }, Vormx::kReturnTypeMismatchText);
}

// Publishing ends at the manager's Rqm node, so these tests build on the manager fixture.
class ObjectEvents : public ManagerTest {};

TEST_F(ObjectEvents, ValueFormsPickTheirPayloadByType) {
  // Init comes first: the test needs the node to exist before it can watch what is emitted.
  Manager::Init("8080");
  Rqm::Node* node = Manager::GetRqmNode();
  ASSERT_NE(node, nullptr);
  auto object = MakeObject("A1", "ns");

  VormxJSONObject data;
  data.Set("level", VormxJSONValue(5));
  VormxJSONArray array;
  array.push_back(VormxJSONValue("x"));
  NB::Binary bytes(std::vector<std::uint8_t>{1, 2, 3});

  struct Case {
    const char* what;
    VormxValue value;
    bool emitted;
    const char* eventData;  // null: binary or nothing
  };
  // JSON forms travel as text wrapped under "data", and binary goes into a buffer parameter of its
  // own. A plain integer or an empty value has no payload form, so Publish returns false and emits
  // nothing.
  const Case cases[] = {
      {"json value", VormxValue(VormxJSONValue("t")), true, "{\"data\":\"t\"}"},
      {"json object", VormxValue(data), true, "{\"data\":{\"level\":5}}"},
      {"json array", VormxValue(array), true, "{\"data\":[\"x\"]}"},
      {"binary", VormxValue(bytes), true, nullptr},
      {"integer", VormxValue(42), false, nullptr},
      {"empty", VormxValue(), false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing first lets the size check below count this case's events alone.
    node->ClearEmitted();
    EXPECT_EQ(object->Publish("changed", c.value), c.emitted);
    const auto emitted = node->Emitted();
    ASSERT_EQ(emitted.size(), c.emitted ? 1u : 0u);
    if (!c.emitted) continue;
    EXPECT_EQ(emitted[0].event, "VormxRemoteEvent");
    // The target is the object ID, the marker $VORMX$ and the event name, so A1 and "changed" give
    // A1$VORMX$changed.
    EXPECT_EQ(emitted[0].target, std::optional<std::string>("A1$VORMX$changed"));
    if (c.eventData) {
      EXPECT_EQ(emitted[0].parameters.ReadString("eventData"), std::optional<std::string>(c.eventData));
    } else {
      auto buffer = emitted[0].parameters.ReadBuffer("eventDataBinary");
      ASSERT_TRUE(buffer);
      EXPECT_EQ(buffer->size(), 3u);
      EXPECT_EQ((*buffer)[2], std::byte{3});
    }
  }
  node->ClearEmitted();
  // Publishing without a payload is valid and sends no parameters, unlike Publish with an empty
  // value, which is refused above.
  EXPECT_TRUE(object->PublishRemoteEvent("plain"));
  ASSERT_EQ(node->Emitted().size(), 1u);
  EXPECT_TRUE(node->Emitted()[0].parameters.Entries().empty());
}

}  // namespace
