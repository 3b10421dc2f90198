#pragma once
// What the CAD host does for one task: creates the task's objects, starts the worker with
// -p=PID -t=TASK, answers the handshake, writes commands and reads results, drains the out
// queue on its own thread, sets the interruption flag, and removes the objects at the end.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/frame/task_protocol.h"
#include "parent/task_objects.h"
#include "parent/worker_process.h"

namespace zqk {
class IExchangeObject;
}

namespace parent {

struct SessionOptions {
    std::string workerProgram;
    std::wstring taskId;
    std::string handshakeSuffix;  // the 64 hexadecimal digits shared with the worker
    // The process id the objects are named after and the worker is told (-p); this
    // process's id when not set.
    std::optional<std::uint32_t> parentPid;
    TaskObjectsOptions objects;
    ProcessOptions process;  // program, -p and -t are filled in by the session
};

enum class Verdict { Good, Failed, NoVerdict };

class ParentSession {
public:
    static constexpr const wchar_t* kCloseText = mp::task_protocol::kCloseText;

    // Creates the task's objects (nothing is started yet).
    explicit ParentSession(SessionOptions options);
    ~ParentSession();  // stops draining, ends a worker still running, removes the objects
    ParentSession(const ParentSession&) = delete;
    ParentSession& operator=(const ParentSession&) = delete;

    // Starts the worker with -p=<this process> -t=<task> and the given extra arguments.
    void start();
    // The challenge the worker sent, or nothing when none came in time (or the worker ended).
    std::optional<std::wstring> readChallenge(std::chrono::milliseconds timeout);
    // Writes an answer to the challenge and reads the verdict.
    Verdict answer(const std::wstring& answer, std::chrono::milliseconds timeout);
    // The digest the worker expects for a challenge.
    std::wstring digestFor(const std::wstring& challenge) const;
    // readChallenge, then the right answer: true on "good".
    bool handshake(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Writes one command and waits for its result text; nothing when none came in time.
    std::optional<std::wstring> command(const std::wstring& text, std::chrono::milliseconds timeout);
    // Writes one command without waiting.
    void post(const std::wstring& text);
    // The result text of a posted command once it came within `timeout`; nothing otherwise
    // (also when the worker has ended without one).
    std::optional<std::wstring> awaitResult(std::chrono::milliseconds timeout);
    // Sends the close text; the worker then ends with 0.
    void close();
    void setInterruption(bool value);

    // Sends a text on the in queue.
    void sendToWorker(const std::wstring& text);
    // Starts the thread that takes every text from the out queue.
    void startDraining();
    // The next text taken from the out queue, waiting at most `timeout`.
    std::optional<std::wstring> nextFromWorker(std::chrono::milliseconds timeout);

    // Sends one record in its envelope on the in queue; raises when it cannot be written
    // (see parent::envelopeText) or sent.
    void sendObject(const std::shared_ptr<zqk::IExchangeObject>& object);
    // The next record from the out queue, read whole (a block geometry's buffer becomes this
    // side's to remove); empty when none came within `timeout`. Starts draining when that has
    // not been started yet. A text that is no envelope raises zqk::JsonReadError with the
    // reader's message; the text is consumed.
    std::shared_ptr<zqk::IExchangeObject> nextObject(std::chrono::milliseconds timeout);

    std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout);
    WorkerProcess& process() { return *m_process; }
    TaskObjects& objects() { return *m_objects; }
    // The drain thread's failure, when a receive raised.
    std::optional<std::wstring> drainError() const;

private:
    // Waits on the result signal in short steps while the worker still runs.
    bool waitForResultSignal(std::chrono::milliseconds timeout);
    void drain();
    void stopDraining();

    SessionOptions m_options;
    std::unique_ptr<TaskObjects> m_objects;
    std::optional<WorkerProcess> m_process;

    std::thread m_drainThread;
    std::atomic<bool> m_draining{false};
    mutable std::mutex m_drainMutex;
    std::condition_variable m_drainCondition;
    std::deque<std::wstring> m_fromWorker;
    std::optional<std::wstring> m_drainError;
};

}  // namespace parent
