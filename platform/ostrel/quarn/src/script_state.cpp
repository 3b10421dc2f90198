/*
 * Plays a model file's script on the calls made against it: planned failures, log lines, progress
 * and delays. runScriptedCall takes an import through these, while checkGetter stops after the
 * failure check. Both start in checkPlanned, which asks the test plan before the script, so a
 * failure injected by a test leaves the script's pass counts alone. Those counts change from call
 * to call and are guarded by m_counting.
 */
#include "script_state.h"

#include "document_access.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/tesk_error.h"
#include "wide_text.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace ostrel::quarn::detail {
namespace {

// A delay sleeps in slices this long, asking the callback between them, so a stop asked for
// during a long call is seen soon.
constexpr std::chrono::milliseconds kDelaySlice{10};

const std::vector<double> kDefaultFractions{0.0, 1.0};

// A failure without a reference matches whatever the call is for. One with reference 5 matches a
// call for 5, but neither a call for 6 nor one that has no reference.
bool matches(const std::optional<std::uint32_t>& wanted, std::optional<std::uint32_t> reference) {
    return !wanted || wanted == reference;
}

[[noreturn]] void raiseScripted(const model::ScriptFailure& failure) {
    throw QOBOstTeskError(failure.errorId, utf8ToWide(failure.request), utf8ToWide(failure.advice),
                          utf8ToWide(failure.diagnostic));
}

void checkPlanned(Call& call, ScriptState* script, std::optional<std::uint32_t> reference) {
    if (ostrel::detail::shouldFail(call.site)) {
        throw QOBOstTeskError(ostrel::kInjectedFailureId, utf8ToWide(call.name), L"", L"failure requested by a test");
    }
    if (script == nullptr) return;
    if (const model::ScriptFailure* failure = script->failureFor(call.name, reference)) raiseScripted(*failure);
}

// A delay of 25 ms becomes slices of 10, 10 and 5 with the callback asked after each, at the same
// fraction; a delay of 0 asks nothing.
void sleepAsking(const char* call, QOBOstProgressCallBack callback, double fraction, std::uint32_t delayMs) {
    auto left = std::chrono::milliseconds(delayMs);
    while (left.count() > 0) {
        const auto slice = std::min(left, kDelaySlice);
        std::this_thread::sleep_for(slice);
        left -= slice;
        reportProgress(call, callback, fraction);
    }
}

}  // namespace

ScriptState::ScriptState(std::shared_ptr<const model::Model> model) : m_model(std::move(model)) {
    // One counter per failure, by index. m_passes stays empty without a model, script or failures,
    // and failureFor relies on that before it reaches into the model.
    if (m_model && m_model->script) m_passes.assign(m_model->script->failures.size(), 0);
}

const model::ScriptCall* ScriptState::callFor(std::string_view call, std::optional<std::uint32_t> reference) const {
    if (!m_model || !m_model->script) return nullptr;
    const model::ScriptCall* general = nullptr;
    for (const model::ScriptCall& entry : m_model->script->calls) {
        if (entry.call != call) continue;
        // A match on the reference wins wherever it stands in the list, so a general entry is just
        // remembered until the loop ends.
        if (entry.reference && entry.reference == reference) return &entry;
        if (!entry.reference && general == nullptr) general = &entry;
    }
    return general;
}

const model::ScriptFailure* ScriptState::failureFor(std::string_view call, std::optional<std::uint32_t> reference) {
    if (m_passes.empty()) return nullptr;
    const std::vector<model::ScriptFailure>& failures = m_model->script->failures;
    const model::ScriptFailure* met = nullptr;
    const std::lock_guard lock(m_counting);
    for (std::size_t i = 0; i < failures.size(); ++i) {
        const model::ScriptFailure& failure = failures[i];
        if (failure.call != call || !matches(failure.reference, reference)) continue;
        // Counting goes on after a failure is met. With one planned for pass 1 and another for
        // pass 2 of the same call, the second call brings both counters to 2 and meets the second;
        // stopping early would leave its counter at 1.
        const std::uint32_t pass = ++m_passes[i];
        if (met == nullptr && (!failure.nth || *failure.nth == pass)) met = &failure;
    }
    return met;
}

void checkGetter(Call& call, ScriptState* script, std::optional<std::uint32_t> reference) {
    checkPlanned(call, script, reference);
}

void reportProgress(const char* call, QOBOstProgressCallBack callback, double fraction) {
    if (callback == nullptr) return;
    bool abort = false;
    callback(fraction, abort);
    if (abort) {
        throw QOBOstTeskError(ostrel::kAbortedId, utf8ToWide(call), L"",
                              L"the call was stopped through its progress callback");
    }
}

void runScriptedCall(Call& call, ScriptState* script, std::optional<std::uint32_t> reference,
                     QOBOstProgressCallBack callback, const QOBOstDocument* logTo) {
    checkPlanned(call, script, reference);
    const model::ScriptCall* entry = script != nullptr ? script->callFor(call.name, reference) : nullptr;
    if (entry != nullptr && logTo != nullptr) DocumentAccess::log(*logTo, entry->log, entry->warnings);
    const std::vector<double>& fractions =
        entry != nullptr && !entry->progress.empty() ? entry->progress : kDefaultFractions;
    const std::uint32_t delayMs = entry != nullptr ? entry->delayMs : 0;
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        reportProgress(call.name, callback, fractions[i]);
        // With the default fractions the callback hears 0, then 0 again after each slice of the
        // delay, then 1.
        if (i == 0) sleepAsking(call.name, callback, fractions[0], delayMs);
    }
}

}  // namespace ostrel::quarn::detail
