/*
 * Claims a loopback port, accepts peers on an I/O thread and turns each local one into a Session.
 * Core moves from Idle through Listening and Running to Stopped, which is final, with stateMutex_
 * guarding each change. Once started, the acceptor, the session map and the stopping flag belong
 * to the I/O thread, so Stop posts CloseAll there instead of touching them itself. The public
 * Hypervisor methods forward to Core.
 */
#include "nimbrel/Hypervisor.h"

#include <iostream>
#include <system_error>

#include "HypervisorCore.h"
#include "Session.h"
#include "failplan/failure_plan.h"
#include "nimbrel/LocalOnly.h"
#include "nimbrel/PortRange.h"

namespace NB {
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Each name is used both to arm a failure and at the checkpoint it is meant for, so the two uses
// must stay identical.
constexpr const char* kListenCall = "ListenOnWebSocket";
constexpr const char* kStartCall = "Start";

// One plan for the process: tests arm it before the hypervisor under test exists.
failplan::FailurePlan& InjectedFailures() {
    static failplan::FailurePlan plan;
    return plan;
}

}  // namespace

const char* ToString(Status status) {
    switch (status) {
        case Status::Ok: return "ok";
        case Status::InvalidRange: return "invalid port range";
        case Status::NoFreePort: return "no free port in the range";
        case Status::AlreadyListening: return "already listening";
        case Status::NotListening: return "not listening";
        case Status::AlreadyStarted: return "already started";
        case Status::Stopped: return "stopped";
        case Status::InjectedFailure: return "injected failure";
        case Status::SystemError: return "system error";
    }
    return "unknown";
}

// Members are initialized in declaration order: ioc exists before the gate takes its address, and
// context copies the pointer before dispatcher moves it away.
Hypervisor::Core::Core(std::shared_ptr<detail::ContextCore> contextCore)
    : gate(std::make_shared<detail::Gate>(ioc)), context(contextCore), dispatcher(std::move(contextCore)) {}

Hypervisor::Core::~Core() {
    Stop();
    gate->Close();
}

Status Hypervisor::Core::Listen(const std::string& range, int& port) {
    std::lock_guard lock(stateMutex_);
    if (state_ == State::Stopped) {
        return Status::Stopped;
    }
    if (state_ != State::Idle) {
        return Status::AlreadyListening;
    }
    // Checked after the state tests, so a call refused for its state does not reach the
    // checkpoint.
    if (InjectedFailures().checkpoint(kListenCall)) {
        return Status::InjectedFailure;
    }
    auto parsed = ParsePortRange(range);
    if (!parsed || (port >= 0 && !parsed->Contains(port))) {
        return Status::InvalidRange;
    }
    // A negative port walks the whole range; another port becomes a range of one. With
    // "50000-51000", -1 tries 50000 upwards, while 50010 tries only 50010 and gives NoFreePort if
    // it is taken.
    int first = port >= 0 ? port : parsed->first;
    int last = port >= 0 ? port : parsed->last;
    for (int candidate = first; candidate <= last; ++candidate) {
        // Bind and listen on each port in turn: no probe-then-bind race with other processes.
        tcp::acceptor a(ioc);
        boost::system::error_code ec;
        a.open(tcp::v4(), ec);
        if (ec) {
            return Status::SystemError;
        }
        // On POSIX systems this lets the bind succeed while old connections of the port linger in
        // TIME_WAIT.
        a.set_option(net::socket_base::reuse_address(true), ec);
        a.bind(tcp::endpoint(net::ip::address_v4::loopback(), static_cast<unsigned short>(candidate)), ec);
        if (ec) {
            continue;
        }
        a.listen(net::socket_base::max_listen_connections, ec);
        if (ec) {
            continue;
        }
        acceptor.emplace(std::move(a));
        port_ = candidate;
        port = candidate;
        state_ = State::Listening;
        return Status::Ok;
    }
    return Status::NoFreePort;
}

Status Hypervisor::Core::Start() {
    std::lock_guard lock(stateMutex_);
    switch (state_) {
        case State::Stopped: return Status::Stopped;
        case State::Running: return Status::AlreadyStarted;
        case State::Idle: return Status::NotListening;
        case State::Listening: break;
    }
    if (InjectedFailures().checkpoint(kStartCall)) {
        return Status::InjectedFailure;
    }
    try {
        // If this throws, nothing else has been started and the state stays Listening.
        dispatcher.Start();
    } catch (const std::system_error&) {
        return Status::SystemError;
    }
    // Without the guard, run() would return as soon as no handler was pending.
    work_.emplace(net::make_work_guard(ioc));
    net::post(ioc, [this] { Accept(); });
    try {
        ioThread_ = std::thread([this] { ioc.run(); });
    } catch (const std::system_error&) {
        work_.reset();
        dispatcher.Stop();
        return Status::SystemError;
    }
    state_ = State::Running;
    ++detail::RunningHypervisors();
    return Status::Ok;
}

