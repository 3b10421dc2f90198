/*
 * Tests a running hypervisor over real local sockets, from listening to stopping. In the main
 * fixture a frame sent by WsClient goes through the hypervisor to the context's call handler,
 * where FakeLibrary picks an answer by function name, and the result comes back on the same
 * connection. A second fixture creates hypervisors that are not yet listening, to check the order
 * of calls, port ranges and injected failures. Handlers run on a thread other than the test's, so
 * FakeLibrary guards its records with a mutex.
 */
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "nimbrel/Hypervisor.h"
#include "nimbrel/PortRange.h"
#include "port_check.h"
#include "ws_test_client.h"

namespace {

using namespace NB;
using nbtest::WsClient;
namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr const char* kRange = "50000-51000";

// The port is free of this process: no socket of ours is bound to it. (Another test process
// may take it the moment it is free, so a bind attempt would not tell.)
bool PortIsFree(int port) { return !nbtest::ProcessHoldsPort(port); }

// Stands in for the library behind the call handler: a few functions with known behaviour.
struct FakeLibrary {
    // Guards requests, threads and laterThreads while handlers run. The destructor joins without
    // it, as TearDown has stopped the hypervisor by then.
    std::mutex mutex;
    std::vector<CallRequest> requests;
    std::set<std::thread::id> threads;
    std::vector<std::thread> laterThreads;
    Context* context = nullptr;

    ~FakeLibrary() {
        for (auto& t : laterThreads) {
            t.join();
        }
    }

    void Handle(const CallRequest& request, const CallReply& reply) {
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            threads.insert(std::this_thread::get_id());
        }
        const auto& f = request.function;
        rapidjson::Document args;
        args.Parse(request.arguments.c_str());
        if (f == "add") {
            int sum = args["a"].GetInt() + args["b"].GetInt();
            reply(CallOutcome::Success("{\"sum\":" + std::to_string(sum) + "}"));
        } else if (f == "echo") {
            reply(CallOutcome::Success(request.arguments));
        } else if (f == "silent") {
            // Drops the reply unanswered.
        } else if (f == "throw") {
            throw std::runtime_error("boom");
        } else if (f == "notjson") {
            reply(CallOutcome::Success("{oops"));
        } else if (f == "later") {
            std::lock_guard lock(mutex);
            // Captures the reply by value, so the copy outlives Handle and the call is not
            // reported as unanswered when Handle returns.
            laterThreads.emplace_back([reply] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                reply(CallOutcome::Success("\"late\""));
            });
        } else if (f == "publish") {
            // The event goes out before the answer, so the client sees it first.
            context->Publish(Message{"VormxRemoteEvent",
                                     std::string(request.objectID + "$VORMX$changed"),
                                     {{"eventData", MessageParameter::Kind::String, R"({"data":1})"}}});
            reply(CallOutcome::Success("true"));
        } else {
            reply(CallOutcome::Failure("[Vormx - RemoteObjectImpl::Call] Remote Function " + f + " not found!"));
        }
    }
};

struct NimbrelHypervisor : ::testing::Test {
    Context context;
    FakeLibrary library;
    // Declared after context and library, so it is destroyed before the two objects its handler
    // uses.
    std::unique_ptr<Hypervisor> hypervisor;
    int port = -1;

    void SetUp() override {
        // Injected failures are static, so one left over from another test would hit this
        // fixture's own calls.
        Hypervisor::ClearInjectedFailures();
        library.context = &context;
        context.SetCallHandler([this](const CallRequest& r, const CallReply& reply) { library.Handle(r, reply); });
        HypervisorSettings settings;
        settings.SetWebSocketRange(kRange);
        settings.SetOnlyLocalConnection();
        hypervisor = std::make_unique<Hypervisor>(context, settings);
        // port goes in as -1, which leaves the choice within the range to the hypervisor, and
        // comes back as the bound port.
        ASSERT_EQ(hypervisor->ListenOnWebSocket(port), Status::Ok);
        ASSERT_EQ(hypervisor->Start(), Status::Ok);
    }
    void TearDown() override {
        if (hypervisor) {
            hypervisor->Stop();
        }
    }

