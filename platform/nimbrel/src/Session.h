#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "HypervisorCore.h"
#include "nimbrel/BusClient.h"

namespace NB::detail {

// One WebSocket connection of a hypervisor and, once its handshake is accepted, one client
// of the context's bus. Everything but Deliver and the call answers runs on the I/O thread.
class Session : public BusClient, public std::enable_shared_from_this<Session> {
public:
    Session(boost::asio::ip::tcp::socket socket, Hypervisor::Core& core);

    void Run();
    // Ends the session at once: leaves the bus and closes the socket.
    void Close();

    void Deliver(const Message& message, const std::shared_ptr<const std::string>& wireText) override;

private:
    using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;

    void OnHttpRequest(boost::beast::error_code ec);
    void Refuse(boost::beast::http::status status, const std::string& reason);
    void OnAccept(boost::beast::error_code ec);
    void ReadNext();
    void OnRead(boost::beast::error_code ec);
    void HandleFrame(const std::string& text);
    void OnAnswer(const std::shared_ptr<const std::string>& text);
    void Send(std::shared_ptr<const std::string> text);
    void WriteNext();
    void End();

    Hypervisor::Core& core_;
    std::shared_ptr<Gate> gate_;
    Stream ws_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> refusal_;

    std::string clientID_;
    bool open_ = false;  // handshake accepted, not ended
    bool ended_ = false;
    bool reading_ = false;
    bool writing_ = false;
    std::deque<std::shared_ptr<const std::string>> outbox_;
    std::size_t outboxBytes_ = 0;
    std::size_t pendingCalls_ = 0;
};

}  // namespace NB::detail
