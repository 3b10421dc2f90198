// Shared pointers, factories, exact casts and singleton holders, in either error mode.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxSharedPtr.h"
#include "ombrex/VormxUniquePtr.h"
#include "report_expect.h"
#include "vormwerkcore/VormxBaseImpl.h"

// Test classes live in the global namespace, so the reports name them plainly.
std::vector<std::string> g_deleted;

// Writes its name to g_deleted when destroyed, so tests can check which objects went and in what
// order. The constructor fails on request.
class VormxProbeImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxProbeImpl) public : explicit VormxProbeImpl(std::string name = "probe", bool fail = false)
      : m_name(std::move(name)) {
    // The destructor does not run for an object whose constructor threw, so a failed probe never
    // appears in g_deleted.
    if (fail) throw std::invalid_argument("no probe today");
  }
  ~VormxProbeImpl() override { g_deleted.push_back(m_name); }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
};

class VormxDerivedProbeImpl : public VormxProbeImpl {
  VormxDeclareClass(VormxDerivedProbeImpl) public : using VormxProbeImpl::VormxProbeImpl;
};

// Requests its own destruction while being built.
class VormxSelfDestroyingImpl : public VormxBaseImpl {
  // The request comes before the factory has handed out any reference, so nobody owns the object
  // yet.
  VormxDeclareClass(VormxSelfDestroyingImpl) public : VormxSelfDestroyingImpl() { RequestDestruction(); }
};

class VormxSingletonProbeImpl : public VormxBaseImpl {
  VormxDeclareSingletonClass(VormxSingletonProbeImpl) public : ~VormxSingletonProbeImpl() override {
    g_deleted.push_back("singleton");
  }
  // What code running while the object is destroyed sees of its holder.
  static inline Vormx::UniquePtr<VormxSingletonProbeImpl>* s_holder = nullptr;
  static inline std::vector<bool> s_holderEmptyDuringDestruction;
  // Called when destruction begins. It notes whether the holder has already let go, and notes
  // nothing while no holder is set.
  void _OnDestructionRequestBegin() override {
    if (s_holder) s_holderEmptyDuringDestruction.push_back(s_holder->Get() == nullptr);
  }
};

// Built only through the factories, and destroyed only through the base class.
class VormxGuardedImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxGuardedImpl) protected : explicit VormxGuardedImpl(int value) : m_value(value) {}
  ~VormxGuardedImpl() override { g_deleted.push_back("guarded"); }

 public:
  int Value() const { return m_value; }

 private:
  int m_value;
};

using VormxProbeImpl_sp = Vormx::SharedPtr<VormxProbeImpl>;

namespace {

// Compares the number of live objects before and after each test. An object that is leaked fails
// the test that made it, even if the test itself never looks at it.
class PointersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_deleted.clear();
    // Earlier tests pointed this at a holder on their own stack, which no longer exists.
    VormxSingletonProbeImpl::s_holder = nullptr;
    VormxSingletonProbeImpl::s_holderEmptyDuringDestruction.clear();
    m_live = Vormx_BaseClass::GetLiveCount();
  }
  void TearDown() override { EXPECT_EQ(Vormx_BaseClass::GetLiveCount(), m_live); }
  std::size_t m_live = 0;
};

TEST_F(PointersTest, BuildSharedPtrGivesOneReferenceAndCopiesCount) {
  VormxProbeImpl_sp first = Vormx::BuildSharedPtr<VormxProbeImpl>("a");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetRefCount(), 1u);
  {
    // The count goes from 1 to 2 with this copy and to 3 with the pointer the object gives of
    // itself. The move hands a reference over and leaves 3, the base-class pointer makes 4, and
    // the end of the block brings it back to 1.
    VormxProbeImpl_sp copy = first;
    VormxProbeImpl_sp fromSelf = first->GetSharedPtr();
    EXPECT_EQ(first->GetRefCount(), 3u);
    VormxProbeImpl_sp moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(first->GetRefCount(), 3u);
    // Converting to the base class shares the same count and does not change the address.
    Vormx::SharedPtr<VormxBaseImpl> asBase = moved;
    EXPECT_EQ(asBase.Get(), first.Get());
    EXPECT_EQ(first->GetRefCount(), 4u);
  }
  EXPECT_EQ(first->GetRefCount(), 1u);
  first = Vormx::BuildSharedPtr<VormxProbeImpl>("b");  // overwriting releases "a"
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"a"}));
  first.Reset();
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"a", "b"}));
}

