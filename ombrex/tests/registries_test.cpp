// Object references, references registries and the two registries managers, in either
// error mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx0group/VLKBaseUnknown_var.h"
#include "kx0group/VLKSysLog.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxRegistriesManagerImpl.h"
#include "ombrex/VormxVLKRegistriesManagerImpl.h"
#include "registries_fixture.h"
#include "report_expect.h"
#include "vormwerkcore/Vormx_BaseClass.h"

// Reaches the private registration of the generic registry.
struct VormxReferencesRegistryTestAccess {
  static VormxObjectReferenceImpl_sp Register(VormxReferencesRegistryImpl& registry,
                                              const VormxObjectReferenceImpl_sp& reference) {
    return registry._Register(reference);
  }
  // Registration compares ids, so a reference counts as registered when one with its raw id is
  // present.
  static bool IsRegistered(const VormxReferencesRegistryImpl& registry, const VormxObjectReferenceImpl_sp& reference) {
    return registry._IsRegistered(reference);
  }
};

// Reaches the protected registry operations of the manager.
struct VormxRegistriesManagerTestAccess {
  // Adding under a name that is already taken changes nothing and gives no sign of it; Get() shows
  // which registry is in place.
  static void Add(const VormxReferencesRegistryImpl_sp& registry) {
    VormxRegistriesManagerImpl::_AddBaseRegistry(registry);
  }
  static VormxReferencesRegistryImpl_sp Get(const std::string& name) {
    return VormxRegistriesManagerImpl::_GetBaseRegistry(name);
  }
};

namespace {

using Manager = VormxVLKRegistriesManagerImpl;
using Access = VormxReferencesRegistryTestAccess;
using ManagerAccess = VormxRegistriesManagerTestAccess;

// A generic reference whose id is {raw, sequence} given by the test.
struct GivenID {
  std::uint64_t raw;
  std::uint32_t sequence;
};
// Has the signature that VormxValueWithFunc expects and writes the id into the place it is given.
// The value plays no part; the id comes from the context.
void TakeGivenID(VormxObjectRefID* place, const VormxValue&, void* context) {
  const auto* given = static_cast<const GivenID*>(context);
  *place = VormxObjectRefID(given->raw, given->sequence);
}
VormxObjectReferenceImpl_sp MakeReference(std::uint64_t raw, std::uint32_t sequence, VormxValue value) {
  // The context points to this local, so it is valid only until this function returns. That is
  // enough because the id is taken while the reference is being constructed.
  GivenID given{raw, sequence};
  return Vormx::BuildSharedPtr<VormxObjectReferenceImpl>(
      VormxValueWithFunc<VormxObjectRefID>(std::move(value), &TakeGivenID, &given));
}

// Each test works on a registry name of its own, so tests cannot see each other's references even
// though the manager is shared by all of them.
class RegistriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VLKSysLogSink::Clear();
    // Clears any armed allocation failure. TearDown() does it again, so a test that stops early
    // cannot pass its failure on to the next one.
    VormxBaseClassTesting::Reset();
  }
  void TearDown() override {
    VormxBaseClassTesting::Reset();
    Manager::DeleteRegistry(name);
  }

  // Empty when there is no registry of this name and also when it is not exactly the
  // framework-object kind.
  VormxVLKReferencesRegistryImpl_sp Registry() {
    return Vormx::ExactCast<VormxVLKReferencesRegistryImpl>(ManagerAccess::Get(name));
  }

  const std::string name = UniqueRegistryName("objects");
  VLKBaseUnknown_var first = NewObject();
  VLKBaseUnknown_var second = NewObject();
};

