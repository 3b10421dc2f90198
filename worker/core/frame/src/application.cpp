/*
 * Runs one task of a worker over shared objects named after the parent's pid and the task.
 * Construction parses the arguments and publishes the instance; runWith then opens the seven
 * objects, has the parent answer a challenge, and loops: wait for the command signal, read the
 * text, hand it to the process function, write the result, signal back. A second thread watches
 * the parent and its interruption flag, and stops the loop through m_stop. The free functions at
 * the end find the application through s_instance, so code inside the process function can reach
 * the queues and ask about interruption.
 */
#include "core/frame/application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "core/frame/command_line.h"
#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/task_protocol.h"
#include "os/process.h"

namespace mp {

// Null until a constructor has finished parsing and again after that object's destructor.
std::atomic<Application*> Application::s_instance{nullptr};

namespace {

constexpr const wchar_t* kNoApplication = L"IHandler was not initialized correctly";

// Throws instead of giving null, so callers can use the reference at once. It does not keep the
// application alive.
Application& runningApplication() {
    Application* application = Application::s_instance.load();
    if (application == nullptr) throw SharedMemoryException(kNoApplication);
    return *application;
}

std::string processIdText(std::uint32_t pid) {
    // "0x", eight digits and the terminator take 11 bytes; pid 4660 gives 0x00001234.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", pid);
    return text;
}

// A digest is never written to the log in the clear; its length is enough to tell a wrong
// answer from a cut one.
std::string masked(const std::wstring& digest) { return "[masked, " + std::to_string(digest.size()) + " characters]"; }

// Compares without stopping at the first difference, so the time taken tells nothing.
bool sameText(const std::wstring& a, const std::wstring& b) {
    // The loop below indexes both texts by a's length, so unequal lengths must leave here.
    if (a.size() != b.size()) return false;
    wchar_t difference = 0;
    // Equal characters XOR to 0 and the OR keeps every differing bit: 'a' against 'b' leaves 3,
    // whatever follows.
    for (std::size_t i = 0; i < a.size(); ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}

std::optional<std::uint64_t> ownStartTicks() {
    const auto status = os::processStatus(os::currentProcessId());
    if (!status) return std::nullopt;
    return status->startTicks;
}

}  // namespace

// One log line through the factory; nothing is built when the level is off.
class Application::Line {
public:
    // Null when there is no factory or it gave no logger; each << then skips its part, so callers
    // need no level test.
    explicit Line(std::unique_ptr<ILogger> logger) : m_logger(std::move(logger)) {}
    template <class T>
    Line& operator<<(const T& part) {
        if (m_logger) m_logger->stream() << part;
        return *this;
    }
    // Converted only when the line is written: the command texts go through here.
    Line& operator<<(const std::wstring& part) {
        if (m_logger) m_logger->stream() << wideToAnsi(part);
        return *this;
    }

private:
    std::unique_ptr<ILogger> m_logger;
};

Application::Line Application::info() {
    return Line(m_loggerFactory != nullptr ? m_loggerFactory->infoLogger() : nullptr);
}

Application::Line Application::error() {
    return Line(m_loggerFactory != nullptr ? m_loggerFactory->errorLogger() : nullptr);
}

Application::Application(int argc, char** argv, ILoggerFactory* loggerFactory) : m_loggerFactory(loggerFactory) {
    // A missing setting is no error yet: authorize checks the text's form and refuses the run.
    if (const char* suffix = std::getenv(task_protocol::kHandshakeSuffixVariable))
        m_handshakeSuffix = utf8ToWide(suffix);
    Application::parse(argc, argv);
    // Stored last, because parsing may end the process; the free functions never see an instance
    // without its arguments.
    s_instance.store(this);
}

Application::~Application() {
    Application* self = this;
    // Clears the pointer only while it still names this object, so an application built later
    // stays published. The exchange overwrites its first argument on failure, hence the copy of
    // this.
    s_instance.compare_exchange_strong(self, nullptr);
}

void Application::parse(int argc, char** argv) { parseCommandLine(argc, argv); }

void Application::parseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // A std::string must not be built from a null pointer, so a null entry becomes an empty
    // argument.
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    // The mp:: is needed: inside the class the plain name finds the member, not the free function.
    auto parsed = mp::parseCommandLine(args, ProgramDescription{m_name, m_description, m_version});
    if (const auto* end = std::get_if<CommandLineExit>(&parsed)) {
        (end->status == 0 ? std::cout : std::cerr) << end->output << std::flush;
        if (!end->logLine.empty()) error() << end->logLine;
        // Help and version requests end here too, with status 0. Destructors of local objects do
        // not run on this path.
        std::exit(end->status);
    }
    const auto& arguments = std::get<CommandLineArguments>(parsed);
    m_parentPid = arguments.parentPid;
    m_taskId = arguments.taskId;
    info() << "m_parentPid = " << m_parentPid;
    info() << "m_taskId = " << m_taskId;
    info() << "Command line arguments were parsed successfully";
    m_parsed = true;
}

bool Application::init() {
    if (!m_parsed) {
        error() << "Failed to parse command line arguments.";
        return false;
    }
    namespace protocol = task_protocol;
    const std::wstring base = protocol::baseName(m_parentPid, m_taskId);
    // Logged before each open, so after a failure the last announced name is the object that could
    // not be opened.
    const auto announce = [this](const char* prefix, const std::wstring& name) {
        info() << prefix << "\"" << name << "\"... ";
    };
    try {
        announce("Initialization SharedBuffer<char> with name = ", base + protocol::kCommandSuffix);
        m_cmd.open(base + protocol::kCommandSuffix);
        announce("Initialization SharedSynchronizer with name = ", base + protocol::kCommandSignalSuffix);
        m_cmdSync.open(base + protocol::kCommandSignalSuffix);
        announce("Initialization SharedBuffer<char> with name = ", base + protocol::kResultSuffix);
        m_res.open(base + protocol::kResultSuffix);
        announce("Initialization SharedSynchronizer with name = ", base + protocol::kResultSignalSuffix);
        m_resSync.open(base + protocol::kResultSignalSuffix);
        announce("Initialization MessageQueue with name = ", base + protocol::kInQueueSuffix);
        m_in.open(base + protocol::kInQueueSuffix);
        announce("Initialization MessageQueue with name = ", base + protocol::kOutQueueSuffix);
        m_out.open(base + protocol::kOutQueueSuffix);
        announce("Initialization SharedVariable<bool> with name = ", base + protocol::kInterruptionSuffix);
        m_interruption.open(base + protocol::kInterruptionSuffix);
    } catch (const SharedMemoryException& e) {
        error() << "SharedMemoryException: " << e.what();
        return false;
    }
    return true;
}

// The handshake borrows the command loop's channels: challenge and verdict go out through the
// result object, the answer comes in through the command object. It therefore has to finish before
// the loop starts waiting on the same signal.
bool Application::authorize() {
    if (!task_protocol::isHandshakeSuffix(m_handshakeSuffix)) {
        error() << "Handshake suffix is missing or not 64 hexadecimal digits: set "
                << task_protocol::kHandshakeSuffixVariable;
        error() << "Failed to authorize parent process";
        return false;
    }
    try {
        boost::uuids::random_generator generate;
        // A new random UUID for each run, so an answer recorded in an earlier run does not match.
        const std::wstring challenge = utf8ToWide(boost::uuids::to_string(generate()));
        info() << "Authorization string: " << challenge;
        // Text first, signal second: the buffer has no lock, so the parent may be woken only when
        // the text is complete.
        m_res.write(challenge);
        m_resSync.notify();
        const std::wstring expected = task_protocol::handshakeAnswer(challenge, m_handshakeSuffix);
        info() << "Worker hash string: " << masked(expected);
        if (!m_cmdSync.wait(kHandshakeTimeoutMs)) {
            error() << "Failed to authorize in 10 seconds";
            return false;
        }
        const std::wstring answer = m_cmd.str();
        info() << "Parent hash string: " << masked(answer);
        if (sameText(answer, expected)) {
            m_res.write(std::wstring(task_protocol::kVerdictGood));
            m_resSync.notify();
            info() << "Authorization good";
            return true;
        }
        // The refusal is signalled as well, so a parent waiting for the verdict is woken.
        m_res.write(std::wstring(task_protocol::kVerdictFailed));
        m_resSync.notify();
        error() << "Authorization failed";
        error() << "Failed to authorize parent process";
        return false;
    } catch (const SharedMemoryException& e) {
        error() << "SharedMemoryException: " << e.what();
        error() << "Failed to authorize parent process";
        return false;
    }
}

// Gives -1 when start-up fails or the loop ends by an exception, 0 after the close text or a stop.
int Application::runWith(const ProcessFunction& process) {
    if (!init() || !authorize()) return -1;
    std::thread watch;
    // With pid 0 there is no parent to watch, and the interruption flag is not polled either.
    if (m_parentPid != 0) watch = std::thread([this] { watchParent(); });
    const int status = commandLoopWith(process);
    // Must come before the join: the watch leaves its loop only on m_stop. The join may last one
    // sleep period plus a wait for the flag's lock.
    m_stop.exchange(true);
    if (watch.joinable()) watch.join();
    if (!isParentAlive())
        info() << "[" << processIdText(os::currentProcessId()) << "] "
               << "Terminated";
    return status;
}

// A pid can be reused, so a running process with the right number is not enough: it must not be
// younger than the worker. If the worker started at tick 5000 and the pid now belongs to a process
// from tick 5200, the parent is gone. An unreadable start time of the worker also gives false.
bool Application::isParentAlive() const {
    const auto parent = os::processStatus(m_parentPid);
    if (!parent || !os::isRunning(*parent)) return false;
    const std::optional<std::uint64_t> ownStart = ownStartTicks();
    // A parent started in the same clock tick has the same start time: it counts as older.
    return ownStart && parent->startTicks <= *ownStart;
}

void Application::watchParent() {
    // A failing read is reported once, not on every pass, until the flag reads again.
    bool failureReported = false;
    while (!m_stop.load()) {
        if (!isParentAlive()) {
            info() << "[" << processIdText(os::currentProcessId()) << "] "
                   << "Parent process was terminated. Terminating...";
            // The command thread may be deep inside the process function, where m_stop is seen
            // only if that code asks; abort ends the process without waiting for it.
            std::abort();
        }
        try {
            const std::optional<bool> interrupted = m_interruption.tryGet(kInterruptionLockMs);
            if (!interrupted) {
                // A parent that died holding the flag's lock must not stall the watch.
                if (!failureReported)
                    error() << "Interruption flag stayed locked for " << kInterruptionLockMs
                            << " ms; counted as not interrupted";
                failureReported = true;
            } else {
                failureReported = false;
                // Nothing in this loop takes the stop back, so an interruption ends the command
                // loop, not just the current command.
                if (*interrupted) m_stop.exchange(true);
            }
        } catch (const SharedMemoryException& e) {
            // The flag could not be read: this pass counts as not interrupted.
            if (!failureReported) error() << "SharedMemoryException: " << e.what();
            failureReported = true;
        }
        // The next pass begins the period after this pass's own work has ended, however long
        // the flag's lock took.
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(kWatchPeriodMs));
    }
}

