// Identifiers, meta objects, registration and casts of the four application interfaces.
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "kx0group/VLKError.h"
#include "kx0group/VLKFillDictionary.h"
#include "kx0group/VLKMetaClass.h"
#include "kx0group/VLKOMModule.h"
#include "test_objects.h"

extern "C" int CORVANNE_VALDRIC_ZQA2_INTERNAL_Quiskel();

namespace {

// Function pointers let one loop put the same checks to each interface. The exported member is an
// address, so a test can tell the exported identifier itself from an equal copy.
struct InterfaceRow {
    const char* name;
    const char* iid;
    const IID& (*classId)();
    const char* (*className)();
    VLKMetaClass* (*metaObject)();
    const IID* exported;
};

// The rows follow the order of the module's registration table; the registration test compares
// entry i with row i, so the two orders must change together.
const InterfaceRow kInterfaces[] = {
    {"Q7RINodesServices", "{B1CDE289-0CFC-439F-97C8-C85A601D1570}", &Q7RINodesServices::ClassId,
     &Q7RINodesServices::ClassName, &Q7RINodesServices::MetaObject, &IID_Q7RINodesServices},
    {"Q7RIPrivateNodesServices", "{449CC5E6-15E6-4378-8D13-4EE1B7123FB7}", &Q7RIPrivateNodesServices::ClassId,
     &Q7RIPrivateNodesServices::ClassName, &Q7RIPrivateNodesServices::MetaObject, &IID_Q7RIPrivateNodesServices},
    {"Q7RIRestore", "{9B32B81D-EFA4-4812-9869-79FC62FA9C6B}", &Q7RIRestore::ClassId, &Q7RIRestore::ClassName,
     &Q7RIRestore::MetaObject, &IID_Q7RIRestore},
    {"Q7RIWindow", "{24DD46D8-3B23-411E-8D07-05B93DD9E437}", &Q7RIWindow::ClassId, &Q7RIWindow::ClassName,
     &Q7RIWindow::MetaObject, &IID_Q7RIWindow},
};

TEST(QuiskelInterfaces, IdentifiersNamesAndMetaObjects) {
    for (const auto& row : kInterfaces) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(VLKIIDToString(row.classId()), row.iid);
        // Compares addresses: ClassId must return a reference to the exported constant.
        EXPECT_EQ(&row.classId(), row.exported);
        EXPECT_STREQ(row.className(), row.name);
        VLKMetaClass* meta = row.metaObject();
        // A second call must find the stored meta object instead of making another.
        EXPECT_EQ(meta, row.metaObject());
        EXPECT_STREQ(meta->Name(), row.name);
        EXPECT_EQ(meta->Base(), VLKBaseUnknown::MetaObject());
        EXPECT_EQ(meta->FrameworkName(), "Quiskel");
        ASSERT_TRUE(meta->Iid().has_value());
        EXPECT_EQ(*meta->Iid(), row.classId());
        EXPECT_TRUE(meta->EpilogDone());
        EXPECT_EQ(zvu::internal::FindInterfaceMeta(row.classId()), meta);
    }
}

TEST(QuiskelInterfaces, EntriesRegisterEachIdentifierWithItsMetaObjectInTableOrder) {
    // Clears earlier registrations, so the log below holds just the entries run here.
    VLKDictionary::ResetForTests();
    VLKOMModule* module = VLKOMFramework::FindModule("Quiskel");
    ASSERT_NE(module, nullptr);
    auto runs = VLKOMFramework::RunEntries(*module);
    // The null markers at both ends of the table are not run, which leaves the four functions
    // between them.
    ASSERT_EQ(runs.size(), 4u);
    auto log = VLKDictionary::Registrations();
    ASSERT_EQ(log.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kInterfaces[i].name);
        // Each registration function returns the module object that owns the table.
        EXPECT_EQ(runs[i].returned, module);
        EXPECT_EQ(log[i].kind, VLKDictionary::Registration::Interface);
        EXPECT_EQ(log[i].interfaceName, kInterfaces[i].name);
        EXPECT_EQ(log[i].iid, kInterfaces[i].classId());
        EXPECT_EQ(VLKDictionary::FindInterface(kInterfaces[i].classId()), kInterfaces[i].metaObject());
    }
    EXPECT_EQ(CORVANNE_VALDRIC_ZQA2_INTERNAL_Quiskel(), 1);
}

// Objects with one interface each, and one with all four, show that a handle finds its own
// interface and no other.
struct PrivateOnly : VLKComponent<PrivateNodesPart> {};
struct RestoreOnly : VLKComponent<RestorePart> {};
struct WindowOnly : VLKComponent<WindowPart> {};
struct NodesOnly : VLKComponent<NodesServicesPart> {};
struct AllFour : VLKComponent<NodesServicesPart, PrivateNodesPart, RestorePart, WindowPart> {};

// Which of (nodes, private, restore, window) the object answers through the four handles.
std::string answers(const VLKBaseUnknown_var& object) {
    // Builds one letter per handle in a fixed order, with a dash where the cast stayed null. An
    // object with only the restore interface gives "--R-".
    std::string out;
    out += Q7RINodesServices_var(object).IsNull() ? '-' : 'N';
    out += Q7RIPrivateNodesServices_var(object).IsNull() ? '-' : 'P';
    out += Q7RIRestore_var(object).IsNull() ? '-' : 'R';
    out += Q7RIWindow_var(object).IsNull() ? '-' : 'W';
    return out;
}

