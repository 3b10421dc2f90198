/*
 * Plays the parent's side towards a worker process. The constructor creates the task's shared
 * objects, start() launches the worker with the process id, task id and handshake suffix, and
 * handshake() answers its challenge. Commands then go out through cmd and cmdSync and results come
 * back through res and resSync, while a separate thread moves the worker's object stream from out
 * into a queue guarded by m_drainMutex.
 */
#include "parent/parent_session.h"

#include <unistd.h>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/task_protocol.h"
#include "parent/exchange_envelope.h"

namespace parent {

ParentSession::ParentSession(SessionOptions options) : m_options(std::move(options)) {
    // Settled before its two uses: the task objects and the worker's -p argument have to carry the
    // same id.
    if (!m_options.parentPid) m_options.parentPid = static_cast<std::uint32_t>(::getpid());
    m_objects = std::make_unique<TaskObjects>(*m_options.parentPid, m_options.taskId, m_options.objects);
}

ParentSession::~ParentSession() {
    // The drain thread reads from m_objects, so it has to be joined before they are destroyed.
    stopDraining();
    m_process.reset();  // kills and reaps a worker still running
    m_objects.reset();  // removes the task's objects
}

void ParentSession::start() {
    ProcessOptions process = m_options.process;
    process.program = m_options.workerProgram;
    std::vector<std::string> args = {"-p=" + std::to_string(*m_options.parentPid),
                                     "-t=" + mp::wideToAnsi(m_options.taskId)};
    args.insert(args.end(), process.arguments.begin(), process.arguments.end());
    process.arguments = std::move(args);
    process.environment.emplace(mp::task_protocol::kHandshakeSuffixVariable, m_options.handshakeSuffix);
    m_process.emplace(WorkerProcess::start(process));
}

// Waits in steps of 50 ms so that a worker's end is noticed long before a large timeout runs out.
// The signal is tried before the deadline is checked, so even a timeout of zero waits one step.
// False means either a timeout or a worker that ended without a last signal.
bool ParentSession::waitForResultSignal(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    constexpr std::uint32_t kStepMs = 50;
    for (;;) {
        if (m_objects->resSync.wait(kStepMs)) return true;
        if (m_process && m_process->poll()) return m_objects->resSync.wait(1);  // ended; a last signal?
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

std::optional<std::wstring> ParentSession::readChallenge(std::chrono::milliseconds timeout) {
    if (!waitForResultSignal(timeout)) return std::nullopt;
    return m_objects->res.str();
}

std::wstring ParentSession::digestFor(const std::wstring& challenge) const {
    return mp::task_protocol::handshakeAnswer(challenge, mp::utf8ToWide(m_options.handshakeSuffix));
}

// NoVerdict stands for a timeout, an ended worker and a reply that is neither of the two known
// texts.
Verdict ParentSession::answer(const std::wstring& text, std::chrono::milliseconds timeout) {
    m_objects->cmd.write(text);
    m_objects->cmdSync.notify();
    if (!waitForResultSignal(timeout)) return Verdict::NoVerdict;
    const std::wstring verdict = m_objects->res.str();
    if (verdict == mp::task_protocol::kVerdictGood) return Verdict::Good;
    if (verdict == mp::task_protocol::kVerdictFailed) return Verdict::Failed;
    return Verdict::NoVerdict;
}

// Both waits get the full timeout, so with 2000 ms the call can take about 4 seconds.
bool ParentSession::handshake(std::chrono::milliseconds timeout) {
    const auto challenge = readChallenge(timeout);
    if (!challenge) return false;
    return answer(digestFor(*challenge), timeout) == Verdict::Good;
}

void ParentSession::post(const std::wstring& text) {
    // The text must be in place before the signal, because the worker reads it once woken.
    m_objects->cmd.write(text);
    m_objects->cmdSync.notify();
}

std::optional<std::wstring> ParentSession::awaitResult(std::chrono::milliseconds timeout) {
    if (!waitForResultSignal(timeout)) return std::nullopt;
    return m_objects->res.str();
}

std::optional<std::wstring> ParentSession::command(const std::wstring& text, std::chrono::milliseconds timeout) {
    post(text);
    return awaitResult(timeout);
}

void ParentSession::close() { post(kCloseText); }

void ParentSession::setInterruption(bool value) { m_objects->interruption.set(value); }

void ParentSession::sendToWorker(const std::wstring& text) { m_objects->in.send(text); }

void ParentSession::startDraining() {
    // Only the call that turns the flag on starts a thread. After a receive error the flag stays
    // set, so later calls do not start draining again.
    if (m_draining.exchange(true)) return;
    m_drainThread = std::thread([this] { drain(); });
}

// Receives without holding the lock, so readers are not blocked meanwhile. The 50 ms step limits
// how long stopDraining() waits for the join. An exception ends the thread, after storing its
// message and waking the readers.
void ParentSession::drain() {
    constexpr int kStepMs = 50;
    while (m_draining.load()) {
        std::wstring text;
        try {
            if (!m_objects->out.receive(text, kStepMs)) continue;
        } catch (const mp::Exception& e) {
            std::lock_guard<std::mutex> lock(m_drainMutex);
            m_drainError = e.message();
            m_drainCondition.notify_all();
            return;
        }
        std::lock_guard<std::mutex> lock(m_drainMutex);
        m_fromWorker.push_back(std::move(text));
        m_drainCondition.notify_all();
    }
}

void ParentSession::stopDraining() {
    m_draining.store(false);
    if (m_drainThread.joinable()) m_drainThread.join();
}

// Texts queued before a drain error are still handed out. Once they are used up, the stored error
// keeps the condition true and the call returns empty at once; drainError() tells this from a
// timeout.
std::optional<std::wstring> ParentSession::nextFromWorker(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_drainMutex);
    if (!m_drainCondition.wait_for(lock, timeout, [this] { return !m_fromWorker.empty() || m_drainError; }))
        return std::nullopt;
    if (m_fromWorker.empty()) return std::nullopt;
    std::wstring text = std::move(m_fromWorker.front());
    m_fromWorker.pop_front();
    return text;
}

void ParentSession::sendObject(const std::shared_ptr<zqk::IExchangeObject>& object) {
    sendToWorker(envelopeText(object));
}

// Null means that no text came in time. An unreadable text has already left the queue when the
// exception is thrown, so the next call goes on with the one after it.
std::shared_ptr<zqk::IExchangeObject> ParentSession::nextObject(std::chrono::milliseconds timeout) {
    startDraining();
    std::optional<std::wstring> text = nextFromWorker(timeout);
    if (!text) return nullptr;
    return readEnvelope(*text);
}

std::optional<std::wstring> ParentSession::drainError() const {
    std::lock_guard<std::mutex> lock(m_drainMutex);
    return m_drainError;
}

std::optional<ExitStatus> ParentSession::waitForExit(std::chrono::milliseconds timeout) {
    if (!m_process) return std::nullopt;
    return m_process->waitFor(timeout);
}

}  // namespace parent