TEST_F(PointersTest, BuildSharedPtrOfAThrowingConstructorReportsAndGivesNothing) {
  // Starts out holding an object, so the test can tell an empty result that was assigned from an
  // assignment that never happened.
  VormxProbeImpl_sp result = Vormx::BuildSharedPtr<VormxProbeImpl>("x");
  const bool logged = ExpectReport([&] { result = Vormx::BuildSharedPtr<VormxProbeImpl>("bad", true); },
                                   "[Vormx - BuildSharedPtr] Construction failed for \"VormxProbeImpl\"!\n"
                                   "Reason: no probe today\nConsequence: Returns nullptr.");
  // Logged: the empty result replaced "x". Thrown: nothing was assigned. The failed
  // object's memory is gone either way (the fixture counts live objects).
  EXPECT_EQ(bool(result), !logged);
  EXPECT_EQ(g_deleted, logged ? std::vector<std::string>{"x"} : std::vector<std::string>{});
}

TEST_F(PointersTest, FactoriesOfAnObjectDestroyedWhileBuiltGiveNothingAndFreeIt) {
  // An object that asked for its own end is not an error: the factories return nothing and stay
  // silent. The fixture's live count shows that both objects were freed.
  ExpectNoReport([] {
    EXPECT_FALSE(Vormx::BuildSharedPtr<VormxSelfDestroyingImpl>());
    EXPECT_EQ(Vormx::BuildPtr<VormxSelfDestroyingImpl>(), nullptr);
  });
}

TEST_F(PointersTest, BuildPtrGivesAnUncountedObjectOrReports) {
  VormxProbeImpl* raw = Vormx::BuildPtr<VormxProbeImpl>("raw");
  ASSERT_NE(raw, nullptr);
  // The object could be shared but has no owner yet, so the test deletes it by hand.
  EXPECT_TRUE(raw->IsShareable());
  EXPECT_FALSE(raw->IsOwned());
  delete raw;

  // A value that is neither null nor a real object, and is never dereferenced. It shows that
  // nullptr was really returned; when the report is thrown, the variable keeps this value and the
  // check is skipped.
  VormxProbeImpl* failed = reinterpret_cast<VormxProbeImpl*>(1);
  if (ExpectReport([&] { failed = Vormx::BuildPtr<VormxProbeImpl>("bad", true); },
                   "[Vormx - BuildPtr] Exception in BuildPtr/_PostBuildPtr for \"VormxProbeImpl\"!\n"
                   "Reason: no probe today\nObject deleted.")) {
    EXPECT_EQ(failed, nullptr);
  }
}

TEST_F(PointersTest, EmptyPointerAccessReportsEveryTimeAndTouchesNothing) {
  VormxProbeImpl_sp empty;
  // The second pass shows that the report is not given just once.
  for (int access = 0; access < 2; ++access) {
    VLKSysLogSink::Clear();
    if (Vormx::UsesStdExceptions()) {
      EXPECT_THROW(empty->Name(), std::runtime_error);
      EXPECT_THROW(*empty, std::runtime_error);
      EXPECT_EQ(VLKSysLogSink::Count(), 0u);
    } else {
      // There is no object to refer to, so the access throws in this mode too, with a type of its
      // own and after logging. Each pass makes two accesses and therefore expects two lines.
      EXPECT_THROW(empty->Name(), Vormx::NullSharedPtrAccess);
      EXPECT_THROW(*empty, Vormx::NullSharedPtrAccess);
      EXPECT_EQ(VLKSysLogSink::Lines(),
                (std::vector<std::string>(2, "[Vormx - Shared Ptr]\nDereferencing a null shared pointer!")));
    }
  }
}

