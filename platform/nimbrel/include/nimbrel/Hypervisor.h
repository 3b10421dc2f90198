#pragma once
// Stand-in for the experience kernel's WebSocket hypervisor: a real WebSocket server
// (Boost.Beast) on 127.0.0.1, on the first free port of its range. Its sessions are clients
// of the context's bus: their call frames go, one at a time on one dispatch thread, to the
// context's call handler; messages emitted to them reach them as event frames.
// Local connections only, always: it binds loopback, drops a peer that is not loopback and
// answers 403 to a handshake whose Origin names a host that is not loopback.
// For tests it records nothing beyond its state, and ListenOnWebSocket and Start can be
// made to fail (FailListenCall, FailStartCall).
#include <cstdint>
#include <memory>
#include <string>

#include "nimbrel/Context.h"

namespace NB {

class HypervisorSettings {
public:
    void SetWebSocketRange(const std::string& range) { range_ = range; }
    const std::string& GetWebSocketRange() const { return range_; }
    // The hypervisor serves local connections only whether or not this is called; the call is
    // kept so its callers can be checked.
    void SetOnlyLocalConnection() { onlyLocal_ = true; }
    bool IsOnlyLocalConnection() const { return onlyLocal_; }

private:
    std::string range_;
    bool onlyLocal_ = false;
};

enum class Status {
    Ok,
    InvalidRange,  // the range text does not parse, or the asked port is outside it
    NoFreePort,    // every port of the range is taken
    AlreadyListening,
    NotListening,  // Start before a successful ListenOnWebSocket
    AlreadyStarted,
    Stopped,          // the hypervisor was stopped; it cannot be used again
    InjectedFailure,  // a test made this call fail
    SystemError,      // the operating system refused (threads, sockets)
};

const char* ToString(Status status);

class Hypervisor {
public:
    Hypervisor(Context& context, const HypervisorSettings& settings);
    // Stops the hypervisor. Never destroy it from inside the call handler.
    ~Hypervisor();
    Hypervisor(const Hypervisor&) = delete;
    Hypervisor& operator=(const Hypervisor&) = delete;

    // Binds 127.0.0.1. A negative port asks for the first free port of the range; another
    // port must lie inside the range. On success the port holds the bound port; on failure it
    // is left unchanged.
    Status ListenOnWebSocket(int& port);
    // Starts the I/O thread and the dispatch thread.
    Status Start();
    // Closes the listener and every session and joins both threads; the port is free
    // afterwards. It waits for a call that the handler is running. Calling it from inside the
    // call handler returns SystemError and stops nothing.
    Status Stop();

    int GetWebSocketPort() const;  // -1 while not listening
    bool IsRunning() const;
    const HypervisorSettings& Settings() const { return settings_; }

    // Failure injection, process-wide: the nth call from now of ListenOnWebSocket / Start fails
    // with InjectedFailure.
    static void FailListenCall(std::uint64_t nth);
    static void FailStartCall(std::uint64_t nth);
    static void ClearInjectedFailures();

    class Core;

private:
    HypervisorSettings settings_;
    std::shared_ptr<Core> core_;
};

}  // namespace NB
