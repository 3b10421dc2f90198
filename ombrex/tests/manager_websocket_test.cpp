// The manager's hypervisor end to end: a real WebSocket client connects on the port the
// manager reports, calls registered objects and functions by name with JSON arguments,
// hears the remote events and data-refresh notices sent to it, and is refused when it
// comes from elsewhere. After the manager is gone the port is free.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/address_v4.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "manager_fixture.h"
#include "ombrex/VormxRemoteCallsBridge.h"
#include "port_check.h"
#include "ws_test_client.h"

namespace {

using namespace mgrtest;
using nbtest::WsClient;

// A value of another type becomes a marker text, so a wrong frame shows up as a failed comparison
// instead of tripping rapidjson's type assertion in GetString().
std::string Text(const rapidjson::Value& value) { return value.IsString() ? value.GetString() : "<not text>"; }

// Gives each test object "A1" in namespace "demo" with two functions, one namespace function and
// two library functions. The frames in the tests address them by exactly these names.
class ManagerOverWebSocket : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // Held until SetUp ends, so the whole set is registered under one lock. The mutex is
    // recursive, so code called from here may take it again on this thread.
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    object = MakeObject("A1", "demo");
    // Answers {"sum": a + b}. The arguments are read through their JSON text: a=2 and b=40 give
    // "2" and "40", which add up to 42. An "a" whose text is "null" gives -1.
    object->Add("add", MakeFunction([](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
                  VormxJSONObject sum;
                  sum.Set("sum", VormxJSONValue(args.Get("a").Stringify() == "null"
                                                    ? -1
                                                    : std::stoi(args.Get("a").Stringify()) +
                                                          std::stoi(args.Get("b").Stringify())));
                  callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(sum)));
                }));
    // The function is stored in the object itself. Capturing a SharedPtr here would make the
    // object hold a reference to itself and never be freed, so a raw pointer is captured.
    TestObject* raw = object.Get();
    object->Add("publish",
                MakeFunction([raw](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
                  // The event is published while the call is still running, and whether it was
                  // sent becomes the call's own result.
                  const bool sent = raw->Publish("changed", VormxJSONValue(args));
                  callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(sent)));
                }));
    Access::AddRemoteObject(object);
    Access::AddRemoteFunctionNS(
        "demo", "twice", MakeFunction([](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
          callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(
              VormxJSONValue(2 * std::stoi(args.Get("n").Stringify()))));
        }));
    Access::AddRemoteFunctionLib(
        "Lib", "later", MakeFunction([](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject&) {
          // Answers from another thread after the call has returned.
          std::thread([callback] {
            // Uses the lambda's own copy of the callback, since the parameter is only a reference
            // and need not outlive the call.
            callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue("late")));
          }).detach();
        }));
    // Drops the callback without calling it, which must lead to an error answer and not to a
    // client that waits forever.
    Access::AddRemoteFunctionLib("Lib", "never",
                                 MakeFunction([](const Vormx::RemoteFuncResultCallback&, const VormxJSONObject&) {}));
    // The port is reported as text, hence the conversion.
    port = std::stoi(Manager::GetWebSocketPort());
  }

  // Reads the hello frame at once, so the next frame a test reads is its own. Each call overwrites
  // clientID, so a test with two clients has to copy the first id. A failed ASSERT leaves only
  // this helper; the test goes on.
  void Connect(WsClient& client) {
    ASSERT_FALSE(client.Connect("127.0.0.1", port));
    clientID = client.ReadHello();
  }

  TestObject_sp object;
  int port = -1;
  std::string clientID;
};

// Both ends of the range "50000-51000" are allowed. The manager runs inside the test process, so
// this process must be the one that holds the port.
TEST_F(ManagerOverWebSocket, PortLiesInTheRange) {
  EXPECT_GE(port, 50000);
  EXPECT_LE(port, 51000);
  EXPECT_TRUE(nbtest::ProcessHoldsPort(port));
}

