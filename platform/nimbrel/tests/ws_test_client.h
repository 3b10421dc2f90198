#pragma once
// A Boost.Beast WebSocket client for the tests. Every read gives up after a few seconds, so
// a missing frame fails the test instead of hanging it.
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <rapidjson/document.h>

namespace nbtest {

class WsClient {
public:
    WsClient();
    ~WsClient();

    // Connects and handshakes. Returns the error; on a refused handshake HandshakeStatus()
    // holds the HTTP status the server answered.
    boost::beast::error_code Connect(const std::string& host, int port, std::optional<std::string> origin = {});
    // The same with each text sent as its own Origin header.
    boost::beast::error_code ConnectWithOrigins(const std::string& host, int port, std::vector<std::string> origins);
    unsigned HandshakeStatus() const { return status_; }

    boost::beast::error_code Send(const std::string& text, bool binary = false);
    // The next frame, or an error (timeout included).
    boost::beast::error_code Read(std::string& text);
    // The next frame as JSON; fails the test on a timeout or on bad JSON.
    rapidjson::Document ReadJSON();
    // Reads the hello frame and returns the client id it names.
    std::string ReadHello();

private:
    boost::asio::io_context ioc_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    unsigned status_ = 0;
};

}  // namespace nbtest
