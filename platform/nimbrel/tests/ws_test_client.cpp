/*
 * Gives tests a blocking WebSocket client over Beast's asynchronous calls. Each network step
 * starts an operation whose handler stores the error code and sets a flag, then runs the client's
 * own io_context on the calling thread until that flag is set. A connection must be made before
 * sending or reading. Transport errors are returned, while the JSON helpers record test failures.
 */
#include "ws_test_client.h"

#include <chrono>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>
#include <gtest/gtest.h>

namespace nbtest {
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {
// Bounds the waits, so a silent server fails a test instead of hanging it.
constexpr auto kDeadline = std::chrono::seconds(5);

// Runs the client's I/O until the one operation is done; the stream's own timers may
// stay pending, so running until the context is out of work would wait for them.
void RunUntil(boost::asio::io_context& ioc, const bool& done) {
    // A context that ran out of work stays stopped, and run_one would return at once without this
    // restart.
    ioc.restart();
    while (!done && ioc.run_one() > 0) {
    }
}
}  // namespace

WsClient::WsClient() : ws_(ioc_) {}

WsClient::~WsClient() {
    // The socket is closed without a WebSocket closing handshake, and an error here has no one to
    // act on it.
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

beast::error_code WsClient::Connect(const std::string& host, int port, std::optional<std::string> origin) {
    std::vector<std::string> origins;
    if (origin) {
        origins.push_back(*origin);
    }
    return ConnectWithOrigins(host, port, origins);
}

beast::error_code WsClient::ConnectWithOrigins(const std::string& host, int port, std::vector<std::string> origins) {
    beast::error_code result;
    bool done = false;
    auto& tcpStream = beast::get_lowest_layer(ws_);
    tcpStream.expires_after(kDeadline);
    tcp::endpoint endpoint(boost::asio::ip::make_address(host), static_cast<unsigned short>(port));
    tcpStream.async_connect(endpoint, [&](beast::error_code ec) {
        result = ec;
        done = true;
    });
    RunUntil(ioc_, done);
    if (result) {
        return result;
    }
    // The TCP deadline must be lifted before the WebSocket stream's own timeouts take over.
    tcpStream.expires_never();
    tcpStream.socket().set_option(tcp::no_delay(true), result);
    // Handshake and idle limits are 5 seconds each, with no keep-alive pings, so a read fails when
    // nothing arrives in that time.
    websocket::stream_base::timeout timeouts{kDeadline, kDeadline, false};
    ws_.set_option(timeouts);
    if (!origins.empty()) {
        ws_.set_option(websocket::stream_base::decorator([origins](websocket::request_type& req) {
            for (const auto& o : origins) {
                // insert appends where set would replace, so two origins give two Origin headers.
                req.insert(beast::http::field::origin, o);
            }
        }));
    }
    websocket::response_type response;
    done = false;
    ws_.async_handshake(response, host + ":" + std::to_string(port), "/", [&](beast::error_code ec) {
        result = ec;
        done = true;
    });
    RunUntil(ioc_, done);
    // Stored even when the handshake failed, so a test can see the HTTP status of a refused
    // upgrade.
    status_ = response.result_int();
    return result;
}

beast::error_code WsClient::Send(const std::string& text, bool binary) {
    beast::error_code result;
    bool done = false;
    ws_.binary(binary);
    // The buffer only refers to text, which stays alive because this method waits for the write.
    ws_.async_write(boost::asio::buffer(text), [&](beast::error_code ec, std::size_t) {
        result = ec;
        done = true;
    });
    RunUntil(ioc_, done);
    return result;
}

beast::error_code WsClient::Read(std::string& text) {
    beast::error_code result;
    bool done = false;
    beast::flat_buffer buffer;
    ws_.async_read(buffer, [&](beast::error_code ec, std::size_t) {
        result = ec;
        done = true;
    });
    RunUntil(ioc_, done);
    text = beast::buffers_to_string(buffer.data());
    return result;
}

rapidjson::Document WsClient::ReadJSON() {
    std::string text;
    auto ec = Read(text);
    EXPECT_FALSE(ec) << ec.message();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    EXPECT_FALSE(doc.HasParseError()) << text;
    if (doc.HasParseError() || !doc.IsObject()) {
        // An empty object lets callers use HasMember after a failure without tripping RapidJSON's
        // type assertion.
        doc.SetObject();
    }
    return doc;
}

std::string WsClient::ReadHello() {
    auto hello = ReadJSON();
    if (!hello.HasMember("type") || std::string(hello["type"].GetString()) != "hello") {
        ADD_FAILURE() << "no hello frame";
        return {};
    }
    return hello["clientID"].GetString();
}

}  // namespace nbtest