TEST_F(RegistriesTest, RepeatedRegistrationReturnsTheFirstReferenceAndTakesOneCount) {
  // Counts are compared with this starting value and not with fixed numbers, since the handle
  // already holds a reference.
  const std::uint32_t countBefore = first->RefCountForTests();
  const VormxObjectReferenceImpl_sp reference = Manager::Register(name, first.Get());
  ASSERT_TRUE(reference);
  EXPECT_TRUE(reference->IsValid());
  // The raw id is the object's address, which is how a later registration recognizes the object.
  EXPECT_EQ(reference->GetID().GetRawID(), reinterpret_cast<std::uintptr_t>(first.Get()));
  // The registry takes one count for the object; the repeated registration below must not take a
  // second.
  EXPECT_EQ(first->RefCountForTests(), countBefore + 1);

  const VormxObjectReferenceImpl_sp again = Manager::Register(name, first);  // the handle form
  EXPECT_EQ(again.Get(), reference.Get());
  EXPECT_EQ(again->GetIDAsString(), reference->GetIDAsString());
  EXPECT_EQ(first->RefCountForTests(), countBefore + 1);
  EXPECT_TRUE(Manager::IsRegistered(name, first));
  EXPECT_FALSE(Manager::IsRegistered(name, second));
  EXPECT_EQ(Manager::GetObject(name, reference->GetID()), first.Get());
  EXPECT_FALSE(Manager::IsInitialized());  // the framework-object manager never has an instance
  EXPECT_TRUE(VormxRegistriesManagerImpl::IsInitialized());
}

TEST_F(RegistriesTest, HandlesOfOneImplementationShareOneReference) {
  // The adapter is an object with its own address but names the first object as its
  // implementation. Registration goes by the implementation, so both handles lead to one entry and
  // one count.
  VLKBaseUnknown_var adapter = NewObject(new AdapterObject(first.Get()));
  const std::uint32_t countBefore = first->RefCountForTests();
  const VormxObjectReferenceImpl_sp direct = Manager::Register(name, first.Get());
  const VormxObjectReferenceImpl_sp throughAdapter = Manager::Register(name, adapter.Get());
  EXPECT_EQ(direct.Get(), throughAdapter.Get());
  EXPECT_EQ(first->RefCountForTests(), countBefore + 1);
  EXPECT_EQ(Registry()->Size(), 1u);
}

TEST_F(RegistriesTest, ReRegistrationAfterRemovalGetsAHigherSequenceAndTheOldTextStillFindsIt) {
  const std::uint32_t countBefore = first->RefCountForTests();
  const VormxObjectReferenceImpl_sp old = Manager::Register(name, first.Get());
  // Saved while the object is registered, so the text carries the old sequence number.
  const VormxJSONObject oldJSON = old->ToJSON(false);
  Manager::RemoveObject(name, first);
  EXPECT_EQ(first->RefCountForTests(), countBefore);  // the count came back at once
  EXPECT_FALSE(Manager::IsRegistered(name, first.Get()));
  EXPECT_EQ(Manager::GetObjectFromJSON(name, oldJSON), nullptr);

  const VormxObjectReferenceImpl_sp renewed = Manager::Register(name, first.Get());
  ASSERT_TRUE(renewed);
  // The old reference is still held by the test but is not taken back into use; registering again
  // builds a new one.
  EXPECT_NE(renewed.Get(), old.Get());
  EXPECT_GT(renewed->GetID().GetSequence(), old->GetID().GetSequence());
  // Lookup goes by the raw id and ignores the sequence. The object's address has not changed, so
  // the old text finds it again.
  ExpectNoReport([&] { EXPECT_EQ(Manager::GetObjectFromJSON(name, oldJSON), first.Get()); });
}

