// WebSocket call round trips through the manager's own hypervisor: a client sends a call of
// a registered remote object's function and waits for its answer. Run with 1 and 8 clients,
// each on its own connection and thread.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "manager_fixture.h"
#include "ombrex/VormxRemoteCallsBridge.h"

namespace {

using namespace mgrtest;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// The manager with one object "A1" in "bench" whose "echo" answers with its arguments.
int ServerPort() {
  static const int port = [] {
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    auto object = MakeObject("A1", "bench");
    object->Add("echo", MakeFunction([](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
                  callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(args)));
                }));
    Access::AddRemoteObject(object);
    const std::string text = Manager::GetWebSocketPort();
    return text.empty() ? -1 : std::stoi(text);
  }();
  return port;
}

void BM_ManagerCallRoundTrip(benchmark::State& state) {
  const int port = ServerPort();
  if (port < 0) {
    state.SkipWithError("the manager serves no WebSocket port");
    return;
  }
  boost::asio::io_context ioc;
  websocket::stream<tcp::socket> ws(ioc);
  ws.next_layer().connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)));
  ws.next_layer().set_option(tcp::no_delay(true));
  ws.handshake("127.0.0.1", "/");
  ws.text(true);
  beast::flat_buffer buffer;
  ws.read(buffer);  // hello
  buffer.consume(buffer.size());
  const std::string call =
      R"({"type":"call","id":1,"namespace":"bench","object":"A1","function":"echo","args":{"a":1,"b":"two"}})";
  for (auto _ : state) {
    ws.write(boost::asio::buffer(call));
    ws.read(buffer);
    benchmark::DoNotOptimize(buffer.data().data());
    buffer.consume(buffer.size());
  }
  state.SetItemsProcessed(state.iterations());
  beast::error_code ignored;
  ws.next_layer().close(ignored);
}

BENCHMARK(BM_ManagerCallRoundTrip)->Threads(1)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ManagerCallRoundTrip)->Threads(8)->UseRealTime()->MinTime(1.0);

}  // namespace