    // Returns the client ID from the hello frame. A session attaches to the bus before it sends
    // hello, so the context knows the client once this returns.
    std::string Connect(WsClient& client, std::optional<std::string> origin = {}) {
        auto ec = client.Connect("127.0.0.1", port, origin);
        EXPECT_FALSE(ec) << ec.message();
        return client.ReadHello();
    }
};

TEST_F(NimbrelHypervisor, ListensOnAPortOfTheRangeAndStopsCleanly) {
    EXPECT_TRUE(ParsePortRange(kRange)->Contains(port));
    EXPECT_EQ(hypervisor->GetWebSocketPort(), port);
    EXPECT_TRUE(hypervisor->IsRunning());
    EXPECT_TRUE(Context::HasHypervisor());
    EXPECT_FALSE(PortIsFree(port));

    WsClient client;
    auto id = Connect(client);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(context.GetClientIDs(), std::vector<std::string>{id});

    // Stop takes effect before it returns: the port is released and the bus is empty, so the
    // checks below need no polling.
    EXPECT_EQ(hypervisor->Stop(), Status::Ok);
    EXPECT_FALSE(hypervisor->IsRunning());
    EXPECT_FALSE(Context::HasHypervisor());
    EXPECT_EQ(hypervisor->GetWebSocketPort(), -1);
    EXPECT_TRUE(PortIsFree(port));
    EXPECT_TRUE(context.GetClientIDs().empty());
    std::string text;
    EXPECT_TRUE(client.Read(text)) << "the session must be closed";
    // Stopping twice is fine, but a stopped hypervisor cannot be started again.
    EXPECT_EQ(hypervisor->Stop(), Status::Ok);
    EXPECT_EQ(hypervisor->Start(), Status::Stopped);
}

TEST_F(NimbrelHypervisor, CallsReachTheHandlerOnOneThreadAndAnswersReturnToTheirClient) {
    WsClient first, second;
    auto firstID = Connect(first);
    auto secondID = Connect(second);
    ASSERT_NE(firstID, secondID);

    const int kRounds = 5;
    // Both clients send their calls before an answer is read. One uses integer ids and an object's
    // function, the other text ids and a library function, so a mix-up between sessions would
    // show.
    for (int i = 0; i < kRounds; ++i) {
        first.Send(R"({"type":"call","id":)" + std::to_string(i) +
                   R"(,"namespace":"ns","object":"A1","function":"add","args":{"a":)" + std::to_string(i) +
                   R"(,"b":10}})");
        second.Send(R"({"type":"call","id":"s)" + std::to_string(i) +
                    R"(","library":"Lib","function":"echo","args":{"n":)" + std::to_string(i) + "}}");
    }
    for (int i = 0; i < kRounds; ++i) {
        // Answers to one client come back in the order of its calls, since add and echo reply
        // before the handler returns; call 3 adds 3 and 10 and gives 13.
        auto a = first.ReadJSON();
        EXPECT_STREQ(a["type"].GetString(), "result");
        EXPECT_EQ(a["id"].GetInt(), i);
        EXPECT_TRUE(a["ok"].GetBool());
        EXPECT_EQ(a["result"]["sum"].GetInt(), i + 10);
        auto b = second.ReadJSON();
        EXPECT_EQ(std::string(b["id"].GetString()), "s" + std::to_string(i));
        EXPECT_EQ(b["result"]["n"].GetInt(), i);
    }

    std::lock_guard lock(library.mutex);
    ASSERT_EQ(library.requests.size(), 2u * kRounds);
    EXPECT_EQ(library.threads.size(), 1u);
    EXPECT_EQ(library.threads.count(std::this_thread::get_id()), 0u);
    std::map<std::string, int> perClient;
    for (const auto& r : library.requests) {
        ++perClient[r.clientID];
        if (r.clientID == firstID) {
            EXPECT_EQ(r.kind, CallKind::ObjectFunction);
            EXPECT_EQ(r.scope, "ns");
            EXPECT_EQ(r.objectID, "A1");
            EXPECT_EQ(r.function, "add");
        } else {
            EXPECT_EQ(r.clientID, secondID);
            EXPECT_EQ(r.kind, CallKind::LibraryFunction);
            EXPECT_EQ(r.scope, "Lib");
            EXPECT_TRUE(r.objectID.empty());
        }
    }
    EXPECT_EQ(perClient[firstID], kRounds);
    EXPECT_EQ(perClient[secondID], kRounds);
}