Status Hypervisor::Core::Stop() {
    // Tested before taking stateMutex_: another thread's Stop may hold that mutex while it joins
    // this very thread.
    if (dispatcher.OnDispatchThread()) {
        return Status::SystemError;  // it would have to join itself
    }
    std::lock_guard lock(stateMutex_);
    if (state_ == State::Stopped) {
        return Status::Ok;
    }
    if (state_ == State::Running) {
        // The guard is released only after CloseAll, so run() returns once the remaining handlers
        // have finished.
        net::post(ioc, [this] {
            CloseAll();
            work_.reset();
        });
        dispatcher.Stop();
        ioThread_.join();
        --detail::RunningHypervisors();
    } else {
        // No I/O thread was started, so the acceptor can be released from here.
        acceptor.reset();
    }
    // Closed after the I/O thread has ended, so that a late Post returns false instead of queueing
    // work that would not run. The gate is shared and can outlive ioc, which it points to.
    gate->Close();
    acceptor.reset();
    state_ = State::Stopped;
    port_ = -1;
    return Status::Ok;
}

void Hypervisor::Core::CloseAll() {
    // Set before the acceptor closes, so the aborted accept returns without arming another one.
    stopping = true;
    boost::system::error_code ignored;
    if (acceptor) {
        acceptor->close(ignored);
    }
    auto live = sessions;  // Close() makes each session forget itself
    for (auto& [raw, weak] : live) {
        if (auto session = weak.lock()) {
            session->Close();
        }
    }
    sessions.clear();
}

int Hypervisor::Core::Port() const {
    std::lock_guard lock(stateMutex_);
    return port_;
}

bool Hypervisor::Core::Running() const {
    std::lock_guard lock(stateMutex_);
    return state_ == State::Running;
}

void Hypervisor::Core::Accept() {
    if (stopping || !acceptor) {
        return;
    }
    acceptor->async_accept([this](boost::system::error_code ec, tcp::socket socket) {
        if (stopping) {
            return;
        }
        if (!ec) {
            boost::system::error_code peerError;
            auto peer = socket.remote_endpoint(peerError);
            if (peerError || !IsLoopbackAddress(peer.address())) {
                std::cerr << "[nimbrel] refused a connection that is not local\n";
                socket.close(peerError);
            } else {
                // Small frames go out at once; calls are round trips.
                socket.set_option(tcp::no_delay(true), peerError);
                auto session = std::make_shared<detail::Session>(std::move(socket), *this);
                // The map holds weak pointers and so does not keep a session alive; CloseAll skips
                // those already gone.
                sessions.emplace(session.get(), session);
                session->Run();
            }
        }
        // Armed again after a failed or refused connection too, otherwise one bad peer would end
        // accepting.
        Accept();
    });
}

// Erasing an unknown pointer does nothing, so a session may report itself after CloseAll has
// cleared the map.
void Hypervisor::Core::Forget(detail::Session* session) { sessions.erase(session); }

// The settings are copied, so later changes to the caller's object have no effect here. Sharing
// the context's core lets the hypervisor outlive the Context.
Hypervisor::Hypervisor(Context& context, const HypervisorSettings& settings)
    : settings_(settings), core_(std::make_shared<Core>(context.Core())) {}

Hypervisor::~Hypervisor() { core_->Stop(); }

Status Hypervisor::ListenOnWebSocket(int& port) { return core_->Listen(settings_.GetWebSocketRange(), port); }

Status Hypervisor::Start() { return core_->Start(); }

Status Hypervisor::Stop() { return core_->Stop(); }

int Hypervisor::GetWebSocketPort() const { return core_->Port(); }

bool Hypervisor::IsRunning() const { return core_->Running(); }

void Hypervisor::FailListenCall(std::uint64_t nth) { InjectedFailures().failCall(kListenCall, nth); }

void Hypervisor::FailStartCall(std::uint64_t nth) { InjectedFailures().failCall(kStartCall, nth); }

void Hypervisor::ClearInjectedFailures() { InjectedFailures().cancelAll(); }

}  // namespace NB