TEST_F(RegistriesTest, EveryLookupByObjectSpendsASequenceNumber) {
  struct Case {
    const char* name;
    void (*between)(const std::string& registry, VLKBaseUnknown* probe);
    // A new registration spends two numbers, one for its lookup and one for the reference it
    // builds. With nothing between, the gap is therefore 2, and one extra lookup makes it 3. A new
    // registration and a repeated one add 2 and 1, which gives 5.
    std::uint32_t gap;  // sequence of the second new reference minus that of the first
  };
  const std::vector<Case> cases = {
      {"nothing between", [](const std::string&, VLKBaseUnknown*) {}, 2},
      {"IsRegistered between", [](const std::string& r, VLKBaseUnknown* p) { Manager::IsRegistered(r, p); }, 3},
      {"RemoveObject of an absent object between",
       [](const std::string& r, VLKBaseUnknown* p) { Manager::RemoveObject(r, p); }, 3},
      {"a new registration and a repeated one between",
       [](const std::string& r, VLKBaseUnknown* p) {
         Manager::Register(r, p);
         Manager::Register(r, p);
       },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a fresh registry, and the probe is new to it, so no registration of an
    // earlier case can turn a new one into a repeated one.
    const std::string registry = UniqueRegistryName("sequence");
    VLKBaseUnknown_var a = NewObject(), b = NewObject(), probe = NewObject();
    const VormxObjectReferenceImpl_sp ra = Manager::Register(registry, a.Get());  // creates the registry
    c.between(registry, probe.Get());
    const VormxObjectReferenceImpl_sp rb = Manager::Register(registry, b.Get());
    EXPECT_EQ(rb->GetID().GetSequence() - ra->GetID().GetSequence(), c.gap);
    // TearDown() removes only the fixture's own registry, so each case has to delete this one
    // itself.
    Manager::DeleteRegistry(registry);
  }
}

TEST_F(RegistriesTest, JSONFormsOfAReference) {
  const VormxObjectReferenceImpl_sp reference = Manager::Register(name, first.Get());
  const VormxJSONObject plain = reference->ToJSON(false);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(static_cast<std::string>(plain.Get("refID")), reference->GetIDAsString());
  // A framework object's value has no JSON form of its own.
  EXPECT_EQ(reference->ToJSON(true).Stringify(), plain.Stringify());

  const VormxJSONValue registered = Manager::RegisterObjectAndGetJSON(name, first.Get(), false);
  EXPECT_EQ(registered.Stringify(), plain.Stringify());
  // An empty handle and an empty registry name both give JSON null and no report.
  EXPECT_TRUE(Manager::RegisterObjectAndGetJSON(name, VLKBaseUnknown_var(), true).IsNull());
  EXPECT_TRUE(Manager::RegisterObjectAndGetJSON("", first.Get(), true).IsNull());

  // A generic reference whose value is a JSON object: its members come first, "refID" wins.
  VormxJSONObject members;
  members.Set("name", VormxJSONValue("part"));
  // Put in to collide with the key that the reference writes itself; the real id must replace it.
  members.Set("refID", VormxJSONValue("stale"));
  const VormxObjectReferenceImpl_sp generic = MakeReference(0x10, 4, VormxValue(members));
  const VormxJSONObject withValue = generic->ToJSON(true);
  EXPECT_EQ(static_cast<std::string>(withValue.Get("name")), "part");
  // The raw id is written as 16 hexadecimal digits with leading zeros, followed by a colon and the
  // sequence: 0x10 and 4 give this text.
  EXPECT_EQ(static_cast<std::string>(withValue.Get("refID")), "0000000000000010:4");
  EXPECT_EQ(generic->ToJSON(false).size(), 1u);
}

TEST_F(RegistriesTest, GetObjectFromJSONWithoutRefIDReportsTheText) {
  Manager::Register(name, first.Get());
  VormxJSONObject other;
  other.Set("id", VormxJSONValue(3));
  const struct {
    VormxJSONObject json;
    std::string text;
  } cases[] = {
      {VormxJSONObject(), "[Vormx - RegistriesManager] JSON object must have \"refID\" key!\nCurrent: {}"},
      {other, "[Vormx - RegistriesManager] JSON object must have \"refID\" key!\nCurrent: {\"id\":3}"},
  };
  for (const auto& c : cases) {
    // Starts non-null, so that a returned nullptr is visible. When the report is thrown nothing is
    // assigned, which is why the check below is left out in that mode.
    VLKBaseUnknown* found = first.Get();
    ExpectReport([&] { found = Manager::GetObjectFromJSON(name, c.json); }, c.text);
    if (!Vormx::UsesStdExceptions()) {
      EXPECT_EQ(found, nullptr);
    }
  }
  // A "refID" for a name without a registry: nothing, and no report.
  const VormxJSONObject json = Manager::Register(name, first.Get())->ToJSON(false);
  ExpectNoReport([&] { EXPECT_EQ(Manager::GetObjectFromJSON(UniqueRegistryName("absent"), json), nullptr); });
}

TEST_F(RegistriesTest, EmptyNamesNullObjectsAndForeignRegistriesGiveNothing) {
  ExpectNoReport([&] {
    // Invalid input is turned away before a registry is made for the name, and without a report,
    // as the whole block checks.
    EXPECT_FALSE(Manager::Register("", first.Get()));
    EXPECT_FALSE(Manager::Register(name, static_cast<VLKBaseUnknown*>(nullptr)));
    EXPECT_FALSE(Manager::Register(name, VLKBaseUnknown_var()));
    EXPECT_FALSE(VormxRegistriesManagerImpl::HasRegistry(""));
    EXPECT_FALSE(VormxRegistriesManagerImpl::HasRegistry(name));  // nothing was created
    EXPECT_FALSE(Manager::IsRegistered("", first.Get()));
    EXPECT_EQ(Manager::GetObject("", VormxObjectRefID(1, 1)), nullptr);
    Manager::RemoveObject(name, VLKBaseUnknown_var());
    // Removing from a name that has no registry does nothing.
    Manager::Remove(name, VormxObjectRefID(1, 1));
  });
  const VormxObjectReferenceImpl_sp reference = Manager::Register(name, first.Get());
  EXPECT_TRUE(VormxRegistriesManagerImpl::HasRegistry(name));
  // The generic GetRef accepts only registries of exactly the generic type.
  EXPECT_FALSE(VormxRegistriesManagerImpl::GetRef(name, reference->GetID()));
  EXPECT_FALSE(Manager::GetRef(name, reference->GetID()));
  // The reference is there all the same: asking the registry itself finds it, so the empty answers
  // above come from the type check.
  EXPECT_EQ(Registry()->GetRef(reference->GetID()).Get(), reference.Get());
}

TEST_F(RegistriesTest, GenericRegistryKeepsTheFirstReferenceOfAnIDAndItsNameTakenFirst) {
  const VormxReferencesRegistryImpl_sp registry = Vormx::BuildSharedPtr<VormxReferencesRegistryImpl>(name);
  ManagerAccess::Add(registry);
  ManagerAccess::Add(Vormx::BuildSharedPtr<VormxReferencesRegistryImpl>(name));  // the name is taken
  EXPECT_EQ(ManagerAccess::Get(name).Get(), registry.Get());

  const VormxObjectReferenceImpl_sp one = MakeReference(0xA, 1, VormxValue(1));
  // Same raw id with another sequence, which the registry treats as the same entry. Registering it
  // returns the first reference and drops this one.
  const VormxObjectReferenceImpl_sp sameRaw = MakeReference(0xA, 2, VormxValue(2));
  EXPECT_FALSE(Access::IsRegistered(*registry, one));
  EXPECT_EQ(Access::Register(*registry, one).Get(), one.Get());
  EXPECT_EQ(Access::Register(*registry, sameRaw).Get(), one.Get());
  EXPECT_TRUE(Access::IsRegistered(*registry, one));
  EXPECT_FALSE(Access::Register(*registry, {}));
  EXPECT_EQ(registry->Size(), 1u);
  // Sequence 9 was never given out; the raw id alone decides.
  EXPECT_EQ(VormxRegistriesManagerImpl::GetRef(name, VormxObjectRefID(0xA, 9)).Get(), one.Get());

  EXPECT_EQ(registry->Remove(one->GetID()).Get(), one.Get());
  EXPECT_TRUE(registry->Empty());
  EXPECT_FALSE(registry->Remove(one->GetID()));

  // A registry being destroyed refuses registration and removal; lookups still work.
  EXPECT_EQ(Access::Register(*registry, one).Get(), one.Get());
  // The manager and this test still hold the registry, so it stays in memory and can be asked
  // while it is being destroyed.
  registry->RequestDestruction();
  EXPECT_FALSE(Access::Register(*registry, MakeReference(0xB, 3, VormxValue(3))));
  EXPECT_FALSE(registry->Remove(one->GetID()));
  EXPECT_TRUE(registry->IsIDRegistered(one->GetID()));
}

TEST_F(RegistriesTest, FrameworkOperationsLeaveARegistryOfAnotherTypeAlone) {
  const VormxReferencesRegistryImpl_sp generic = Vormx::BuildSharedPtr<VormxReferencesRegistryImpl>(name);
  ManagerAccess::Add(generic);
  // Carries the first object's address as its raw id, so a lookup by id alone would find it. Only
  // the check of the registry's type keeps the framework operations away from it.
  const VormxObjectReferenceImpl_sp present =
      MakeReference(reinterpret_cast<std::uintptr_t>(first.Get()), 1, VormxValue(1));
  Access::Register(*generic, present);
  const std::uint32_t countBefore = first->RefCountForTests();
  // The mismatch is not reported; each operation just gives nothing.
  ExpectNoReport([&] {
    EXPECT_FALSE(Manager::Register(name, first.Get()));
    EXPECT_TRUE(Manager::RegisterObjectAndGetJSON(name, first, false).IsNull());
    EXPECT_FALSE(Manager::IsRegistered(name, first.Get()));
    EXPECT_EQ(Manager::GetObject(name, present->GetID()), nullptr);
    EXPECT_EQ(Manager::GetObjectFromJSON(name, present->ToJSON(false)), nullptr);
    Manager::RemoveObject(name, first.Get());
    Manager::Remove(name, present->GetID());
  });
  EXPECT_EQ(first->RefCountForTests(), countBefore);                  // no count taken, none given back
  EXPECT_EQ(ManagerAccess::Get(name).Get(), generic.Get());           // not replaced
  EXPECT_EQ(generic->GetRef(present->GetID()).Get(), present.Get());  // and untouched
}

TEST_F(RegistriesTest, ReferenceWithoutAFunctionHasTheInvalidID) {
  // When reports are thrown, the exception leaves the constructor and there is no reference whose
  // state could be examined.
  if (Vormx::UsesStdExceptions()) GTEST_SKIP() << "the report ends the construction in this mode";
  VormxObjectReferenceImpl_sp reference;
  ExpectReport(
      [&] {
        reference = Vormx::BuildSharedPtr<VormxObjectReferenceImpl>(
            VormxValueWithFunc<VormxObjectRefID>(VormxValue(5), nullptr));
      },
      "[Vormx - ValueWithFunc] No function to execute!");
  ASSERT_TRUE(reference);
  // The id keeps its default value, because nothing was there to compute one.
  EXPECT_EQ(reference->GetIDAsString(), VormxObjectRefID().ToString());
  EXPECT_FALSE(reference->IsValid());
  // A reference needs a value as well as an id. Zero is a value, so the next one is valid.
  EXPECT_FALSE(MakeReference(0x1, 1, VormxValue())->IsValid());  // no value
  EXPECT_TRUE(MakeReference(0x1, 1, VormxValue(0))->IsValid());
}

TEST_F(RegistriesTest, DestroyingARegistryGivesBackExactlyOneCountPerObject) {
  VLKBaseUnknown_var third = NewObject();
  const std::vector<VLKBaseUnknown*> objects = {first.Get(), second.Get(), third.Get()};
  std::vector<std::uint32_t> before;
  // Each object is measured separately, so a count returned to the wrong object would show.
  for (VLKBaseUnknown* object : objects) before.push_back(object->RefCountForTests());
  for (VLKBaseUnknown* object : objects) Manager::Register(name, object);
  Manager::Register(name, first.Get());  // twice: still one count
  // A second owner of the registry, so deleting it from the manager does not yet destroy it.
  VormxVLKReferencesRegistryImpl_sp held = Registry();
  Manager::DeleteRegistry(name);
  EXPECT_FALSE(VormxRegistriesManagerImpl::HasRegistry(name));
  // Registered twice but counted once, and the count is still held because the registry still
  // exists.
  EXPECT_EQ(first->RefCountForTests(), before[0] + 1);  // a caller's handle keeps the registry
  // The last owner goes, the registry is destroyed, and every count must be back where it started.
  held.Reset();
  for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->RefCountForTests(), before[i]) << i;
}