TEST_F(NimbrelHypervisor, EveryCallGetsExactlyOneAnswer) {
    struct Case {
        const char* function;
        bool ok;
        const char* error;
    };
    // The rows cover a failure from the handler, a dropped reply, an exception, a result that is
    // not JSON, an answer given later from another thread, and a plain success. The id rises with
    // each row, so an extra answer to one call would be read as the next one's and fail the id
    // check.
    const Case cases[] = {
        {"missing", false, "[Vormx - RemoteObjectImpl::Call] Remote Function missing not found!"},
        {"silent", false, kCallEndedWithoutResult},
        {"throw", false, "The call handler failed: boom"},
        {"notjson", false, "The call handler gave a result that is not JSON"},
        {"later", true, ""},
        {"echo", true, ""},
    };
    WsClient client;
    Connect(client);
    int id = 0;
    for (const auto& c : cases) {
        client.Send(R"({"type":"call","id":)" + std::to_string(++id) + R"(,"namespace":"ns","function":")" +
                    c.function + R"("})");
        auto answer = client.ReadJSON();
        EXPECT_EQ(answer["id"].GetInt(), id) << c.function;
        EXPECT_EQ(answer["ok"].GetBool(), c.ok) << c.function;
        if (!c.ok) {
            EXPECT_EQ(std::string(answer["error"].GetString()), c.error) << c.function;
        }
    }
    // Nothing more: no answer came twice.
    client.Send(R"({"type":"call","id":99,"namespace":"ns","function":"echo"})");
    EXPECT_EQ(client.ReadJSON()["id"].GetInt(), 99);
}

// The handler from SetUp is taken away while the hypervisor runs. Its absence shows at the call,
// and the client still gets a result frame.
TEST_F(NimbrelHypervisor, WithoutAHandlerCallsFail) {
    context.SetCallHandler(nullptr);
    WsClient client;
    Connect(client);
    client.Send(R"({"type":"call","id":1,"library":"L","function":"f"})");
    auto answer = client.ReadJSON();
    EXPECT_FALSE(answer["ok"].GetBool());
    EXPECT_STREQ(answer["error"].GetString(), kNoCallHandler);
}

TEST_F(NimbrelHypervisor, UnusableFramesAreAnsweredAndTheSessionGoesOn) {
    WsClient client;
    Connect(client);
    // The flag says whether the frame is sent as binary. The three rows fail at different points:
    // the JSON parse, the check that args is an object, and the check for a text message in
    // OnRead.
    const std::pair<std::string, bool> frames[] = {
        {"not json", false},
        {R"({"type":"call","id":4,"namespace":"n","function":"f","args":[1]})", false},
        {"binary bytes", true},
    };
    for (const auto& [frame, binary] : frames) {
        client.Send(frame, binary);
        auto answer = client.ReadJSON();
        EXPECT_STREQ(answer["type"].GetString(), "error") << frame;
        EXPECT_TRUE(answer.HasMember("error")) << frame;
    }
    client.Send(R"({"type":"call","id":5,"namespace":"n","function":"echo","args":{"k":"v"}})");
    auto answer = client.ReadJSON();
    EXPECT_EQ(answer["id"].GetInt(), 5);
    EXPECT_STREQ(answer["result"]["k"].GetString(), "v");
    std::lock_guard lock(library.mutex);
    EXPECT_EQ(library.requests.size(), 1u);
}

