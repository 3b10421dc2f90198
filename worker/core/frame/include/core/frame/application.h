#pragma once
// The worker's frame: command line, the task's named objects, the parent handshake, the
// parent watch and the command loop. Knows nothing of what the commands mean.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "core/frame/ihandler.h"
#include "core/frame/message_queue.h"
#include "core/frame/shared_atomic_variable.h"
#include "core/frame/shared_buffer.h"
#include "core/frame/shared_synchronizer.h"

namespace mp {

class Application {
public:
    // One log line: the parts go into stream(); destroying the logger ends the line.
    class ILogger {
    public:
        virtual ~ILogger() = default;
        virtual std::ostream& stream() = 0;
    };
    // Gives a fresh logger per line, or an empty pointer when that level is not written.
    class ILoggerFactory {
    public:
        virtual ~ILoggerFactory() = default;
        virtual std::unique_ptr<ILogger> infoLogger() = 0;   // level 5
        virtual std::unique_ptr<ILogger> errorLogger() = 0;  // level 2
    };
    class NullLoggerFactory : public ILoggerFactory {
    public:
        std::unique_ptr<ILogger> infoLogger() override { return nullptr; }
        std::unique_ptr<ILogger> errorLogger() override { return nullptr; }
    };

    static constexpr std::uint32_t kHandshakeTimeoutMs = 10000;
    static constexpr std::uint32_t kCommandWaitMs = 1000;
    static constexpr int kWatchPeriodMs = 10;
    // The watch waits at most this long for the interruption flag's lock.
    static constexpr std::uint32_t kInterruptionLockMs = 20;

    // Parses the command line (may end the process: 1 on an argument error, 0 for help or
    // version), then becomes the running application (s_instance). The factory is borrowed.
    Application(int argc, char** argv, ILoggerFactory* loggerFactory);
    // Closes the handles (removes no object) and clears s_instance.
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual void parse(int argc, char** argv);
    // Opens the task's seven named objects; false (with a level-2 line) on failure.
    virtual bool init();
    // The handshake with the parent; false unless the parent proved itself.
    virtual bool authorize();

    // init, authorize, the watch thread, the command loop; gives the exit status.
    template <class C, class R, int A, int B>
    int run(IHandler<C, R, A, B>& handler) {
        return runWith(
            [&handler](const std::wstring& command, std::wstring& result) { handler.process(command, result); });
    }
    template <class C, class R, int A, int B>
    int commandLoop(IHandler<C, R, A, B>& handler) {
        return commandLoopWith(
            [&handler](const std::wstring& command, std::wstring& result) { handler.process(command, result); });
    }
    void watchParent();
    bool isParentAlive() const;

    // The running application's queues. Raise mp::SharedMemoryException
    // "IHandler was not initialized correctly" when no application runs.
    static MessageQueue& inQueue();
    static MessageQueue& outQueue();

    std::uint32_t parentPid() const { return m_parentPid; }
    const std::wstring& taskId() const { return m_taskId; }
    bool stopRequested() const { return m_stop.load(); }

    // The running application: set as the constructor's last step, cleared by the destructor.
    static std::atomic<Application*> s_instance;

    using ProcessFunction = std::function<void(const std::wstring& command, std::wstring& result)>;

protected:
    int runWith(const ProcessFunction& process);
    int commandLoopWith(const ProcessFunction& process);

    ILoggerFactory* m_loggerFactory;
    bool m_parsed = false;
    std::uint32_t m_parentPid = 0;
    std::wstring m_taskId;
    std::wstring m_name = L"Transvoy for Morvisk";
    std::wstring m_description = L"Ostrel-based Transvoy plugin for Morvisk";
    std::wstring m_version = L"27.1.07";
    std::wstring m_handshakeSuffix;
    SharedString m_cmd;
    SharedSynchronizer m_cmdSync;
    SharedString m_res;
    SharedSynchronizer m_resSync;
    MessageQueue m_in;
    MessageQueue m_out;
    SharedAtomicVariable<bool> m_interruption;
    std::atomic<bool> m_stop{false};

private:
    class Line;
    Line info();
    Line error();
    void parseCommandLine(int argc, char** argv);
};

// The running application's stop flag. Raises mp::SharedMemoryException
// "IHandler was not initialized correctly" when no application runs.
bool isInterrupted();
// Raises mp::InterruptedException once the stop flag is set; mp::SharedMemoryException
// "IHandler was not initialized correctly" when no application runs.
void checkInterruption();

}  // namespace mp
