/*
 * Carries one connection from its HTTP upgrade request through to its end. Run reads the request,
 * OnHttpRequest refuses or accepts it, and OnAccept attaches the session to the context's bus,
 * after which ReadNext and OnRead take turns and HandleFrame turns a text into a subscription or a
 * queued call. Answers and bus messages may arrive on other threads and are posted through the
 * gate, so the flags, the counters and the outbox are used without a lock. Send and WriteNext
 * drain the outbox, and End is where failures and closing meet.
 */
#include "Session.h"

#include <chrono>
#include <iostream>

#include "nimbrel/Context.h"
#include "nimbrel/LocalOnly.h"
#include "nimbrel/WireFormat.h"

namespace NB::detail {
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

constexpr std::size_t kMaxFrameBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxHandshakeBytes = 16 * 1024;
// A client that does not read its frames is dropped rather than buffered without end.
constexpr std::size_t kMaxOutboxBytes = 64 * 1024 * 1024;
// Calls of one session waiting for their answer; beyond this the session stops reading
// until answers come back.
constexpr std::size_t kMaxPendingCalls = 256;
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);

}  // namespace

Session::Session(boost::asio::ip::tcp::socket socket, Hypervisor::Core& core)
    : core_(core), gate_(core.gate), ws_(std::move(socket)) {}

void Session::Run() {
    parser_.emplace();
    parser_->header_limit(kMaxHandshakeBytes);
    parser_->body_limit(kMaxHandshakeBytes);
    // The deadline covers the reading of the whole request, so a peer that connects and stays
    // silent does not hold the session forever.
    beast::get_lowest_layer(ws_).expires_after(kHandshakeTimeout);
    // The handler holds a shared pointer to the session, which keeps it alive until the operation
    // is done. Bytes read past the request stay in buffer_, where ReadNext picks them up.
    http::async_read(ws_.next_layer(), buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHttpRequest(ec); });
}

void Session::OnHttpRequest(beast::error_code ec) {
    if (ec || ended_) {
        End();
        return;
    }
    const auto& request = parser_->get();
    if (!websocket::is_upgrade(request)) {
        Refuse(http::status::bad_request, "Only WebSocket connections are served here");
        return;
    }
    auto origins = request.equal_range(http::field::origin);
    std::size_t originCount = std::distance(origins.first, origins.second);
    // A request without an Origin header is let through, as programs other than browsers usually
    // send none. A single one must name a loopback host, and two or more are refused whatever they
    // say.
    if (originCount > 1 || (originCount == 1 && !IsLoopbackOrigin(std::string_view(origins.first->value().data(),
                                                                                   origins.first->value().size())))) {
        Refuse(http::status::forbidden, "Only local connections are served here");
        return;
    }
    // The TCP stream's own timer has to be off before the WebSocket stream starts its timeouts, or
    // the handshake deadline would still cut the connection.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kMaxFrameBytes);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->OnAccept(ec); });
}

void Session::Refuse(http::status status, const std::string& reason) {
    // The response is a member because the asynchronous write refers to it until it completes.
    refusal_ = std::make_shared<http::response<http::string_body>>(status, parser_->get().version());
    refusal_->set(http::field::content_type, "text/plain");
    refusal_->keep_alive(false);
    refusal_->body() = reason;
    refusal_->prepare_payload();
    http::async_write(ws_.next_layer(), *refusal_, [self = shared_from_this()](beast::error_code, std::size_t) {
        beast::error_code ignored;
        beast::get_lowest_layer(self->ws_).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
        self->End();
    });
}

void Session::OnAccept(beast::error_code ec) {
    if (ec || ended_ || core_.stopping) {
        End();
        return;
    }
    clientID_ = NB::Context::NewClientID();
    if (!core_.context->Attach(clientID_, shared_from_this())) {
        End();
        return;
    }
    open_ = true;
    ws_.text(true);
    Send(std::make_shared<const std::string>(wire::HelloFrame(clientID_)));
    ReadNext();
}

