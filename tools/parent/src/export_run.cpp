#include <exception>
#include <mutex>
#include <thread>

#include "core/frame/exceptions.h"
#include "core/frame/message_queue.h"
#include "parent/exchange_envelope.h"
#include "parent/worker_client.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/json.h"

namespace parent {
namespace {

// A worker that is not running a command ends its command loop when the interruption flag is
// set, without a result; after one step of its command wait it has taken the command.
constexpr std::chrono::milliseconds kCommandTakenWithin{1000};
constexpr int kTakeBackStepMs = 20;

// Sends the stream on its own thread, so the calling thread can watch the result and the
// worker while a send waits for room in the queue.
class StreamSender {
public:
    StreamSender(ParentSession& session, const ExportStream& stream)
        : m_session(session), m_stream(stream), m_thread([this] { sendAll(); }) {}
    ~StreamSender() { stopAndJoin(); }

    void stop() { m_stop.store(true); }
    bool finished() const { return m_finished.load(); }
    void stopAndJoin() {
        stop();
        if (m_thread.joinable()) m_thread.join();
    }
    std::size_t sent() const { return m_sent.load(); }
    // Why the stream could not be written whole, once the thread has ended.
    std::optional<std::string> failure() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }

private:
    void sendAll() {
        try {
            for (const StreamItem& item : m_stream) {
                if (m_stop.load()) break;
                m_session.sendToWorker(item.object ? envelopeText(item.object) : item.text);
                ++m_sent;
            }
        } catch (const std::exception& error) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failure = error.what();
        }
        m_finished.store(true);
    }

    ParentSession& m_session;
    const ExportStream& m_stream;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<std::size_t> m_sent{0};
    mutable std::mutex m_mutex;
    std::optional<std::string> m_failure;
    std::thread m_thread;  // last: starts once the rest is in place
};

// Takes what the worker sent within `wait`, then whatever is already there; false when
// nothing came.
bool takeFromWorker(ParentSession& session, ExportOutcome& outcome, std::chrono::milliseconds wait) {
    bool any = false;
    for (std::chrono::milliseconds next = wait;; next = std::chrono::milliseconds(0)) {
        try {
            std::shared_ptr<zqk::IExchangeObject> object = session.nextObject(next);
            if (!object) return any;
            outcome.received.push_back(std::move(object));
        } catch (const zqk::JsonReadError& error) {
            outcome.unreadable.emplace_back(error.what());
        }
        any = true;
    }
}

// A text the worker will never read: a geometry buffer it names is taken over and removed.
void takeBack(const std::wstring& text) {
    try {
        if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(readEnvelope(text))) geometry->own(true);
    } catch (const zqk::JsonReadError&) {
        // A text sent as it is, never an envelope: nothing to take over.
    }
}

// Empties the in queue through a handle of its own, while the sender may still be blocked
// in a send that this makes room for.
std::size_t takeBackLeftovers(ParentSession& session, StreamSender& sender) {
    mp::MessageQueue queue;
    queue.open(session.objects().in.name());
    std::size_t taken = 0;
    sender.stop();
    for (;;) {
        std::wstring text;
        const bool senderDone = sender.finished();
        if (queue.receive(text, senderDone ? 0 : kTakeBackStepMs)) {
            takeBack(text);
            ++taken;
            continue;
        }
        if (senderDone) break;
    }
    sender.stopAndJoin();
    return taken;
}

}  // namespace

ExportOutcome WorkerClient::runExport(const zqk::Command& command, const ExportStream& stream,
                                      const ExportRunOptions& options) {
    ExportOutcome outcome;
    m_session.startDraining();
    const auto started = std::chrono::steady_clock::now();
    m_session.post(commandText(command));
    StreamSender sender(m_session, stream);
    std::size_t reported = 0;
    auto reportSent = [&] {
        const std::size_t sent = sender.sent();
        if (options.onSent && sent != reported) options.onSent(sent, stream.size());
        reported = sent;
    };
    for (;;) {
        reportSent();
        takeFromWorker(m_session, outcome, std::chrono::milliseconds(0));
        const bool commandTaken = std::chrono::steady_clock::now() - started >= kCommandTakenWithin;
        // A stream that cannot be written whole would leave the worker waiting for its end.
        const bool stopWanted = (options.interruptionWanted && options.interruptionWanted->load()) ||
                                (sender.finished() && sender.failure());
        if (commandTaken && stopWanted && !outcome.interruptionSet) {
            m_session.setInterruption(true);
            outcome.interruptionSet = true;
        }
        // Waits one short step for the result signal; the worker's end counts as no result.
        if (std::optional<std::wstring> text = m_session.awaitResult(std::chrono::milliseconds(0))) {
            outcome.result = readResult(*text);
            break;
        }
        if (m_session.process().poll()) break;
        if (options.timeout && std::chrono::steady_clock::now() - started >= *options.timeout) break;
    }
    outcome.takenBack = takeBackLeftovers(m_session, sender);
    outcome.sent = sender.sent();
    reportSent();
    while (takeFromWorker(m_session, outcome, options.quietAfterResult)) {
    }
    if (outcome.interruptionSet && outcome.result) m_session.setInterruption(false);
    outcome.drainError = m_session.drainError();
    return outcome;
}

}  // namespace parent