TEST_F(NimbrelHypervisor, EmittedEventsReachTheirSessions) {
    WsClient a, b;
    auto idA = Connect(a);
    auto idB = Connect(b);
    b.Send(R"({"type":"subscribe","target":"A1$VORMX$changed"})");

    // A call of b that publishes: the subscription was read before the call.
    b.Send(R"({"type":"call","id":1,"namespace":"ns","object":"A1","function":"publish"})");
    // The publish function sends the event before it replies, and a session writes texts in the
    // order it was given them, so the event is read before the result.
    auto event = b.ReadJSON();
    EXPECT_STREQ(event["type"].GetString(), "event");
    EXPECT_STREQ(event["event"].GetString(), "VormxRemoteEvent");
    EXPECT_STREQ(event["target"].GetString(), "A1$VORMX$changed");
    EXPECT_STREQ(event["params"]["eventData"].GetString(), R"({"data":1})");
    EXPECT_STREQ(b.ReadJSON()["type"].GetString(), "result");

    // To a's id: only a hears it. Then a broadcast: both do.
    context.Publish(Message{"VormxContextsDataRefresh", idA, {{"emitter", MessageParameter::Kind::String, "me"}}});
    // Sent after the message for a alone: if b had heard that one too, its next read would give it
    // instead of Everyone.
    context.Publish(Message{"Everyone", std::nullopt, {}});
    auto toA = a.ReadJSON();
    EXPECT_STREQ(toA["event"].GetString(), "VormxContextsDataRefresh");
    EXPECT_EQ(std::string(toA["target"].GetString()), idA);
    EXPECT_STREQ(a.ReadJSON()["event"].GetString(), "Everyone");
    EXPECT_STREQ(b.ReadJSON()["event"].GetString(), "Everyone");
}

TEST_F(NimbrelHypervisor, HandshakesFromForeignOriginsAreRefused) {
    // The second value tells whether the handshake should succeed. The text null has no scheme,
    // and the last host merely begins with a loopback address, so neither counts as local; a
    // missing header is accepted.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true},
        {std::string("http://localhost:3000"), true},
        {std::string("http://127.0.0.1"), true},
        {std::string("http://evil.example"), false},
        {std::string("null"), false},
        {std::string("http://127.0.0.1.evil.example"), false},
    };
    for (const auto& [origin, accepted] : cases) {
        WsClient client;
        auto ec = client.Connect("127.0.0.1", port, origin);
        // Connect gives an error code, so !ec means that the handshake went through.
        EXPECT_EQ(!ec, accepted) << origin.value_or("<none>") << ": " << ec.message();
        if (accepted) {
            EXPECT_FALSE(client.ReadHello().empty());
        } else {
            EXPECT_EQ(client.HandshakeStatus(), 403u) << *origin;
        }
    }
    // Two Origin headers are refused even when both name loopback hosts: a server must not
    // pick one of them.
    WsClient twice;
    EXPECT_TRUE(twice.ConnectWithOrigins("127.0.0.1", port, {"http://localhost", "http://evil.example"}));
    EXPECT_EQ(twice.HandshakeStatus(), 403u);
    WsClient twiceLocal;
    EXPECT_TRUE(twiceLocal.ConnectWithOrigins("127.0.0.1", port, {"http://localhost", "http://127.0.0.1"}));
    EXPECT_EQ(twiceLocal.HandshakeStatus(), 403u);
    // Only the accepted ones became clients; the refused ones left nothing behind.
    EXPECT_LE(context.GetClientIDs().size(), 3u);
    std::lock_guard lock(library.mutex);
    EXPECT_TRUE(library.requests.empty());
}

TEST_F(NimbrelHypervisor, NonLoopbackAddressesOfTheMachineAreRefused) {
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        // Collects the IPv4 addresses of this machine that are not loopback. An entry may have no
        // address, hence the null test, and ntohl turns the stored network byte order into the one
        // address_v4 expects.
        for (auto* i = list; i; i = i->ifa_next) {
            if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET) {
                auto* in = reinterpret_cast<sockaddr_in*>(i->ifa_addr);
                net::ip::address_v4 a(ntohl(in->sin_addr.s_addr));
                if (!a.is_loopback()) {
                    addresses.push_back(a.to_string());
                }
            }
        }
        freeifaddrs(list);
    }
    if (addresses.empty()) {
        GTEST_SKIP() << "this machine has no IPv4 address that is not loopback";
    }
    for (const auto& address : addresses) {
        WsClient client;
        EXPECT_TRUE(client.Connect(address, port)) << address;
    }
    EXPECT_TRUE(context.GetClientIDs().empty());
}