TEST_F(RegistriesTest, RemovalGivesTheCountBackWhileCallersStillHoldTheReference) {
  const std::uint32_t countBefore = first->RefCountForTests();
  const VormxObjectReferenceImpl_sp reference = Manager::Register(name, first.Get());
  Manager::Remove(name, reference->GetID());
  // The count belongs to the registration, not to the reference, so it is returned although the
  // test still holds the reference.
  EXPECT_EQ(first->RefCountForTests(), countBefore);
  // IsValid() looks only at the reference's own value and id and does not notice the removal, so
  // it is no proof that the object is still registered.
  EXPECT_TRUE(reference->IsValid());
  Manager::Remove(name, reference->GetID());  // already gone: nothing more is released
  EXPECT_EQ(first->RefCountForTests(), countBefore);
  // The base Remove of the registry takes the reference out and releases nothing.
  const VormxObjectReferenceImpl_sp again = Manager::Register(name, first.Get());
  // Through the base-class pointer the base version of Remove() is called, which knows nothing of
  // the counts on framework objects.
  VormxReferencesRegistryImpl_sp asBase = Registry();
  EXPECT_EQ(asBase->Remove(again->GetID()).Get(), again.Get());
  EXPECT_EQ(first->RefCountForTests(), countBefore + 1);
  // Balances that count by hand; otherwise the object would never be freed.
  first->Release();  // what that removal left behind
}

