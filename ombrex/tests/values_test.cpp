// Typed values, the JSON text cast, type names, Vormx::Function and hooks, in either
// error mode.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ombrex/VormxFunction.h"
#include "ombrex/VormxHooks.h"
#include "ombrex/VormxModuleObjects.h"
#include "ombrex/VormxRawTypeName.h"
#include "ombrex/VormxValues.h"
#include "report_expect.h"

namespace {

// Builds the full report expected from GetRawValue, line breaks included, from the requested and
// the stored type name.
std::string Mismatch(const std::string& requested, const std::string& stored) {
  return "[VormxAny] Type mismatch in GetRawValue<T>()!\nRequested type: '" + requested + "';Stored type: '" + stored +
         "'.\nReturning default value.";
}

TEST(RawTypeName, SpellsNamesAsTheMessagesDo) {
  EXPECT_EQ(Vormx::RawTypeName<NB::Binary>(), "class NB::Binary");
  EXPECT_EQ(Vormx::RawTypeName<VormxJSONObject>(), "class VormxJSONObject");
  // A template is named by its first argument: std::string is a basic_string of char and gives
  // "char", just as std::vector<int> gives "int".
  EXPECT_EQ(Vormx::RawTypeName<std::string>(), "char");
  EXPECT_EQ(Vormx::RawTypeName<bool>(), "bool");
  EXPECT_EQ(Vormx::RawTypeName<std::vector<int>>(), "int");

  struct Case {
    const char* signature;
    const char* name;
  };
  // Signatures are fed to the parser as text, so these cases do not depend on the compiler running
  // the test. Text without a complete template argument must give an empty name.
  const Case cases[] = {
      {"x __cdecl Vormx::RawTypeName<class Foo>(void)", "class Foo"},
      {"x __cdecl Vormx::RawTypeName<class std::vector<int,class std::allocator<int> > >(void)", "int"},
      {"no template here(void)", ""},
      {"broken <unclosed(void)", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Vormx::detail::ParseRawTypeName(c.signature), c.name) << c.signature;
}

TEST(GetRawValue, GivesTheStoredValueWithoutAReport) {
  VormxAny binary = NB::Binary{1, 2, 3};
  VormxAny flag = true;
  VormxAny object = VormxJSONObject();
  VormxAny json = VormxJSONValue("text");
  ExpectNoReport([&] {
    EXPECT_EQ(binary.GetRawValue<NB::Binary>(), (NB::Binary{1, 2, 3}));
    EXPECT_TRUE(flag.GetRawValue<bool>());
    EXPECT_TRUE(object.GetRawValue<VormxJSONObject>().empty());
    EXPECT_EQ(*json.GetRawValue<VormxJSONValue>().GetIf<std::string>(), "text");
    // Equal addresses show that no copy is made, so the reference is good only as long as the
    // VormxAny keeps that value.
    EXPECT_EQ(&binary.GetRawValue<NB::Binary>(), binary.TryGet<NB::Binary>()) << "a reference to the stored value";
  });
}

// A failed access reports and then returns a shared default object instead of a new one, which is
// why the cases compare addresses.
TEST(GetRawValue, MismatchReportsAndGivesTheDefault) {
  VormxAny text = std::string("not a bool");
  VormxAny number = 42;
  VormxAny empty;
  struct Case {
    const char* name;
    // Returning the address as const void* lets one table cover accesses of different types.
    std::function<const void*()> access;
    const void* fallback;
    std::string report;
  };
  const std::vector<Case> cases = {
      {"bool of a string", [&] { return static_cast<const void*>(&text.GetRawValue<bool>()); }, &Vormx::FalseValue(),
       Mismatch("bool", "std::string")},
      {"binary of an int", [&] { return static_cast<const void*>(&number.GetRawValue<NB::Binary>()); },
       &Vormx::EmptyBinary(), Mismatch("class NB::Binary", "int")},
      {"array of nothing", [&] { return static_cast<const void*>(&empty.GetRawValue<VormxJSONArray>()); },
       &Vormx::EmptyJSONArray(), Mismatch("class VormxJSONArray", "empty")},
      {"object of a string", [&] { return static_cast<const void*>(&text.GetRawValue<VormxJSONObject>()); },
       &Vormx::EmptyJSONObject(), Mismatch("class VormxJSONObject", "std::string")},
      {"JSON value of an int", [&] { return static_cast<const void*>(&number.GetRawValue<VormxJSONValue>()); },
       &Vormx::NullJSONValue(), Mismatch("class VormxJSONValue", "int")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const void* got = nullptr;
    // In exception mode the access throws before `got` is assigned, so the fallback is checked in
    // logged mode alone.
    if (ExpectReport([&] { got = c.access(); }, c.report)) {
      EXPECT_EQ(got, c.fallback);
    }
  }
  // Checked after all the cases, to show that handing out the shared defaults has not changed
  // their values.
  EXPECT_FALSE(Vormx::FalseValue());
  EXPECT_TRUE(Vormx::EmptyBinary().IsEmpty());
  EXPECT_TRUE(Vormx::NullJSONValue().IsNull());
}

TEST(JSONTextCast, StringsNullAndOtherAlternatives) {
  ExpectNoReport([] {
    EXPECT_EQ(static_cast<std::string>(VormxJSONValue("refid-text")), "refid-text");
    // Null is the one alternative besides a string that casts silently, giving empty text.
    EXPECT_EQ(static_cast<std::string>(VormxJSONValue()), "");
  });
  struct Case {
    VormxJSONValue value;
    const char* type;
  };
  // 1 << 63 is 9223372036854775808, one above the largest signed 64-bit integer, so this value has
  // to be kept as unsigned; 12 fits and counts as integer.
  const std::vector<Case> cases = {
      {VormxJSONValue(12), "integer"}, {VormxJSONValue(true), "boolean"},
      {VormxJSONValue(1.5), "real"},   {VormxJSONValue(std::uint64_t{1} << 63), "unsigned"},
      {VormxJSONObject(), "object"},   {VormxJSONArray(), "array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The starting text differs from the expected result, so an empty string afterwards proves
    // that the cast returned one.
    std::string text = "untouched";
    if (ExpectReport([&] { text = static_cast<std::string>(c.value); },
                     std::string("[Vormx - JSON Value] Invalid cast to char! Current type: ") + c.type)) {
      EXPECT_EQ(text, "");
    }
  }
}

TEST(FrameworkObjectHolder, KeepsThePointerHasNoJSONAndNeverEquals) {
  // Only the address travels here: any storage stands for the framework object.
  alignas(16) static char storage[16];
  // The pointer must not be dereferenced, since no VLKBaseUnknown was ever constructed in this
  // storage.
  VLKBaseUnknown* const object = reinterpret_cast<VLKBaseUnknown*>(storage);
  VormxAny held = object;
  EXPECT_EQ(held.GetTypeName(), "class VLKBaseUnknown*");
  // "class " is 6 characters, VLKBaseUnknown 14 and the star 1, which makes 21 with no terminator
  // or padding counted.
  EXPECT_EQ(held.GetTypeName().size(), 21u);
  EXPECT_TRUE(held.Is<VLKBaseUnknown*>());
  EXPECT_EQ(*held.TryGet<VLKBaseUnknown*>(), object);
  VormxAny copy = held;
  EXPECT_EQ(*copy.TryGet<VLKBaseUnknown*>(), object);
  // Both hold the same address and still compare unequal, so code that looks for a given object
  // must compare the pointers taken out with TryGet.
  EXPECT_FALSE(copy == held);
  EXPECT_TRUE(held.ToJSON().IsNull());
  EXPECT_EQ(held.GetRaw()->GetFlags(), 0);
}

TEST(Function, EmptyInlineAndHeapCallables) {
  Vormx::Function<int(int)> empty;
  EXPECT_FALSE(empty);
  // Starts at -1 so that the 0 checked below must come from the empty call, which returns a
  // default int after its report.
  int result = -1;
  if (ExpectReport([&] { result = empty(3); }, Vormx::kEmptyFunctionText)) {
    EXPECT_EQ(result, 0) << "nothing was called";
  }

  int calls = 0;
  Vormx::Function<int(int)> small = [&calls](int x) {
    ++calls;
    return x + 1;
  };
  // A lambda that captures one reference is small enough for the function's own storage, so the
  // later move and copy cover the inline path.
  EXPECT_TRUE(small.IsInline());
  std::array<char, 64> padding{};
  padding[0] = 5;
  Vormx::Function<int(int)> large = [padding, &calls](int x) {
    ++calls;
    return x + padding[0];
  };
  EXPECT_FALSE(large.IsInline()) << "a 72-byte callable lives on the heap";
  ExpectNoReport([&] {
    EXPECT_EQ(small(1), 2);
    // 1 + padding[0] is 1 + 5 = 6, so the captured array was really carried to the heap.
    EXPECT_EQ(large(1), 6);
  });
  EXPECT_EQ(calls, 2);

  // Copies and moves keep working, and a moved-from function is empty.
  Vormx::Function<int(int)> copy = large;
  // `copy` comes from the heap callable and `moved` from the inline one, so both kinds of storage
  // are duplicated or handed over here.
  Vormx::Function<int(int)> moved = std::move(small);
  EXPECT_FALSE(small);
  EXPECT_EQ(copy(2), 7);
  EXPECT_EQ(moved(2), 3);
  // Assigning over a function that already holds something must drop the heap callable and take
  // the inline one: 10 now gives 10 + 1 = 11, not 15.
  copy = moved;
  EXPECT_EQ(copy(10), 11);
  copy.Reset();
  EXPECT_FALSE(copy);
}

TEST(Function, DestroysWhatItHoldsExactlyOnce) {
  auto token = std::make_shared<int>(7);
  {
    Vormx::Function<int()> inlineHeld = [token] { return *token; };
    Vormx::Function<int()> heapHeld = [token, pad = std::array<char, 64>{}] { return *token + pad[0]; };
    Vormx::Function<int()> copy = heapHeld;
    Vormx::Function<int()> moved = std::move(inlineHeld);
    // The four owners are token itself, heapHeld, copy and moved. inlineHeld no longer counts,
    // because the move took its capture along.
    EXPECT_EQ(token.use_count(), 4);
    moved.Reset();
    EXPECT_EQ(token.use_count(), 3);
  }
  // Leaving the scope destroys heapHeld and copy, from 3 down to 1. A higher number would mean a
  // leaked capture, a lower one a double destruction.
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Function, PassesReferenceArguments) {
  Vormx::Function<void(const std::string&, std::vector<int>&)> append =
      [](const std::string& s, std::vector<int>& out) { out.push_back(static_cast<int>(s.size())); };
  std::vector<int> out;
  // The second argument has to reach the lambda as the caller's own vector; a copy made on the way
  // would leave `out` empty.
  append("four", out);
  EXPECT_EQ(out, std::vector<int>{4});
}

// Passed to the hook as userData: it counts the calls and supplies the answer. A default answer
// stays empty, which plays a hook that sets no result.
struct HookProbe {
  int calls = 0;
  VormxAny answer;
};
void AnsweringHook(VormxAny& result, void* userData, const VormxArgs& args) {
  auto* probe = static_cast<HookProbe*>(userData);
  ++probe->calls;
  EXPECT_TRUE(args.empty());
  EXPECT_FALSE(result.HasValue()) << "a fresh result";
  result = probe->answer;
}

// The same key that MustProcessRequestsInMainThread looks up in the remote object tests.
constexpr std::uint64_t kHookKey = 0xDB151D31CE469518ull;

TEST(Hooks, BoolHookGivesTheHooksBool) {
  VormxBaseImpl object;
  auto hooks = std::make_shared<VormxFuncsRegistry>();
  object.SetHooksRegistry(hooks);
  HookProbe probe;
  probe.answer = true;
  hooks->Register(kHookKey, &AnsweringHook, &probe);
  ExpectNoReport([&] {
    EXPECT_TRUE(Vormx::CallBoolHook(object, kHookKey));
    // The plain call runs the same hook and ignores the bool it leaves behind.
    Vormx::CallHook(object, kHookKey);
  });
  EXPECT_EQ(probe.calls, 2);
  // Two calls make two lookups, so the entry is fetched anew for each call and not remembered.
  EXPECT_EQ(hooks->GetLookedUpKeys(), (std::vector<std::uint64_t>{kHookKey, kHookKey}));
}

// The cases follow a hook call from registry to entry to callback to result, breaking it at one
// step at a time.
TEST(Hooks, EveryFailureReportsAndGivesFalse) {
  struct Case {
    const char* name;
    bool registry;
    bool registered;
    VormxFuncsCallback callback;
    bool failLookup;
    VormxAny answer;
    std::string report;
    // False where the hook itself runs and only its result is wrong: CallHook does not look at the
    // result and so has nothing to report.
    bool reportedByPlainHook;
  };
  const std::vector<Case> cases = {
      {"no registry", false, false, nullptr, false, {}, Vormx::kNoHooksRegistryText, true},
      {"no entry", true, false, nullptr, false, {}, Vormx::kNullEntryText, true},
      {"lookup fails", true, true, &AnsweringHook, true, true, Vormx::kNullEntryText, true},
      {"entry without callback", true, true, nullptr, false, {}, Vormx::kUninitialisedFunctionText, true},
      {"result left empty", true, true, &AnsweringHook, false, {}, Vormx::kReturnTypeMismatchText, false},
      {"result of another type", true, true, &AnsweringHook, false, std::string("yes"), Vormx::kReturnTypeMismatchText,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VormxBaseImpl object;
    auto hooks = std::make_shared<VormxFuncsRegistry>();
    HookProbe probe;
    probe.answer = c.answer;
    if (c.registry) object.SetHooksRegistry(hooks);
    if (c.registered) hooks->Register(kHookKey, c.callback, &probe);
    // Makes the next lookup fail although the entry is registered, which must look the same as
    // having no entry.
    if (c.failLookup) hooks->FailGetEntryByKey(1);
    // Starts as true so that a false afterwards must have come from CallBoolHook.
    bool answer = true;
    if (ExpectReport([&] { answer = Vormx::CallBoolHook(object, kHookKey); }, c.report)) {
      EXPECT_FALSE(answer);
    }
    // The failure has to be set up again, as the call above used it up.
    if (c.failLookup) hooks->FailGetEntryByKey(1);
    if (c.reportedByPlainHook) {
      ExpectReport([&] { Vormx::CallHook(object, kHookKey); }, c.report);
    } else {
      ExpectNoReport([&] { Vormx::CallHook(object, kHookKey); });
    }
  }
}

}  // namespace
