#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>

#include "nimbrel/detail/ContextCore.h"
#include "Dispatcher.h"
#include "nimbrel/Hypervisor.h"

namespace NB {
namespace detail {

class Session;

// The way from other threads into the I/O thread. Once the I/O thread is gone it is
// closed, and posting through it does nothing.
class Gate {
public:
    explicit Gate(boost::asio::io_context& ioc) : ioc_(&ioc) {}

    template <class Fn>
    bool Post(Fn&& fn) {
        std::lock_guard lock(mutex_);
        if (!ioc_) {
            return false;
        }
        boost::asio::post(*ioc_, std::forward<Fn>(fn));
        return true;
    }
    void Close() {
        std::lock_guard lock(mutex_);
        ioc_ = nullptr;
    }

private:
    std::mutex mutex_;
    boost::asio::io_context* ioc_;
};

}  // namespace detail

class Hypervisor::Core {
public:
    enum class State { Idle, Listening, Running, Stopped };

    explicit Core(std::shared_ptr<detail::ContextCore> context);
    ~Core();

    Status Listen(const std::string& range, int& port);
    Status Start();
    Status Stop();
    int Port() const;
    bool Running() const;

    // I/O thread only.
    void Accept();
    void Forget(detail::Session* session);

    // Declared first, destroyed last: sessions still queued in it are released when it goes.
    boost::asio::io_context ioc;
    std::shared_ptr<detail::Gate> gate;
    std::shared_ptr<detail::ContextCore> context;
    detail::Dispatcher dispatcher;

    // I/O thread only, once started.
    std::optional<boost::asio::ip::tcp::acceptor> acceptor;
    std::map<detail::Session*, std::weak_ptr<detail::Session>> sessions;
    bool stopping = false;

private:
    void CloseAll();

    mutable std::mutex stateMutex_;
    State state_ = State::Idle;
    int port_ = -1;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    std::thread ioThread_;
};

}  // namespace NB