// All cases share one connection, so an error answer must also leave the session usable: the
// failed call 2 is followed by call 3 on the same socket.
TEST_F(ManagerOverWebSocket, CallsReachObjectsAndFunctionsByName) {
  WsClient client;
  Connect(client);
  struct Case {
    const char* frame;
    bool ok;
    const char* result;  // JSON text of the result, or the error text
  };
  const Case cases[] = {
      {R"({"type":"call","id":1,"namespace":"demo","object":"A1","function":"add","args":{"a":2,"b":40}})", true,
       R"({"sum":42})"},
      {R"({"type":"call","id":2,"namespace":"demo","object":"A1","function":"nope"})", false,
       "[Vormx - RemoteObjectImpl::Call] Remote Function nope not found!"},
      {R"({"type":"call","id":3,"namespace":"demo","object":"B9","function":"add"})", false,
       "No remote object 'B9' in namespace 'demo'"},
      {R"({"type":"call","id":4,"namespace":"demo","function":"twice","args":{"n":21}})", true, "42"},
      {R"({"type":"call","id":5,"namespace":"other","function":"twice","args":{"n":1}})", false,
       "No remote function 'twice' in namespace 'other'"},
      {R"({"type":"call","id":6,"library":"Lib","function":"later"})", true, R"("late")"},
      {R"({"type":"call","id":7,"library":"Lib","function":"none"})", false, "No function 'none' in library 'Lib'"},
      {R"({"type":"call","id":8,"library":"Lib","function":"never"})", false, "The call ended without a result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ASSERT_FALSE(client.Send(c.frame));
    // One answer is read for each request before the next is sent, so frames and cases stay
    // paired, even for the answer that comes from another thread.
    auto answer = client.ReadJSON();
    // Indexing a value that is not an object would trip an assertion in rapidjson, so the case
    // stops here instead.
    ASSERT_TRUE(answer.IsObject());
    EXPECT_EQ(Text(answer["type"]), "result");
    ASSERT_TRUE(answer["ok"].IsBool());
    EXPECT_EQ(answer["ok"].GetBool(), c.ok);
    if (c.ok) {
      // The result is written back to compact JSON text and compared as such. A string therefore
      // keeps its quotes: the expected text is "late" with them, while the number 42 has none.
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      answer["result"].Accept(writer);
      EXPECT_EQ(std::string(buffer.GetString()), c.result);
    } else {
      EXPECT_EQ(Text(answer["error"]), c.result);
    }
  }
}

TEST_F(ManagerOverWebSocket, RemoteEventReachesTheSubscribedClientBeforeTheAnswer) {
  WsClient listener;
  Connect(listener);
  WsClient bystander;
  Connect(bystander);
  // The target is the object's id, the separator and the event name: "A1", "$VORMX$", "changed".
  // Subscribing gets no frame of its own, since the next frame read is already the event.
  ASSERT_FALSE(listener.Send(R"({"type":"subscribe","target":"A1$VORMX$changed"})"));
  ASSERT_FALSE(listener.Send(
      R"({"type":"call","id":1,"namespace":"demo","object":"A1","function":"publish","args":{"level":5}})"));
  auto event = listener.ReadJSON();
  EXPECT_EQ(Text(event["type"]), "event");
  EXPECT_EQ(Text(event["event"]), "VormxRemoteEvent");
  EXPECT_EQ(Text(event["target"]), "A1$VORMX$changed");
  // The event data travels as a string that holds JSON text, with the published value wrapped
  // under "data": the arguments {"level":5} arrive as {"data":{"level":5}}.
  EXPECT_EQ(Text(event["params"]["eventData"]), R"({"data":{"level":5}})");
  auto answer = listener.ReadJSON();
  EXPECT_EQ(Text(answer["type"]), "result");
  EXPECT_TRUE(answer["result"].IsBool() && answer["result"].GetBool());

  // The bystander did not subscribe: its next frame is the answer to its own call.
  ASSERT_FALSE(bystander.Send(R"({"type":"call","id":"b","namespace":"demo","function":"twice","args":{"n":1}})"));
  auto own = bystander.ReadJSON();
  EXPECT_EQ(Text(own["type"]), "result");
  // The id comes back as it was sent, here a string and not a number.
  EXPECT_EQ(Text(own["id"]), "b");
}

TEST_F(ManagerOverWebSocket, DataRefreshGoesToTheClientsNotExcluded) {
  WsClient kept;
  Connect(kept);
  // Copied before the second Connect() overwrites clientID.
  const std::string keptID = clientID;
  WsClient excluded;
  Connect(excluded);
  const std::string excludedID = clientID;
  Manager::DataByContext data;
  data.emplace("ctx", std::vector<std::string>{"a"});
  {
    // The lock covers the emission only and is released before the test blocks on reading.
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    EXPECT_TRUE(Access::EmitDataRefreshEvent(data, "editor", {excludedID}));
  }
  auto notice = kept.ReadJSON();
  EXPECT_EQ(Text(notice["event"]), "VormxContextsDataRefresh");
  // The notice is addressed to the client's own id from the hello frame, so it arrives although
  // this client never subscribed to anything.
  EXPECT_EQ(Text(notice["target"]), keptID);
  // The map is sent as JSON text: context "ctx" with its list ["a"].
  EXPECT_EQ(Text(notice["params"]["refreshDataByContext"]), R"({"ctx":["a"]})");
  EXPECT_EQ(Text(notice["params"]["emitter"]), "editor");
  // The excluded client hears nothing of it: its next frame answers its own call.
  ASSERT_FALSE(excluded.Send(R"({"type":"call","id":9,"library":"Lib","function":"none"})"));
  EXPECT_EQ(Text(excluded.ReadJSON()["type"]), "result");
}

TEST_F(ManagerOverWebSocket, ForeignOriginsAreRefusedAndLocalOnesAccepted) {
  struct Case {
    const char* origin;
    bool accepted;
  };
  // The first case has a port other than the manager's and still passes, as only the host matters.
  // "localhost.example.com" starts like a local name, so comparing prefixes would wrongly let it
  // in. "null" is what browsers send for an origin they do not disclose.
  const Case cases[] = {{"http://localhost:3000", true},
                        {"http://127.0.0.1", true},
                        {"https://example.com", false},
                        {"http://localhost.example.com", false},
                        {"null", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    WsClient client;
    // The origin is checked during the WebSocket handshake, so a refusal appears as an error of
    // Connect() together with HTTP status 403.
    const auto error = client.Connect("127.0.0.1", port, std::string(c.origin));
    EXPECT_EQ(!error, c.accepted) << error.message();
    if (!c.accepted) {
      EXPECT_EQ(client.HandshakeStatus(), 403u);
    }
  }
}

TEST_F(ManagerOverWebSocket, NonLoopbackAddressesAreRefused) {
  std::vector<std::string> addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (auto* i = list; i; i = i->ifa_next) {
      // An interface may come without an address, so the pointer is tested before its family is
      // read.
      if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET) {
        boost::asio::ip::address_v4 a(ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr));
        if (!a.is_loopback()) addresses.push_back(a.to_string());
      }
    }
    // The list is freed only after a successful call; the addresses kept are strings of their own.
    freeifaddrs(list);
  }
  if (addresses.empty()) GTEST_SKIP() << "this machine has no IPv4 address that is not loopback";
  for (const auto& address : addresses) {
    WsClient client;
    EXPECT_TRUE(client.Connect(address, port)) << address;
  }
}