void Session::ReadNext() {
    // One read at a time: a Beast stream allows no second one, and both OnRead and OnAnswer call
    // here.
    if (!open_ || reading_ || pendingCalls_ >= kMaxPendingCalls) {
        return;
    }
    reading_ = true;
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void Session::OnRead(beast::error_code ec) {
    reading_ = false;
    if (ec) {
        End();
        return;
    }
    if (!open_) {
        return;
    }
    if (!ws_.got_text()) {
        // async_read appends to the buffer, so a frame left in it would run into the next one.
        buffer_.consume(buffer_.size());
        Send(std::make_shared<const std::string>(wire::ErrorFrame({}, "Frames must be JSON text")));
    } else {
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        HandleFrame(text);
    }
    ReadNext();
}

void Session::HandleFrame(const std::string& text) {
    auto frame = wire::ParseClientFrame(text);
    if (auto* bad = std::get_if<wire::BadFrame>(&frame)) {
        Send(std::make_shared<const std::string>(wire::ErrorFrame(bad->idJSON, bad->error)));
        return;
    }
    if (auto* sub = std::get_if<wire::SubscribeFrame>(&frame)) {
        core_.context->Subscribe(clientID_, sub->target, sub->subscribe);
        return;
    }
    auto& call = std::get<wire::CallFrame>(frame);
    call.request.clientID = clientID_;
    // The answer may come from any thread, now or later; it is written there and handed
    // to the I/O thread.
    std::weak_ptr<Session> weak = weak_from_this();
    // The reply holds the session weakly, so a handler that keeps it for long does not keep a
    // closed session alive; the answer is then dropped.
    CallReply reply([weak, gate = gate_, id = call.idJSON](const CallOutcome& outcome) {
        auto text = std::make_shared<const std::string>(wire::ResultFrame(id, outcome));
        gate->Post([weak, text] {
            if (auto self = weak.lock()) {
                self->OnAnswer(text);
            }
        });
    });
    ++pendingCalls_;
    if (!core_.dispatcher.Enqueue(std::move(call.request), reply)) {
        // A refused call is answered through the same reply, so OnAnswer still takes it off
        // pendingCalls_.
        reply(CallOutcome::Failure("The server is stopping"));
    }
}

void Session::OnAnswer(const std::shared_ptr<const std::string>& text) {
    if (pendingCalls_ > 0) {
        --pendingCalls_;
    }
    Send(text);
    // If 256 calls were waiting, this answer leaves 255 and reading starts again.
    ReadNext();
}

void Session::Deliver(const Message&, const std::shared_ptr<const std::string>& wireText) {
    gate_->Post([self = shared_from_this(), wireText] { self->Send(wireText); });
}

void Session::Send(std::shared_ptr<const std::string> text) {
    if (!open_) {
        return;
    }
    outboxBytes_ += text->size();
    outbox_.push_back(std::move(text));
    if (outboxBytes_ > kMaxOutboxBytes) {
        std::cerr << "[nimbrel] client " << clientID_ << " reads too slowly; closing its session\n";
        Close();
        return;
    }
    WriteNext();
}

void Session::WriteNext() {
    if (writing_ || outbox_.empty() || !open_) {
        return;
    }
    writing_ = true;
    // The text stays at the front of the outbox until its write is done, since the buffer merely
    // points into it; outboxBytes_ therefore counts it too.
    const auto& front = outbox_.front();
    ws_.async_write(boost::asio::buffer(*front), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->writing_ = false;
        if (ec) {
            self->End();
            return;
        }
        self->outboxBytes_ -= self->outbox_.front()->size();
        self->outbox_.pop_front();
        self->WriteNext();
    });
}

void Session::Close() {
    End();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

void Session::End() {
    if (ended_) {
        return;
    }
    // Set first, so that an End reached again while detaching returns at once.
    ended_ = true;
    open_ = false;
    if (!clientID_.empty()) {
        core_.context->Detach(clientID_);
    }
    core_.Forget(this);
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

}  // namespace NB::detail
