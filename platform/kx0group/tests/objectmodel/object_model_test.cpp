// Handles, casts by interface identifier, reference counts and meta objects of the object model.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kx0group/VLKBaseUnknown_var.h"
#include "kx0group/VLKComponent.h"
#include "kx0group/VLKError.h"
#include "kx0group/VLKMetaClass.h"

namespace {

// The three identifiers differ only in their last byte, so a comparison that stopped early would
// confuse them.
const VLKIID IID_Alpha = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const VLKIID IID_Beta = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};
const VLKIID IID_AlphaPlus = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 10}};

// Builds the meta object of a test interface once per slot. Asking Base for its own inside the
// callback means the base exists before the new object is linked to it, and the epilog then makes
// it findable by identifier.
template <const VLKIID& Iid, class Base>
VLKMetaClass* itfMeta(std::atomic<VLKMetaClass*>& slot, const char* name) {
    return zvu::internal::om_retrieve_once(slot, [&] {
        auto* meta = zvu::internal::fct_InitMetaObjectItf(Iid, Base::MetaObject(), name, "tests");
        zvu::internal::fct_InitMetaObjectItfEpilog(meta, "tests", Iid);
        return meta;
    });
}

// One slot for each interface; a shared slot would give two interfaces the same meta object.
std::atomic<VLKMetaClass*> alphaSlot, betaSlot, alphaPlusSlot;

class Alpha : public VLKBaseUnknown {
public:
    static const VLKIID& ClassId() { return IID_Alpha; }
    static VLKMetaClass* MetaObject() { return itfMeta<IID_Alpha, VLKBaseUnknown>(alphaSlot, "Alpha"); }
    virtual int alpha() = 0;
};
// Adds no method to Alpha, so only the identifier and the meta object tell the two apart.
class AlphaPlus : public Alpha {
public:
    static const VLKIID& ClassId() { return IID_AlphaPlus; }
    static VLKMetaClass* MetaObject() { return itfMeta<IID_AlphaPlus, Alpha>(alphaPlusSlot, "AlphaPlus"); }
};
// Has the same shape as Alpha, one int method, so a cast that ignored identifiers would not be
// noticed by layout.
class Beta : public VLKBaseUnknown {
public:
    static const VLKIID& ClassId() { return IID_Beta; }
    static VLKMetaClass* MetaObject() { return itfMeta<IID_Beta, VLKBaseUnknown>(betaSlot, "Beta"); }
    virtual int beta() = 0;
};

// Counts destructor runs of both component classes; a test that checks it sets it to 0 first.
int g_destroyed = 0;

// Names only AlphaPlus; a cast to Alpha has to succeed through the base chain.
class AlphaOnly : public VLKComponent<AlphaPlus> {
public:
    int alpha() override { return 1; }
    ~AlphaOnly() override { ++g_destroyed; }
};
class AlphaAndBeta : public VLKComponent<Alpha, Beta> {
public:
    int alpha() override { return 2; }
    int beta() override { return 3; }
    ~AlphaAndBeta() override { ++g_destroyed; }
};

TEST(ObjectModelHandles, HandlesCountReferencesAndReleaseWhenCleared) {
    g_destroyed = 0;
    auto* object = new AlphaOnly;  // creator's reference
    {
        VLKVar<Alpha> a(static_cast<Alpha*>(object));
        EXPECT_EQ(object->Count(), 2u);
        VLKVar<Alpha> copy = a;
        VLKVar<Alpha> moved(std::move(copy));  // moves act as copies
        // Creator, a, copy and moved make four. The move left copy holding its reference.
        EXPECT_EQ(object->Count(), 4u);
        moved = nullptr;
        EXPECT_EQ(object->Count(), 3u);
        a = a;  // self-assignment keeps the object
        EXPECT_EQ(object->Count(), 3u);
    }
    // Leaving the block releases a and copy, while moved was already empty: 3 - 2 = 1, the
    // creator's reference.
    EXPECT_EQ(object->Count(), 1u);
    object->Release();
    EXPECT_EQ(g_destroyed, 1);
}