// Stop is called while the handler sleeps for 50 ms and a second connection sits without a
// handshake. The handler sets finished after its sleep, so finding it true right after Stop shows
// that Stop waited for the call.
TEST_F(NimbrelHypervisor, StopWaitsForTheCallInProgressAndClosesHalfOpenConnections) {
    std::atomic<bool> started{false}, finished{false};
    context.SetCallHandler([&](const CallRequest&, const CallReply& reply) {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
        reply(CallOutcome::Success("1"));
    });
    net::io_context ioc;
    tcp::socket halfOpen(ioc);  // connects, never handshakes
    halfOpen.connect(tcp::endpoint(net::ip::address_v4::loopback(), static_cast<unsigned short>(port)));
    WsClient client;
    Connect(client);
    client.Send(R"({"type":"call","id":1,"library":"L","function":"f"})");
    // Without this wait Stop could come before the call had reached the handler, and there would
    // be nothing in progress.
    while (!started) {
        std::this_thread::yield();
    }
    EXPECT_EQ(hypervisor->Stop(), Status::Ok);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(PortIsFree(port));
}

TEST_F(NimbrelHypervisor, ASessionWithManyCallsWaitingResumesReadingWhenAnswersGoOut) {
    // Holds every answer until 256 calls wait or the "flush" call comes.
    std::vector<CallReply> held;
    // The session stops reading at 256 unanswered calls, so it is call 256 that must release the
    // first batch. The remaining 44, calls 257 to 300, are held until call 300, the flush, answers
    // them. If reading did not resume after the first batch, the loop of reads below would not get
    // all its answers.
    context.SetCallHandler([&](const CallRequest& request, const CallReply& reply) {
        held.push_back(reply);
        if (held.size() == 256 || request.function == "flush") {
            for (const auto& r : held) {
                r(CallOutcome::Success("1"));
            }
            held.clear();
        }
    });
    WsClient client;
    Connect(client);
    const int kCalls = 300;
    for (int i = 1; i <= kCalls; ++i) {
        const char* function = i == kCalls ? "flush" : "hold";
        client.Send(R"({"type":"call","id":)" + std::to_string(i) + R"(,"library":"L","function":")" + function +
                    R"("})");
    }
    // A set, so 300 different ids are needed to reach the expected size and a repeated answer
    // would leave it short.
    std::set<int> answered;
    for (int i = 0; i < kCalls; ++i) {
        auto answer = client.ReadJSON();
        ASSERT_TRUE(answer.HasMember("id"));
        answered.insert(answer["id"].GetInt());
    }
    EXPECT_EQ(answered.size(), static_cast<std::size_t>(kCalls));
    hypervisor->Stop();  // the handler's list outlives no dispatch
}

TEST_F(NimbrelHypervisor, StoppingFromInsideTheHandlerIsRefused) {
    context.SetCallHandler([this](const CallRequest&, const CallReply& reply) {
        // Stop waits for the call in progress, which here is its own caller, so it has to refuse;
        // the client gets the status as the call's result.
        reply(CallOutcome::Success(std::string("\"") + ToString(hypervisor->Stop()) + "\""));
    });
    WsClient client;
    Connect(client);
    client.Send(R"({"type":"call","id":1,"library":"L","function":"f"})");
    auto answer = client.ReadJSON();
    EXPECT_STREQ(answer["result"].GetString(), ToString(Status::SystemError));
    EXPECT_TRUE(hypervisor->IsRunning());
}

TEST_F(NimbrelHypervisor, TheContextMayGoFirst) {
    auto own = std::make_unique<Context>();
    HypervisorSettings settings;
    settings.SetWebSocketRange(kRange);
    Hypervisor other(*own, settings);
    int otherPort = -1;
    ASSERT_EQ(other.ListenOnWebSocket(otherPort), Status::Ok);
    ASSERT_EQ(other.Start(), Status::Ok);
    // The Context object goes while its hypervisor is running. The handshake below still attaches
    // a client, so the hypervisor must hold by itself what it needs of the context.
    own.reset();
    WsClient client;
    ASSERT_FALSE(client.Connect("127.0.0.1", otherPort));
    EXPECT_FALSE(client.ReadHello().empty());
    EXPECT_EQ(other.Stop(), Status::Ok);
}

