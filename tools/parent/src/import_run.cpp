#include "parent/import_run.h"

#include "parent/worker_client.h"
#include "zqk_api/json.h"

namespace parent {
namespace {

// A worker that is not running a command ends its command loop when the interruption flag is
// set, without a result. So the flag waits until the command has been taken: the first object
// of its stream shows it, and after one step of the worker's command wait it has been.
constexpr std::chrono::milliseconds kCommandTakenWithin{1000};

class StreamReader {
public:
    StreamReader(ParentSession& session, const ImportRunOptions& options, ImportOutcome& outcome)
        : m_session(session), m_options(options), m_outcome(outcome) {}

    // Takes what arrives within `wait`, then whatever is already there; false when nothing came.
    // A text that is no envelope counts as well.
    bool take(std::chrono::milliseconds wait) {
        bool any = false;
        for (std::chrono::milliseconds next = wait;; next = std::chrono::milliseconds(0)) {
            try {
                std::shared_ptr<zqk::IExchangeObject> object = m_session.nextObject(next);
                if (!object) return any;
                if (m_options.onObject) m_options.onObject(object);
                m_outcome.arrivals.push_back(describeObject(object));
            } catch (const zqk::JsonReadError& error) {
                m_outcome.unreadable.emplace_back(error.what());
                any = true;
                continue;
            }
            // The object, and with it a block geometry's buffer, is gone before anyone is told.
            any = true;
            if (m_options.onArrival) m_options.onArrival(m_outcome.arrivals.back());
        }
    }

private:
    ParentSession& m_session;
    const ImportRunOptions& m_options;
    ImportOutcome& m_outcome;
};

}  // namespace

ImportOutcome runImport(ParentSession& session, const zqk::Command& command, const ImportRunOptions& options) {
    ImportOutcome outcome;
    StreamReader reader(session, options, outcome);
    session.startDraining();
    const auto started = std::chrono::steady_clock::now();
    session.post(commandText(command));
    bool commandTaken = false;
    for (;;) {
        commandTaken = reader.take(std::chrono::milliseconds(0)) || commandTaken ||
                       std::chrono::steady_clock::now() - started >= kCommandTakenWithin;
        if (commandTaken && options.interruptionWanted && !outcome.interruptionSet &&
            options.interruptionWanted->load()) {
            session.setInterruption(true);
            outcome.interruptionSet = true;
        }
        // Waits one short step for the result signal; the worker's end counts as no result.
        if (std::optional<std::wstring> text = session.awaitResult(std::chrono::milliseconds(0))) {
            outcome.result = readResult(*text);
            break;
        }
        if (session.process().poll()) break;
        if (options.timeout && std::chrono::steady_clock::now() - started >= *options.timeout) break;
    }
    // Everything the worker sent went out before its result; take what is still on its way.
    while (reader.take(options.quietAfterResult)) {
    }
    if (outcome.interruptionSet && outcome.result) session.setInterruption(false);
    outcome.drainError = session.drainError();
    return outcome;
}

}  // namespace parent