TEST_F(PointersTest, ValidatingConstructionRefusesANonShareableObject) {
  // Made with plain new instead of a factory, so the object is not marked as shareable.
  auto* plain = new VormxProbeImpl("plain");
  VLKSysLogSink::Clear();
  {
    VormxProbeImpl_sp refused(plain);
    EXPECT_FALSE(refused);
  }
  // Logged in both modes: a constructor of a pointer throws nothing.
  EXPECT_EQ(VLKSysLogSink::Lines(),
            std::vector<std::string>{"[Vormx - SharedPtr] Constructing a SharedPtr from a non-shareable object.\n"
                                     "Declare the class with VormxDeclareClass."});
  EXPECT_FALSE(plain->GetSharedPtr());
  // The refused pointer took no ownership, so the object is still the test's to delete.
  delete plain;
}

TEST_F(PointersTest, ExactCastMatchesOnlyTheExactClass) {
  struct Case {
    const char* name;
    Vormx::SharedPtr<VormxBaseImpl> source;
    bool toProbe;
    bool toDerived;
  };
  std::vector<Case> cases;
  cases.push_back({"base object", Vormx::BuildSharedPtr<VormxProbeImpl>(), true, false});
  // The derived object does not cast to its base class, which a dynamic cast would allow: only the
  // class it was built as counts.
  cases.push_back({"derived object", Vormx::BuildSharedPtr<VormxDerivedProbeImpl>(), false, true});
  cases.push_back({"empty", {}, false, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNoReport([&] {
      EXPECT_EQ(bool(Vormx::ExactCast<VormxProbeImpl>(c.source)), c.toProbe);
      EXPECT_EQ(bool(Vormx::ExactCast<VormxDerivedProbeImpl>(c.source)), c.toDerived);
    });
    if (c.source) {
      // The results of the casts were temporaries and are gone, so only the case's own pointer may
      // still count.
      EXPECT_EQ(c.source->GetRefCount(), 1u) << "a cast left a reference behind";
    }
  }
  auto probe = Vormx::BuildSharedPtr<VormxProbeImpl>();
  auto same = Vormx::ExactCast<VormxProbeImpl>(probe);
  EXPECT_EQ(same.Get(), probe.Get());
  EXPECT_EQ(probe->GetRefCount(), 2u);
  EXPECT_EQ(VormxProbeImpl::_GetClassExactType().Name(), "class VormxProbeImpl");
}

TEST_F(PointersTest, SingletonGetSharedPtrIsEmpty) {
  Vormx::UniquePtr<VormxSingletonProbeImpl> holder(Vormx::BuildPtr<VormxSingletonProbeImpl>());
  ASSERT_TRUE(holder);
  // The class is declared as a singleton, so it hands out no shared pointers and the holder stays
  // its only owner.
  EXPECT_FALSE(holder->GetSharedPtr());
}

TEST_F(PointersTest, HolderResetDestroysTheOldObjectAfterEmptyingItself) {
  Vormx::UniquePtr<VormxSingletonProbeImpl> holder;
  // Set before the first object goes in, so the destruction hook can look at this holder.
  VormxSingletonProbeImpl::s_holder = &holder;
  holder.Reset(Vormx::BuildPtr<VormxSingletonProbeImpl>());
  // The id is nonzero while an object is held and goes back to 0 once the holder is empty.
  EXPECT_NE(holder.GetCallbackID(), 0u);
  VormxSingletonProbeImpl* second = Vormx::BuildPtr<VormxSingletonProbeImpl>();
  // The first object is destroyed here. Its hook finds the holder empty, neither the old nor the
  // new object in it, and so records a single true.
  ExpectNoReport([&] { holder.Reset(second); });
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"singleton"}));
  EXPECT_EQ(VormxSingletonProbeImpl::s_holderEmptyDuringDestruction, (std::vector<bool>{true}));
  EXPECT_EQ(holder.Get(), second);
  // Treating this like any other reset would destroy the very object that is to be kept.
  holder.Reset(second);  // the held object again: nothing happens
  EXPECT_EQ(holder.Get(), second);
  holder.Reset();
  EXPECT_FALSE(holder);
  EXPECT_EQ(holder.GetCallbackID(), 0u);
  EXPECT_EQ(g_deleted.size(), 2u);
}