// An exception that leaves the process function ends the whole loop with -1, including the one
// checkInterruption throws.
int Application::commandLoopWith(const ProcessFunction& process) {
    try {
        while (!m_stop.load()) {
            info() << "Waiting for command...";
            // A time-out is no error; it only brings the loop back to test m_stop.
            if (!m_cmdSync.wait(kCommandWaitMs)) continue;
            std::wstring command = m_cmd.str();
            info() << "Received command: " << command;
            if (command == task_protocol::kCloseText) {
                info() << "Closing...";
                return 0;
            }
            std::wstring result;
            process(command, result);
            // Releases the command's memory before the result is written, so two large texts are
            // not held longer than needed.
            command.clear();
            command.shrink_to_fit();
            info() << "Sending result: " << result;
            // An empty result is signalled like any other, so the parent still learns that the
            // command is done.
            if (result.empty()) {
                m_res.clear();
            } else {
                m_res.write(result);
            }
            m_resSync.notify();
        }
        return 0;
    } catch (const SharedMemoryException& e) {
        error() << "SharedMemoryException: " << e.what();
    } catch (const Exception& e) {
        error() << "Unknown exception: " << e.what();
    } catch (const std::exception& e) {
        error() << "std::exception: " << e.what();
        error() << "Aborted.";
    } catch (...) {
        error() << "Unhandled exception was thrown, aborted.";
    }
    return -1;
}

MessageQueue& Application::inQueue() { return runningApplication().m_in; }

MessageQueue& Application::outQueue() { return runningApplication().m_out; }

bool isInterrupted() { return runningApplication().stopRequested(); }

// For long work inside the process function: the exception unwinds from any depth, where
// isInterrupted needs its answer passed up by hand.
void checkInterruption() {
    if (runningApplication().stopRequested()) throw InterruptedException();
}

}  // namespace mp
