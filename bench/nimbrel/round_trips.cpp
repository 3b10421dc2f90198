// WebSocket call round trips through the hypervisor: a client sends a call frame and waits
// for its answer; the call handler answers at once on the dispatch thread. Run with 1 and
// 8 clients, each on its own connection and thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "nimbrel/Hypervisor.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// Measures how long a WebSocket client waits for the echo of a call. One hypervisor, built on
// first use through TheServer, serves the client threads, and its handler passes the call's
// arguments back as a success. BM_CallRoundTrip connects, drains the greeting, then writes one
// call and reads one answer per iteration, so a client has at most one call in flight.
struct Server {
    NB::Context context;
    // Built from context and declared after it, so it is destroyed first, while context still
    // exists.
    std::unique_ptr<NB::Hypervisor> hypervisor;
    int port = -1;

    Server() {
        context.SetCallHandler([](const NB::CallRequest& request, const NB::CallReply& reply) {
            reply(NB::CallOutcome::Success(request.arguments));
        });
        NB::HypervisorSettings settings;
        settings.SetWebSocketRange("50000-51000");
        hypervisor = std::make_unique<NB::Hypervisor>(context, settings);
        // Listening fills in port before Start runs, so a failed Start has to set it back to -1,
        // which the benchmark takes as no server.
        if (hypervisor->ListenOnWebSocket(port) != NB::Status::Ok || hypervisor->Start() != NB::Status::Ok) {
            port = -1;
        }
    }
};

Server& TheServer() {
    static Server server;
    return server;
}

void BM_CallRoundTrip(benchmark::State& state) {
    Server& server = TheServer();
    if (server.port < 0) {
        state.SkipWithError("the hypervisor could not listen");
        return;
    }
    boost::asio::io_context ioc;
    websocket::stream<tcp::socket> ws(ioc);
    ws.next_layer().connect(
        tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(server.port)));
    ws.next_layer().set_option(tcp::no_delay(true));
    ws.handshake("127.0.0.1", "/");
    ws.text(true);
    beast::flat_buffer buffer;
    // Left unread, this greeting would be taken for the first answer and each later read would lag
    // one message behind.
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

// Wall time is used because the client thread spends much of a round trip blocked in read, which
// CPU time would leave out.
BENCHMARK(BM_CallRoundTrip)->Threads(1)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CallRoundTrip)->Threads(8)->UseRealTime()->MinTime(1.0);

}  // namespace
