/*
 * Exercises the event bus over real WebSocket connections to a hypervisor on the local machine. A
 * client's call runs the fixture's handler, which emits a remote event through the node; the bus
 * passes it to sessions subscribed to that target, and the caller gets its own answer. The
 * remaining tests emit straight from the node and watch sessions join and leave.
 */
#include <gtest/gtest.h>

#include "nimbrel/Hypervisor.h"
#include "rqm/Commands.h"
#include "ws_test_client.h"

namespace {

using nbtest::WsClient;

// A messaging node and a hypervisor over one context, as the communication library joins them.
struct RqmNodeAndSessions : ::testing::Test {
    // Members are destroyed in reverse order, so the hypervisor goes first and the context, which
    // it and commands were built on, goes last.
    NB::Context context;
    Rqm::Commands commands{context, ""};
    Rqm::Node* node = nullptr;
    std::unique_ptr<NB::Hypervisor> hypervisor;
    int port = -1;

    void SetUp() override {
        node = commands.GetPool("VormwerkServerPool", Rqm::PoolOptions{})->CreateNode(nullptr);
        ASSERT_NE(node, nullptr);
        context.SetCallHandler([this](const NB::CallRequest& request, const NB::CallReply& reply) {
            // Publishes a remote event of the called object, with a text and a buffer.
            Rqm::Parameters p = node->CreateParameters();
            // The arguments are pasted in as raw JSON, not quoted: {"v":2} becomes
            // {"data":{"v":2}}.
            p.WriteString("eventData", R"({"data":)" + request.arguments + "}");
            p.WriteBuffer("eventDataBinary", "\x01\x02\x03", 3);
            // Object "A1" and function "changed" give the target "A1$VORMX$changed", which a
            // client must subscribe to in exactly this form.
            int emitted = node->Emit("VormxRemoteEvent", request.objectID + "$VORMX$" + request.function, p);
            reply(NB::CallOutcome::Success(emitted == Rqm::kOk ? "true" : "false"));
        });
        NB::HypervisorSettings settings;
        settings.SetWebSocketRange("50000-51000");
        hypervisor = std::make_unique<NB::Hypervisor>(context, settings);
        // Listening comes before Start and fills in port, which the tests then connect to.
        ASSERT_EQ(hypervisor->ListenOnWebSocket(port), NB::Status::Ok);
        ASSERT_EQ(hypervisor->Start(), NB::Status::Ok);
    }
};

TEST_F(RqmNodeAndSessions, RemoteEventsReachSubscribedSessionsOnly) {
    WsClient listener, other;
    ASSERT_FALSE(listener.Connect("127.0.0.1", port));
    // Each hello is read right after connecting. It yields the session's ID and takes that frame
    // off the stream, so later reads start at answers and events.
    auto listenerID = listener.ReadHello();
    ASSERT_FALSE(other.Connect("127.0.0.1", port));
    auto otherID = other.ReadHello();
    EXPECT_EQ(node->GetConnectedClientIDs(), (std::vector<std::string>{listenerID, otherID}));

    listener.Send(R"({"type":"subscribe","target":"A1$VORMX$changed"})");
    // Frames of one session are handled in order: once this answer is back, the subscription
    // is in force. (Frames of different sessions have no order between them.)
    listener.Send(R"({"type":"call","id":0,"namespace":"ns","object":"B","function":"sync"})");
    EXPECT_EQ(listener.ReadJSON()["id"].GetInt(), 0);
    other.Send(R"({"type":"call","id":1,"namespace":"ns","object":"A1","function":"changed","args":{"v":2}})");
    EXPECT_TRUE(other.ReadJSON()["result"].GetBool());  // other is not subscribed: only its answer

    auto event = listener.ReadJSON();
    EXPECT_STREQ(event["event"].GetString(), "VormxRemoteEvent");
    EXPECT_STREQ(event["target"].GetString(), "A1$VORMX$changed");
    EXPECT_STREQ(event["params"]["eventData"].GetString(), R"({"data":{"v":2}})");
    // Buffers arrive as Base64 text: the bytes 1, 2, 3 read as "AQID".
    EXPECT_STREQ(event["buffers"]["eventDataBinary"].GetString(), "AQID");

    auto records = node->Emitted();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].target, "B$VORMX$sync");
    EXPECT_EQ(records[0].receivers, 0u);
    EXPECT_EQ(records[1].receivers, 1u);
}

TEST_F(RqmNodeAndSessions, DataRefreshToEachKeptClientIdAndBroadcast) {
    WsClient first, second;
    ASSERT_FALSE(first.Connect("127.0.0.1", port));
    auto firstID = first.ReadHello();
    ASSERT_FALSE(second.Connect("127.0.0.1", port));
    second.ReadHello();

    Rqm::Parameters p;
    p.WriteString("refreshDataByContext", R"({"ctx":["a"]})");
    p.WriteString("emitter", "me");
    // The targeted emit goes out before the broadcast, and first reads them in that order, telling
    // them apart by the "target" member.
    EXPECT_EQ(node->Emit("VormxContextsDataRefresh", firstID, p), Rqm::kOk);
    EXPECT_EQ(node->Emit("VormxContextsDataRefresh", p), Rqm::kOk);

    auto targeted = first.ReadJSON();
    EXPECT_EQ(std::string(targeted["target"].GetString()), firstID);
    EXPECT_STREQ(targeted["params"]["emitter"].GetString(), "me");
    EXPECT_FALSE(first.ReadJSON().HasMember("target"));
    // The first frame second sees after its hello is the broadcast, so the emit aimed at firstID
    // did not reach it.
    auto broadcast = second.ReadJSON();
    EXPECT_STREQ(broadcast["event"].GetString(), "VormxContextsDataRefresh");
    EXPECT_FALSE(broadcast.HasMember("target"));
}

TEST_F(RqmNodeAndSessions, AClosedSessionLeavesTheBus) {
    {
        // The inner scope destroys the client at its closing brace, which is what ends the
        // session.
        WsClient client;
        ASSERT_FALSE(client.Connect("127.0.0.1", port));
        client.ReadHello();
        EXPECT_EQ(node->GetConnectedClientIDs().size(), 1u);
    }
    // The server notices the closed socket on its own thread.
    for (int i = 0; i < 500 && !node->GetConnectedClientIDs().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(node->GetConnectedClientIDs().empty());
}

}  // namespace
