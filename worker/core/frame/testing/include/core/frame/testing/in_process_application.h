#pragma once
// A running mp::Application inside the test process: it becomes s_instance (and clears it when
// it is destroyed), its in and out queues are held in memory and no named object or parent is
// involved. The test sets the stop flag that mp::checkInterruption reads, and opens the other
// end of either queue with MessageQueue::openInMemory on in() or out().
// One at a time: a second one replaces the first as the running application.
#include <unistd.h>

#include <cstddef>
#include <string>

#include "core/frame/application.h"

namespace mp::testing {

// The limits of one queue; by default those a parent gives the task's queues.
struct QueueShape {
    std::size_t maxMessageCount = 64;
    std::size_t maxMessageSize = 64 * 1024;  // bytes
};

class InProcessApplication : public Application {
public:
    // The logger factory is borrowed; none writes no frame lines.
    explicit InProcessApplication(QueueShape in = {}, QueueShape out = {}, ILoggerFactory* loggerFactory = nullptr)
        : Application(3, arguments(), loggerFactory) {
        m_in.createInMemory(in.maxMessageCount, in.maxMessageSize);
        m_out.createInMemory(out.maxMessageCount, out.maxMessageSize);
    }

    void requestStop() { m_stop.store(true); }
    void clearStop() { m_stop.store(false); }

    // The application's own handles: in() is what the parent sends to, out() what it reads.
    MessageQueue& in() { return m_in; }
    MessageQueue& out() { return m_out; }

    static constexpr const char* kTaskId = "in-process";

private:
    // This process stands as the parent.
    static char** arguments() {
        static std::string program = "zqk_ost", pid = "-p=" + std::to_string(::getpid()),
                           task = std::string("-t=") + kTaskId;
        static char* argv[] = {program.data(), pid.data(), task.data(), nullptr};
        return argv;
    }
};

}  // namespace mp::testing