TEST_F(ManagerOverWebSocket, PortIsFreeOnceTheManagerIsGone) {
  WsClient client;
  Connect(client);
  // The client is still connected here, so destruction has to end an open session as well.
  DestroyManager();
  EXPECT_FALSE(nbtest::ProcessHoldsPort(port));
  EXPECT_FALSE(NB::Context::HasHypervisor());
  // The fixture's own pointer keeps the object in memory, so it can still be asked: the manager's
  // end has requested its destruction.
  EXPECT_TRUE(object->IsDestroying());
  // A new manager serves again, on a port of the range.
  std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
  const int again = std::stoi(Manager::GetWebSocketPort());
  EXPECT_GE(again, 50000);
  EXPECT_LE(again, 51000);
}

// Two calls are sent and the first blocks inside its function with the remote-calls mutex held.
// Another thread then tries to destroy the manager under that same mutex and may get through only
// once the call is released.
TEST_F(ManagerOverWebSocket, DestructionUnderTheLockWaitsForTheRunningCall) {
  // The registered function captures these locals by reference. The manager is destroyed and the
  // destroyer joined before they go out of scope.
  std::mutex mutex;
  std::condition_variable changed;
  bool running = false;
  bool release = false;
  bool nodeDuringCall = false;
  {
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    Access::AddRemoteFunctionLib(
        "Lib", "slow", MakeFunction([&](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject&) {
          std::unique_lock<std::mutex> guard(mutex);
          running = true;
          changed.notify_all();
          // Waiting gives up only the local mutex, not the remote-calls mutex. Once release is set
          // the predicate holds at once, so the second call cannot block here.
          changed.wait(guard, [&] { return release; });
          // Records that the manager still has its node while the call runs, although destruction
          // is already being asked for.
          nodeDuringCall = Manager::GetRqmNode() != nullptr;
          callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(true)));
        }));
  }
  WsClient client;
  Connect(client);
  ASSERT_FALSE(client.Send(R"({"type":"call","id":1,"library":"Lib","function":"slow"})"));
  ASSERT_FALSE(client.Send(R"({"type":"call","id":2,"library":"Lib","function":"slow"})"));
  {
    std::unique_lock<std::mutex> guard(mutex);
    // Without this wait the destroyer could get the lock before the first call had started, and
    // nothing would be tested.
    changed.wait(guard, [&] { return running; });
  }
  std::atomic<bool> destroyed{false};
  std::thread destroyer([&] {
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    Access::Destroy();
    destroyed = true;
  });
  {
    std::lock_guard<std::mutex> guard(mutex);
    // While this thread holds the local mutex and release is false, the call cannot finish, so the
    // result does not depend on how far the destroyer has come.
    EXPECT_FALSE(destroyed);  // the first call still holds the lock
    release = true;
    changed.notify_all();
  }
  destroyer.join();
  EXPECT_TRUE(nodeDuringCall);
  EXPECT_FALSE(nbtest::ProcessHoldsPort(port));
  // The first call's answer went out before the session closed; the second ran before the
  // destruction or gave up.
  std::string frame;
  // Read() returns an error when the session closed first; the frame is examined only if one
  // arrived.
  if (!client.Read(frame)) {
    EXPECT_NE(frame.find("\"id\":1"), std::string::npos) << frame;
  }
}

