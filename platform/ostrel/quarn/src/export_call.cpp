/*
 * Applies planned failures and delays to export calls. A setter runs the check first and the hold
 * second, so a call that fails does not wait. Both look up the current script through one state
 * kept for the process, which lets failure counts carry on from call to call.
 */
#include "export_call.h"

#include "call_delays.h"
#include "export_script_source.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/tesk_error.h"
#include "wide_text.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ostrel::quarn::detail {
namespace {

// The state of the script set now; a new setting starts its failures' counts afresh.
std::shared_ptr<ScriptState> exportScriptState(const Call& call) {
    static std::mutex lock;
    static std::string key;
    static std::shared_ptr<ScriptState> state;
    ostrel::detail::ExportScriptSource source = ostrel::detail::currentExportScript();
    if (!source.error.empty()) {
        throw QOBOstTeskError(ostrel::kExportScriptUnreadableId, utf8ToWide(call.name), L"", utf8ToWide(source.error));
    }
    // With no script set the kept state is left as it is, so setting the same key again continues
    // its counts.
    if (!source.holder) return nullptr;
    const std::lock_guard guard(lock);
    if (key != source.key || !state) {
        key = source.key;
        state = std::make_shared<ScriptState>(std::move(source.holder));
    }
    return state;
}

}  // namespace

// A test's failure comes before the script is even looked up, so it wins over a scripted one.
// nullopt means the call may go on.
std::optional<QOBOstResult> checkExportCall(Call& call, std::optional<std::uint32_t> reference, bool answersResult) {
    if (ostrel::detail::shouldFail(call.site)) {
        throw QOBOstTeskError(ostrel::kInjectedFailureId, utf8ToWide(call.name), L"", L"failure requested by a test");
    }
    const std::shared_ptr<ScriptState> script = exportScriptState(call);
    if (!script) return std::nullopt;
    const model::ScriptFailure* failure = script->failureFor(call.name, reference);
    if (failure == nullptr) return std::nullopt;
    // A caller that cannot answer a result gets the exception below instead, even when the script
    // asks for a failed result.
    if (failure->failedResult && answersResult) {
        return QOBOstResult::Failure(failure->errorId, utf8ToWide(failure->diagnostic));
    }
    throw QOBOstTeskError(failure->errorId, utf8ToWide(failure->request), utf8ToWide(failure->advice),
                          utf8ToWide(failure->diagnostic));
}

// The script's delay and the test's hold add up. The state's lock is already released here, so a
// sleeping call does not block others.
void holdExportCall(const Call& call, std::optional<std::uint32_t> reference) {
    if (const std::shared_ptr<ScriptState> script = exportScriptState(call)) {
        const model::ScriptCall* entry = script->callFor(call.name, reference);
        if (entry != nullptr && entry->delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(entry->delayMs));
        }
    }
    ostrel::detail::holdIfPlanned(call.name);
}

}  // namespace ostrel::quarn::detail
