// The node launcher reached through the main application.
#include <gtest/gtest.h>

#include "kx0group/VLKApplication.h"
#include "quiskel/Q7RNodesLauncher.h"
#include "test_objects.h"

// The launcher opens its operations to this class.
class Q7RNodesLauncherAccess {
public:
    // The launcher's operations are private static members, so these forwarders, in the class
    // named as friend, are how the tests reach them.
    static NB::NodesLauncher* Get() { return Q7RNodesLauncher::GetNodeLauncher(); }
    static void Register(NB::Node* node, VLKUnicodeString& name) { Q7RNodesLauncher::RegisterNBNode(node, name); }
};

namespace {

// Both are applications, but only this one answers the cast to the private node services; the
// other leads to the launcher's null path.
struct AppWithNodes : VLKComponent<VLKApplication, PrivateNodesPart> {};
struct AppWithoutNodes : VLKComponent<VLKApplication, RestorePart> {};

// Stand-in addresses: the launcher only passes these pointers through.
alignas(8) char launcherBytes[8];
alignas(8) char nodeBytes[8];
// The kernel's types are incomplete here, so pointers to them can be made and compared but not
// followed.
NB::NodesLauncher* const kLauncher = reinterpret_cast<NB::NodesLauncher*>(launcherBytes);
NB::Node* const kNode = reinterpret_cast<NB::Node*>(nodeBytes);

class NodesLauncher : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so the next test starts without a main application.
    void TearDown() override { VLKApplication::SetMainApplicationForTests(nullptr); }
};

TEST_F(NodesLauncher, ReachesTheLauncherAndRegistersNodesThroughTheMainApplication) {
    auto* app = new AppWithNodes;
    app->launcher = kLauncher;
    VLKApplication::SetMainApplicationForTests(app);
    // The counter runs on across tests, so the check below uses the difference from this value.
    long asked = VLKApplication::MainApplicationCallsForTests();

    EXPECT_EQ(Q7RNodesLauncherAccess::Get(), kLauncher);
    VLKUnicodeString name("viewer");
    Q7RNodesLauncherAccess::Register(kNode, name);

    // The log has the name as it came in, before the application changed it.
    EXPECT_EQ(app->calls, (std::vector<std::string>{"GetNodesLauncher", "RegisterNode(viewer)"}));
    EXPECT_EQ(app->registeredNode, kNode);
    EXPECT_EQ(name, VLKUnicodeString("registered viewer")) << "the name goes by reference";
    EXPECT_EQ(VLKApplication::MainApplicationCallsForTests() - asked, 2) << "looked up again on each call";
    // The one reference is the test's own: setting the main application added none, and the
    // launcher's handles have released theirs.
    EXPECT_EQ(app->Count(), 1u) << "no reference kept";
    // The application is unset before its last reference goes, so the global pointer does not
    // outlive the object.
    VLKApplication::SetMainApplicationForTests(nullptr);
    app->Release();
}

// The launcher member keeps its null default. The recorded call shows that this null came from the
// application and not from an early return.
TEST_F(NodesLauncher, PassesOnANullLauncher) {
    auto* app = new AppWithNodes;
    VLKApplication::SetMainApplicationForTests(app);
    EXPECT_EQ(Q7RNodesLauncherAccess::Get(), nullptr);
    EXPECT_EQ(app->calls, std::vector<std::string>{"GetNodesLauncher"});
    VLKApplication::SetMainApplicationForTests(nullptr);
    app->Release();
}

// First there is no application at all, then one whose cast fails. In both cases the name must
// come back unchanged, where a registration would have made it "registered viewer".
TEST_F(NodesLauncher, DoesNothingWithoutAMainApplicationOrWithoutPrivateNodeServices) {
    VLKUnicodeString name("viewer");
    EXPECT_EQ(Q7RNodesLauncherAccess::Get(), nullptr);
    Q7RNodesLauncherAccess::Register(kNode, name);
    EXPECT_EQ(name, VLKUnicodeString("viewer"));

    auto* app = new AppWithoutNodes;
    VLKApplication::SetMainApplicationForTests(app);
    EXPECT_EQ(Q7RNodesLauncherAccess::Get(), nullptr);
    Q7RNodesLauncherAccess::Register(kNode, name);
    EXPECT_EQ(name, VLKUnicodeString("viewer"));
    // A failed cast must not leave a reference behind.
    EXPECT_EQ(app->Count(), 1u);
    VLKApplication::SetMainApplicationForTests(nullptr);
    app->Release();
}

// Checks that copy and move assignment return the left-hand object, as the class has no data to
// carry over.
TEST_F(NodesLauncher, AssignmentsDoNothing) {
    Q7RNodesLauncher a, b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = std::move(b)), &a);
}

}  // namespace