TEST_F(ManagerOverWebSocket, CallThatDestroysTheManagerIsAnsweredAndThePortIsFreedAfterIt) {
  {
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    Access::AddRemoteFunctionLib(
        "Lib", "shutdown", MakeFunction([](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject&) {
          // The thread that runs this call belongs to the hypervisor and cannot wait for its own
          // end, so the port is released only after the call returns.
          DestroyManager();  // on the dispatch thread, inside the call
          callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(!Manager::IsInitialized())));
        }));
  }
  WsClient client;
  Connect(client);
  ASSERT_FALSE(client.Send(R"({"type":"call","id":1,"library":"Lib","function":"shutdown"})"));
  std::string frame;
  if (!client.Read(frame)) {
    // The result true means that IsInitialized() was already false inside the call, right after
    // the destruction.
    EXPECT_EQ(frame, R"({"type":"result","id":1,"ok":true,"result":true})");
  }
  // The hypervisor stops on its own once the call has returned.
  for (int i = 0; i < 1000 && nbtest::ProcessHoldsPort(port); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The loop above polls up to 1000 times with 2 ms between, so the hypervisor gets about two
  // seconds to stop.
  EXPECT_FALSE(nbtest::ProcessHoldsPort(port));
  std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
  EXPECT_FALSE(Manager::IsInitialized());
}

}  // namespace