template <class T>
VLKBaseUnknown_var make() {
    VLKBaseUnknown_var handle;
    T* object = new T;
    // Attach takes over the reference from new, so the returned handle is the owner and the object
    // goes away with its last handle.
    handle.Attach(object->GetImpl());
    return handle;
}

TEST(QuiskelInterfaces, CastsGoByInterfaceIdentifier) {
    EXPECT_EQ(answers(make<PrivateOnly>()), "-P--");
    EXPECT_EQ(answers(make<RestoreOnly>()), "--R-");
    EXPECT_EQ(answers(make<WindowOnly>()), "---W");
    EXPECT_EQ(answers(make<NodesOnly>()), "N---");
    EXPECT_EQ(answers(make<AllFour>()), "NPRW");
    // Casting from a null handle gives null handles, not an error.
    EXPECT_EQ(answers(VLKBaseUnknown_var()), "----");
}

// Both interfaces add two virtual functions, so their tables have the same shape and a cast that
// did not ask for the identifier could go unnoticed.
TEST(QuiskelInterfaces, RestoreHandleOverPrivateNodesServicesStaysNullThoughBothHaveTwoOperations) {
    VLKBaseUnknown_var object = make<PrivateOnly>();
    Q7RIPrivateNodesServices_var services(object);
    ASSERT_FALSE(services.IsNull());
    // Starts from a typed handle of another interface, which takes the casting constructor and so
    // queries the object again.
    Q7RIRestore_var restore(services);
    EXPECT_TRUE(restore.IsNull());
    VLKUnicodeString state;
    // The arrow operator throws on the null handle before SaveState is reached.
    EXPECT_THROW(restore->SaveState(state), VLKError);
}

// The count starts at 1 from new. The cast makes it 2, the copy 3, the move 4 because the source
// keeps its reference, and the restore handle 5. Assigning a null handle to moved brings it to 4,
// and the end of the block releases the rest, back to 1.
TEST(QuiskelInterfaces, HandlesHoldOneReferenceEachAndMovesActAsCopies) {
    auto* object = new AllFour;
    {
        Q7RIWindow_var window(static_cast<IUnknown*>(static_cast<WindowPart*>(object)));
        EXPECT_EQ(object->Count(), 2u);
        Q7RIWindow_var copy(window);
        Q7RIWindow_var moved(std::move(copy));
        EXPECT_FALSE(copy.IsNull());
        EXPECT_EQ(object->Count(), 4u);
        Q7RIRestore_var restore(moved);
        EXPECT_EQ(object->Count(), 5u);
        moved = Q7RIWindow_var();
        EXPECT_EQ(object->Count(), 4u);
        // Self-assignment must leave the object alive and the count unchanged.
        window = window;
        EXPECT_EQ(object->Count(), 4u);
    }
    EXPECT_EQ(object->Count(), 1u);
    object->Release();
}

TEST(QuiskelInterfaces, ObjectsAnswerRegisteredInterfacesByClassName) {
    VLKDictionary::ResetForTests();
    // A query by class name needs the names in the dictionary, so the entries are run again after
    // the reset.
    VLKOMFramework::RunEntries(*VLKOMFramework::FindModule("Quiskel"));
    VLKBaseUnknown_var object = make<RestoreOnly>();
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface("Q7RIRestore", &out), VLK_S_OK);
    ASSERT_NE(out, nullptr);
    // A successful query adds a reference that the caller has to release.
    static_cast<VLKBaseUnknown*>(out)->Release();
    EXPECT_LT(object->QueryInterface("Q7RIWindow", &out), 0);
    // The pointer still held the earlier answer before this call, so null here shows that a failed
    // query clears it.
    EXPECT_EQ(out, nullptr);
}

TEST(QuiskelInterfaces, ConcurrentFirstUseMakesOneMetaObjectPerInterface) {
    // Holds the threads back until all have been started, which makes their first calls more
    // likely to collide.
    std::atomic<bool> go{false};
    constexpr int kThreads = 8;
    // Sized before the threads start and written one row per thread, so the results need no lock;
    // they are read after the joins.
    std::vector<std::array<VLKMetaClass*, 4>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            // Each thread starts at a different interface, so first uses overlap.
            for (int i = 0; i < 4; ++i) {
                // Wraps round the four interfaces: thread 6 starts at 6 % 4 = 2 and goes on with
                // 3, 0 and 1.
                int k = (t + i) % 4;
                seen[t][k] = kInterfaces[k].metaObject();
            }
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(kInterfaces[k].name);
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t][k], seen[0][k]);
        // Counts creations as well as comparing pointers, since a second meta object made and then
        // dropped would not show in the pointers. The count must also be 1 when an earlier test
        // made the first use.
        EXPECT_EQ(zvu::internal::MetaObjectsCreated(kInterfaces[k].name), 1);
    }
}

}  // namespace