TEST(ObjectModelHandles, CastGoesByInterfaceIdentifierAndStaysNullWithoutIt) {
    g_destroyed = 0;
    VLKBaseUnknown_var alphaOnly;
    // Attach takes over the creator's reference, so the handle is the sole owner and no separate
    // Release is needed.
    alphaOnly.Attach(static_cast<Alpha*>(new AlphaOnly));
    VLKBaseUnknown_var both;
    both.Attach(static_cast<Alpha*>(new AlphaAndBeta));

    // Same number of operations, different identifiers: no cast.
    VLKVar<Beta> noBeta(alphaOnly);
    EXPECT_TRUE(noBeta.IsNull());
    // Derived interfaces answer their bases.
    VLKVar<Alpha> alphaFromPlus(alphaOnly);
    ASSERT_FALSE(alphaFromPlus.IsNull());
    EXPECT_EQ(alphaFromPlus->alpha(), 1);
    // The chain is walked towards the bases only: an object that implements Alpha does not answer
    // for the derived AlphaPlus.
    VLKVar<AlphaPlus> noPlus(both);
    EXPECT_TRUE(noPlus.IsNull());

    VLKVar<Beta> beta(both);
    ASSERT_FALSE(beta.IsNull());
    EXPECT_EQ(beta->beta(), 3);
    // Goes sideways from Beta to Alpha, which are related only through the object that implements
    // both.
    VLKVar<Alpha> alpha(beta);
    ASSERT_FALSE(alpha.IsNull());
    EXPECT_EQ(alpha->alpha(), 2);
    // One count for the whole object, whichever interface holds it.
    EXPECT_EQ(static_cast<AlphaAndBeta*>(alpha.Get())->Count(), 3u);
    // The three references belong to both, beta and alpha; the failed cast to AlphaPlus added
    // none.
    EXPECT_EQ(beta->RefCountForTests(), 3u);
    // The handles hold pointers to different interfaces, so identity is checked through GetImpl.
    EXPECT_EQ(alpha->GetImpl(), beta->GetImpl());
    EXPECT_TRUE(alpha->IsEqual(beta.Get()));

    VLKVar<Beta> fromNull(static_cast<VLKBaseUnknown*>(nullptr));
    EXPECT_TRUE(fromNull.IsNull());
    // Three handles let go of the AlphaAndBeta object and the next two of the AlphaOnly object, so
    // both are destroyed and the count reaches 2.
    alpha = nullptr;
    beta = nullptr;
    both = nullptr;
    alphaFromPlus = nullptr;
    alphaOnly = nullptr;
    EXPECT_EQ(g_destroyed, 2);
}

TEST(ObjectModelHandles, DereferencingANullHandleThrows) {
    VLKVar<Alpha> empty;
    // The handle throws in operator->, before the method call is made.
    EXPECT_THROW(empty->alpha(), VLKError);
    VLKBaseUnknown_var base;
    EXPECT_THROW(base->AddRef(), VLKError);
}

TEST(ObjectModelHandles, BaseClassAnswersItsOwnIdentifierOnly) {
    auto* plain = new VLKBaseUnknown;
    // Starts as a non-null value, so the null check below shows that a failed query clears the
    // output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_LT(plain->QueryInterface(IID_Alpha, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(plain->QueryInterface(IID_VLKBaseUnknown, &out), VLK_S_OK);
    EXPECT_EQ(out, plain);
    EXPECT_STREQ(plain->IsA(), "VLKBaseUnknown");
    // Two references are open, the creator's and the one added by the successful query, so the
    // second Release destroys the object.
    EXPECT_EQ(plain->Release(), 1u);
    EXPECT_EQ(plain->Release(), 0u);
}

TEST(ObjectModelAllocation, FailedAllocationGivesNull) {
    // Plans a single failure: the first new gives null without throwing, and the second succeeds.
    VLKBaseUnknownFailAllocationsForTests(1);
    auto* failed = new AlphaOnly;
    EXPECT_EQ(failed, nullptr);
    auto* next = new AlphaOnly;
    ASSERT_NE(next, nullptr);
    next->Release();
}

TEST(ObjectModelMeta, MetaChainAnswersNamesAndIdentifiers) {
    VLKMetaClass* plus = AlphaPlus::MetaObject();
    EXPECT_STREQ(plus->Name(), "AlphaPlus");
    // Comparing addresses is enough because each interface has one meta object.
    EXPECT_EQ(plus->Base(), Alpha::MetaObject());
    EXPECT_TRUE(plus->IsAKindOf("Alpha"));
    EXPECT_TRUE(plus->IsAKindOf("VLKBaseUnknown"));
    EXPECT_FALSE(plus->IsAKindOf("Beta"));
    EXPECT_TRUE(plus->Answers(IID_Alpha));
    EXPECT_FALSE(plus->Answers(IID_Beta));
    // Found because building the meta object above also ran its epilog.
    EXPECT_EQ(zvu::internal::FindInterfaceMeta(IID_AlphaPlus), plus);
}

TEST(ObjectModelMeta, ConcurrentFirstUseMakesOneMetaObject) {
    static std::atomic<VLKMetaClass*> slot{nullptr};  // meta objects live as long as the process
    // Holds the threads back until all have been started, so that their first uses overlap.
    std::atomic<bool> go{false};
    std::vector<VLKMetaClass*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // i is captured by value because the loop changes it while threads run; each thread writes
        // its own element of seen, so the vector needs no lock.
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = zvu::internal::om_retrieve_once(slot, [] {
                return zvu::internal::fct_RetrieveMetaObject("RacedClass", 1, nullptr, "VLKnull", "tests", 8);
            });
        });
    }
    go = true;
    // Joining makes the writes to seen visible here before they are compared.
    for (auto& t : threads) t.join();
    for (VLKMetaClass* m : seen) EXPECT_EQ(m, seen[0]);
    // Equal pointers alone would also fit a race whose losing objects were thrown away; a count of
    // 1 shows that the factory ran once.
    EXPECT_EQ(zvu::internal::MetaObjectsCreated("RacedClass"), 1);
}

}  // namespace
