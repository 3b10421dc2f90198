/*
 * Drives a messaging node against two recording clients attached to one context as "app-1" and
 * "app-2". An emit is checked from both ends: what each client received, and what the node noted
 * about it in Emitted(). The other tests cover pool lookup, failures injected by call number,
 * refused arguments and the list of connected clients.
 */
#include <gtest/gtest.h>

#include "nimbrel/RecordingClient.h"
#include "rqm/Commands.h"

namespace {

using namespace Rqm;

struct RqmNode : ::testing::Test {
    NB::Context context;
    Commands commands{context, ""};
    Node* node = nullptr;
    std::shared_ptr<NB::RecordingClient> a = std::make_shared<NB::RecordingClient>();
    std::shared_ptr<NB::RecordingClient> b = std::make_shared<NB::RecordingClient>();

    void SetUp() override {
        // Injected failures are set through static calls on Pool, so they can outlast one test's
        // fixture. They are cleared before CreateNode below, which a leftover could make return
        // null, and again in TearDown.
        Pool::ClearInjectedFailures();
        Pool* pool = commands.GetPool("VormwerkServerPool", PoolOptions{});
        ASSERT_NE(pool, nullptr);
        node = pool->CreateNode(nullptr);
        ASSERT_NE(node, nullptr);
        context.AttachClient("app-1", a);
        context.AttachClient("app-2", b);
    }
    void TearDown() override { Pool::ClearInjectedFailures(); }
};

TEST_F(RqmNode, PoolsAreFoundByNameAndOwnTheirNodes) {
    Pool* pool = commands.GetPool("VormwerkServerPool", PoolOptions{});
    EXPECT_EQ(pool, commands.GetPool("VormwerkServerPool", PoolOptions{}));
    EXPECT_NE(pool, commands.GetPool("VormwerkClientPool", PoolOptions{}));
    EXPECT_EQ(commands.GetPool("", PoolOptions{}), nullptr);
    EXPECT_EQ(node->PoolName(), "VormwerkServerPool");
    // SetUp already made one node in this pool, so this one brings the count to 2.
    Node* second = pool->CreateNode(nullptr);
    EXPECT_NE(second, node);
    EXPECT_EQ(pool->NodeCount(), 2u);
}

TEST_F(RqmNode, CreateNodeFailsOnTheNthCallOnly) {
    Pool* pool = commands.GetPool("P", PoolOptions{});
    // Counting starts here: the node SetUp created does not use up a call. Of the three calls
    // below the second gives null, and NodeCount stays at 2 because a failed call adds no node.
    Pool::FailCreateNodeCall(2);
    EXPECT_NE(pool->CreateNode(nullptr), nullptr);
    EXPECT_EQ(pool->CreateNode(nullptr), nullptr);
    EXPECT_NE(pool->CreateNode(nullptr), nullptr);
    EXPECT_EQ(pool->NodeCount(), 2u);
}

TEST_F(RqmNode, BroadcastAndTargetedEmitsReachTheirClientsAndAreRecorded) {
    Parameters p = node->CreateParameters();
    p.WriteString("eventData", R"({"data":7})");
    EXPECT_EQ(node->Emit("VormxContextsDataRefresh", p), kOk);
    EXPECT_EQ(node->Emit("VormxContextsDataRefresh", "app-2", p), kOk);
    EXPECT_EQ(node->Emit("VormxRemoteEvent", "A1$VORMX$changed", p), kOk);  // no subscriber: still sent

    // Client a gets the broadcast only. Client b gets the broadcast and then the emit aimed at
    // "app-2", so its index 1 is the targeted one.
    EXPECT_EQ(a->Deliveries().size(), 1u);
    ASSERT_EQ(b->Deliveries().size(), 2u);
    EXPECT_EQ(b->Deliveries()[1].message.target, "app-2");
    EXPECT_EQ(b->Deliveries()[1].message.parameters, p.Entries());

    auto records = node->Emitted();
    ASSERT_EQ(records.size(), 3u);
    // A broadcast is recorded with no target at all, which is different from an empty target: that
    // is refused with kInvalidTarget.
    EXPECT_FALSE(records[0].target);
    EXPECT_EQ(records[0].receivers, 2u);
    EXPECT_EQ(records[1].target, "app-2");
    EXPECT_EQ(records[1].receivers, 1u);
    EXPECT_EQ(records[2].event, "VormxRemoteEvent");
    EXPECT_EQ(records[2].target, "A1$VORMX$changed");
    EXPECT_EQ(records[2].receivers, 0u);
    EXPECT_EQ(records[2].parameters, p);
    node->ClearEmitted();
    EXPECT_TRUE(node->Emitted().empty());
}

TEST_F(RqmNode, AnEmitMadeToFailReachesNoOneAndOnlyThatOneFails) {
    node->FailEmitCall(2);
    // The second emit, the one made to fail, is the only one aimed at "app-2". That is why b must
    // stay empty while a receives the first and the third.
    const char* targets[] = {"app-1", "app-2", "app-1"};
    std::vector<int> results;
    for (const char* t : targets) {
        results.push_back(node->Emit("E", t, Parameters{}));
    }
    EXPECT_EQ(results, (std::vector<int>{kOk, kInjectedFailure, kOk}));
    EXPECT_EQ(a->Deliveries().size(), 2u);
    EXPECT_TRUE(b->Deliveries().empty());
    auto records = node->Emitted();
    // The failed emit is recorded as well, with its result and zero receivers, so record indexes
    // still match call order.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].result, kInjectedFailure);
    EXPECT_EQ(records[1].receivers, 0u);
}

TEST_F(RqmNode, EmptyEventNamesAndTargetsAreRefused) {
    EXPECT_EQ(node->Emit("", Parameters{}), kInvalidEvent);
    EXPECT_EQ(node->Emit("", "app-1", Parameters{}), kInvalidEvent);
    EXPECT_EQ(node->Emit("E", "", Parameters{}), kInvalidTarget);
    EXPECT_TRUE(a->Deliveries().empty());
    // Refused emits leave records too: three calls, three records, although no client got
    // anything.
    EXPECT_EQ(node->Emitted().size(), 3u);
}

TEST_F(RqmNode, ConnectedClientIDsFollowTheBus) {
    // The vectors are compared element by element, so the order of the IDs is part of the check.
    EXPECT_EQ(node->GetConnectedClientIDs(), (std::vector<std::string>{"app-1", "app-2"}));
    context.DetachClient("app-1");
    EXPECT_EQ(node->GetConnectedClientIDs(), std::vector<std::string>{"app-2"});
}

}  // namespace