TEST_F(PointersTest, HolderResetLeavesAnObjectStillOwnedElsewhereAlive) {
  Vormx::UniquePtr<VormxProbeImpl> holder(Vormx::BuildPtr<VormxProbeImpl>("old"));
  // This reference is what keeps the old object from being deleted by the reset below.
  VormxProbeImpl_sp elsewhere = holder->GetSharedPtr();
  ASSERT_TRUE(elsewhere);
  VormxProbeImpl* fresh = Vormx::BuildPtr<VormxProbeImpl>("new");
  // The holder cannot delete an object that others still own, so it reports that and lets go of
  // it.
  ExpectReport([&] { holder.Reset(fresh); }, Vormx::kStillOwnedText);
  EXPECT_EQ(holder.Get(), fresh);  // the new object is held in either mode
  EXPECT_TRUE(g_deleted.empty());
  // Destruction has been requested, but the memory stays valid for the remaining owner, as reading
  // the name shows.
  EXPECT_TRUE(elsewhere->IsDestroying());
  EXPECT_EQ(elsewhere->Name(), "old");
  elsewhere.Reset();  // the last owner's release frees it
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"old"}));
}

TEST_F(PointersTest, DestructionRequestedElsewhereClearsTheHolderWithoutDeleting) {
  // The holder lives on the heap so that the test can end it at a chosen point.
  auto holder = std::make_unique<Vormx::UniquePtr<VormxProbeImpl>>(Vormx::BuildPtr<VormxProbeImpl>("s"));
  VormxProbeImpl_sp requester = (*holder)->GetSharedPtr();
  // The request reaches the holder through its registered callback. It empties itself and must not
  // delete, because the requester still has a reference.
  requester->RequestDestruction();
  EXPECT_FALSE(*holder);
  EXPECT_EQ(holder->GetCallbackID(), 0u);
  EXPECT_TRUE(g_deleted.empty());
  ExpectNoReport([&] { holder.reset(); });  // unload: the holder has nothing to destroy
  EXPECT_TRUE(g_deleted.empty());
  requester.Reset();
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"s"}));
}

TEST_F(PointersTest, HolderDestructionDeletesOrLogsWhenStillOwned) {
  { Vormx::UniquePtr<VormxProbeImpl> holder(Vormx::BuildPtr<VormxProbeImpl>("unowned")); }
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"unowned"}));
  VormxProbeImpl_sp survivor;
  // Cleared first, so the log holds only what the holder's destructor writes.
  VLKSysLogSink::Clear();
  {
    Vormx::UniquePtr<VormxProbeImpl> holder(Vormx::BuildPtr<VormxProbeImpl>("owned"));
    survivor = holder->GetSharedPtr();
  }
  // A destructor throws nothing: the report is logged in both modes.
  EXPECT_EQ(VLKSysLogSink::Lines(), std::vector<std::string>{Vormx::kStillOwnedText});
  EXPECT_EQ(survivor->Name(), "owned");
  survivor.Reset();
  EXPECT_EQ(g_deleted.back(), "owned");
}

TEST_F(PointersTest, ClassesWithProtectedConstructorsAndDestructorsGoThroughTheFactories) {
  Vormx::SharedPtr<VormxGuardedImpl> shared = Vormx::BuildSharedPtr<VormxGuardedImpl>(4);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->Value(), 4);
  shared.Reset();
  Vormx::UniquePtr<VormxGuardedImpl> holder(Vormx::BuildPtr<VormxGuardedImpl>(5));
  EXPECT_EQ(holder->Value(), 5);
  holder.Reset();
  // One entry comes from the shared pointer and one from the holder; both got past the protected
  // destructor.
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"guarded", "guarded"}));
}

}  // namespace
