/*
 * Tests the bus without a network, with RecordingClient objects in the place of connections. The
 * fixture attaches a, b and c to one Context, and its tests publish messages and look at what the
 * clients kept. The last tests leave the bus and cover fresh client IDs, the one-answer rule of
 * CallReply and the call handler slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "nimbrel/Context.h"
#include "nimbrel/RecordingClient.h"

namespace {

using namespace NB;

struct NimbrelBus : ::testing::Test {
    Context context;
    std::shared_ptr<RecordingClient> a = std::make_shared<RecordingClient>();
    std::shared_ptr<RecordingClient> b = std::make_shared<RecordingClient>();
    std::shared_ptr<RecordingClient> c = std::make_shared<RecordingClient>();

    void SetUp() override {
        ASSERT_TRUE(context.AttachClient("a", a));
        ASSERT_TRUE(context.AttachClient("b", b));
        ASSERT_TRUE(context.AttachClient("c", c));
    }
    static std::size_t Count(const std::shared_ptr<RecordingClient>& r) { return r->Deliveries().size(); }
};

// Order is by attachment, so b comes back behind c after it was detached. A taken ID, an empty ID
// and a null client are refused, and detaching an unknown ID changes nothing.
TEST_F(NimbrelBus, ListsClientsInConnectionOrderAndRefusesTakenIds) {
    EXPECT_EQ(context.GetClientIDs(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(context.AttachClient("b", std::make_shared<RecordingClient>()));
    EXPECT_FALSE(context.AttachClient("", std::make_shared<RecordingClient>()));
    EXPECT_FALSE(context.AttachClient("d", nullptr));
    context.DetachClient("b");
    context.DetachClient("unknown");
    EXPECT_EQ(context.GetClientIDs(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(context.AttachClient("b", b));
    EXPECT_EQ(context.GetClientIDs(), (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(NimbrelBus, BroadcastTargetedAndSubscribedDelivery) {
    ASSERT_TRUE(context.Subscribe("c", "A1$VORMX$changed"));
    EXPECT_FALSE(context.Subscribe("nobody", "A1$VORMX$changed"));
    EXPECT_FALSE(context.Subscribe("a", ""));

    struct Case {
        std::optional<std::string> target;
        std::size_t receivers;
        std::size_t a, b, c;  // deliveries so far
    };
    // The rows share one bus and their counts add up, so they have to run in this order. After the
    // broadcast all three clients stand at 1; the message to b lifts b to 2, the one to the
    // subscribed target lifts c to 2, and the last two rows find no receiver.
    const Case cases[] = {
        {std::nullopt, 3, 1, 1, 1},
        {std::string("b"), 1, 1, 2, 1},
        {std::string("A1$VORMX$changed"), 1, 1, 2, 2},
        {std::string("A2$VORMX$changed"), 0, 1, 2, 2},
        {std::string("nobody"), 0, 1, 2, 2},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(context.Publish(Message{"E", k.target, {}}), k.receivers) << k.target.value_or("<broadcast>");
        EXPECT_EQ(Count(a), k.a);
        EXPECT_EQ(Count(b), k.b);
        EXPECT_EQ(Count(c), k.c);
    }
    ASSERT_TRUE(context.Unsubscribe("c", "A1$VORMX$changed"));
    EXPECT_EQ(context.Publish(Message{"E", std::string("A1$VORMX$changed"), {}}), 0u);
}

TEST_F(NimbrelBus, DeliveriesCarryTheMessageAndItsWireText) {
    Message m{"VormxRemoteEvent", std::string("a"), {{"eventData", MessageParameter::Kind::String, "x"}}};
    context.Publish(m);
    auto got = a->Deliveries();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, m);
    EXPECT_NE(got[0].wireText.find("\"eventData\":\"x\""), std::string::npos) << got[0].wireText;
}

TEST_F(NimbrelBus, DetachingDropsSubscriptions) {
    context.Subscribe("a", "t");
    context.DetachClient("a");
    // The same client returns under the same ID, yet its subscription to t is gone, so the publish
    // reaches no one.
    context.AttachClient("a", a);
    EXPECT_EQ(context.Publish(Message{"E", std::string("t"), {}}), 0u);
}

TEST(NimbrelClientIDs, AreUniqueAndNonEmpty) {
    auto first = Context::NewClientID();
    auto second = Context::NewClientID();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
}

// Copies share one answer, so the attempt through reply gives false although it was copy that
// answered. The inner blocks matter: when silent is destroyed unanswered at the end of its block,
// the callback gets a failure.
TEST(NimbrelCallReply, OnlyTheFirstAnswerCountsAndSilenceIsReported) {
    std::vector<CallOutcome> got;
    {
        CallReply reply([&](const CallOutcome& o) { got.push_back(o); });
        CallReply copy = reply;
        EXPECT_TRUE(copy(CallOutcome::Success("1")));
        EXPECT_FALSE(reply(CallOutcome::Failure("late")));
        EXPECT_TRUE(reply.Answered());
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].ok);

    got.clear();
    {
        CallReply silent([&](const CallOutcome& o) { got.push_back(o); });
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].error, kCallEndedWithoutResult);
}

TEST(NimbrelCallHandlerSlot, HoldsTheHandlerUntilReplaced) {
    Context context;
    EXPECT_FALSE(context.GetCallHandler());
    int calls = 0;
    context.SetCallHandler([&](const CallRequest&, const CallReply&) { ++calls; });
    auto handler = context.GetCallHandler();
    ASSERT_TRUE(handler);
    // The handler ignores its reply, so one without a callback will do.
    handler(CallRequest{}, CallReply(nullptr));
    EXPECT_EQ(calls, 1);
    context.SetCallHandler(nullptr);
    EXPECT_FALSE(context.GetCallHandler());
}

}  // namespace