// Begins with no hypervisor; the tests create theirs with Make. Injected failures are cleared
// before and after, as they are static and could reach into other tests.
struct NimbrelHypervisorStates : ::testing::Test {
    Context context;
    void SetUp() override { Hypervisor::ClearInjectedFailures(); }
    void TearDown() override { Hypervisor::ClearInjectedFailures(); }
    std::unique_ptr<Hypervisor> Make(const std::string& range) {
        HypervisorSettings settings;
        settings.SetWebSocketRange(range);
        return std::make_unique<Hypervisor>(context, settings);
    }
};

TEST_F(NimbrelHypervisorStates, ATakenRangeGivesNoFreePortAndLeavesThePortUnchanged) {
    auto first = Make(kRange);
    int port = -1;
    ASSERT_EQ(first->ListenOnWebSocket(port), Status::Ok);
    auto single = std::to_string(port);
    // A range of one port, the one first has bound, leaves second no other to try.
    auto second = Make(single + "-" + single);
    int secondPort = -1;
    EXPECT_EQ(second->ListenOnWebSocket(secondPort), Status::NoFreePort);
    EXPECT_EQ(secondPort, -1);
    EXPECT_EQ(second->GetWebSocketPort(), -1);
    EXPECT_EQ(second->Start(), Status::NotListening);
    EXPECT_FALSE(Context::HasHypervisor());
    // A listening hypervisor that never started frees its port too.
    EXPECT_EQ(first->Stop(), Status::Ok);
    EXPECT_TRUE(PortIsFree(port));
}

TEST_F(NimbrelHypervisorStates, WrongRangesAndOrderAreRefused) {
    struct Case {
        const char* range;
        int port;
        Status status;
    };
    // The port is both a wish and a result. With -1 the hypervisor may choose, so those rows fail
    // on the range itself: empty, reversed or not a number. The range 50000-51000 is good, but
    // 49999 and 0 lie outside it.
    const Case cases[] = {
        {"", -1, Status::InvalidRange},           {"51000-50000", -1, Status::InvalidRange},
        {"abc", -1, Status::InvalidRange},        {"50000-51000", 49999, Status::InvalidRange},
        {"50000-51000", 0, Status::InvalidRange},
    };
    for (const auto& c : cases) {
        auto h = Make(c.range);
        int port = c.port;
        EXPECT_EQ(h->ListenOnWebSocket(port), c.status) << c.range << " " << c.port;
        EXPECT_EQ(port, c.port);
    }
    auto h = Make(kRange);
    EXPECT_EQ(h->Start(), Status::NotListening);
    int port = -1;
    ASSERT_EQ(h->ListenOnWebSocket(port), Status::Ok);
    int again = -1;
    EXPECT_EQ(h->ListenOnWebSocket(again), Status::AlreadyListening);
    ASSERT_EQ(h->Start(), Status::Ok);
    EXPECT_EQ(h->Start(), Status::AlreadyStarted);
}

TEST_F(NimbrelHypervisorStates, InjectedFailuresHitTheNthCallOnly) {
    // The counts run across both hypervisors: a makes listen call 1, b makes call 2, which fails,
    // and b's next try is call 3, which works. Start call 1 is a's and fails without spoiling it,
    // so a can start on the second try.
    Hypervisor::FailListenCall(2);
    Hypervisor::FailStartCall(1);
    auto a = Make(kRange);
    auto b = Make(kRange);
    int portA = -1, portB = -1;
    EXPECT_EQ(a->ListenOnWebSocket(portA), Status::Ok);
    EXPECT_EQ(b->ListenOnWebSocket(portB), Status::InjectedFailure);
    EXPECT_EQ(portB, -1);
    EXPECT_EQ(b->ListenOnWebSocket(portB), Status::Ok);
    EXPECT_NE(portA, portB);
    EXPECT_EQ(a->Start(), Status::InjectedFailure);
    EXPECT_FALSE(a->IsRunning());
    EXPECT_EQ(a->Start(), Status::Ok);
    EXPECT_TRUE(Context::HasHypervisor());
}

}  // namespace