TEST_F(RegistriesTest, ReferenceThatCannotBeBuiltGivesItsCountBack) {
  Manager::Register(name, second.Get());  // the registry exists before the failure is armed
  const std::uint32_t countBefore = first->RefCountForTests();
  // Makes the next allocation fail. As the registry is already there, that is the one for the new
  // reference.
  VormxBaseClassTesting::FailAllocation(1);
  VormxObjectReferenceImpl_sp reference;
  ExpectReport([&] { reference = Manager::Register(name, first.Get()); },
               "[Vormx - BuildSharedPtr] Construction failed for \"VormxObjectReferenceImpl\"!\nReason: "
               "std::bad_alloc\nConsequence: Returns nullptr.");
  EXPECT_FALSE(reference);
  // The count taken for the registration has to be returned when no reference comes of it, or the
  // object would leak.
  EXPECT_EQ(first->RefCountForTests(), countBefore);
  EXPECT_FALSE(Manager::IsRegistered(name, first.Get()));
  // The failure is used up after one allocation, so the same call now succeeds.
  EXPECT_TRUE(Manager::Register(name, first.Get()));  // and it registers normally afterwards
}

TEST_F(RegistriesTest, RegistryThatCannotBeBuiltTakesNoCountAndLeavesTheNameFree) {
  VormxRegistriesManagerImpl::HasRegistry(name);  // the manager exists before the failure is armed
  const std::uint32_t countBefore = first->RefCountForTests();
  // The name has no registry yet, so this time the failure hits the registry itself, before any
  // count is taken.
  VormxBaseClassTesting::FailAllocation(1);
  VormxObjectReferenceImpl_sp reference;
  ExpectReport([&] { reference = Manager::Register(name, first.Get()); },
               "[Vormx - BuildSharedPtr] Construction failed for \"VormxVLKReferencesRegistryImpl\"!\nReason: "
               "std::bad_alloc\nConsequence: Returns nullptr.");
  EXPECT_FALSE(reference);
  EXPECT_EQ(first->RefCountForTests(), countBefore);
  // A failed registry must not leave an empty entry under its name, which would block the retry
  // below.
  EXPECT_FALSE(VormxRegistriesManagerImpl::HasRegistry(name));
  EXPECT_TRUE(Manager::Register(name, first.Get()));  // the next attempt builds it
  EXPECT_TRUE(VormxRegistriesManagerImpl::HasRegistry(name));
}

TEST_F(RegistriesTest, ExactTypesOfTheRegistryClasses) {
  Manager::Register(name, first.Get());
  const VormxReferencesRegistryImpl_sp base = ManagerAccess::Get(name);
  // The pointer has the base type, but the object was built as the framework-object registry, so
  // even a cast to the pointer's own type gives nothing.
  EXPECT_FALSE(Vormx::ExactCast<VormxReferencesRegistryImpl>(base));
  EXPECT_TRUE(Vormx::ExactCast<VormxVLKReferencesRegistryImpl>(base));
  const VormxReferencesRegistryImpl_sp generic = Vormx::BuildSharedPtr<VormxReferencesRegistryImpl>(name);
  EXPECT_FALSE(Vormx::ExactCast<VormxVLKReferencesRegistryImpl>(generic));
  EXPECT_EQ(generic->GetName(), name);
  // The manager is a singleton and gives out no shared pointer to itself.
  EXPECT_FALSE(VormxRegistriesManagerImpl::_upInstance->GetSharedPtr());
}

}  // namespace
