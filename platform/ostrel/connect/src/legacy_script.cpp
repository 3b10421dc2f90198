/*
 * Decides whether a call should fail, from a test's plan or a model file's script. plannedFailure
 * asks the test hook first and then LegacyScript::failureFor, which matches the script's failures
 * by call and conversion kind. Pass counts sit in one process-wide table keyed by file and guarded
 * by a mutex, so they carry on across LegacyScript objects with the same key.
 */
#include "legacy_script.h"

#include "ostrel/model/model.h"
#include "ostrel/test_hooks.h"

#include <map>
#include <mutex>

namespace ostrel::connect::detail {
namespace {

struct PassCounts {
    std::mutex lock;
    std::map<std::string, std::vector<std::uint32_t>> byFile;
};

PassCounts& passCounts() {
    static PassCounts counts;
    return counts;
}

bool inConversion(const model::ScriptFailure& failure, ConversionKind kind) {
    // A failure that names no conversion applies to each kind; one with an unknown name applies to
    // none.
    if (!failure.conversion) return true;
    switch (kind) {
        case ConversionKind::Main: return *failure.conversion == "main";
        case ConversionKind::Visualization: return *failure.conversion == "visualization";
        case ConversionKind::Fallback: return *failure.conversion == "fallback";
        case ConversionKind::Export: return *failure.conversion == "export";
    }
    return false;
}

QOBIResult resultOf(const model::ScriptFailure& failure) {
    if (!failure.legacyResult) {
        const std::string message = failure.diagnostic.empty() ? failure.call + " failed" : failure.diagnostic;
        return {QOBIResult::kCodeFailed, message, QOBIResult::kCriticityCritical};
    }
    const model::LegacyResult& given = *failure.legacyResult;
    return {given.code, given.message.empty() ? failure.call + " failed" : given.message, given.criticity};
}

}  // namespace

LegacyScript::LegacyScript(std::shared_ptr<const model::Model> model, std::string fileKey)
    : m_model(std::move(model)), m_fileKey(std::move(fileKey)) {}

const model::ScriptCall* LegacyScript::callFor(std::string_view call) const {
    if (!m_model || !m_model->script) return nullptr;
    for (const model::ScriptCall& entry : m_model->script->calls) {
        if (entry.call == call) return &entry;
    }
    return nullptr;
}

std::optional<LegacyScript::Failure> LegacyScript::failureFor(std::string_view call, ConversionKind kind) const {
    if (!m_model || !m_model->script || m_model->script->failures.empty()) return std::nullopt;
    const std::vector<model::ScriptFailure>& failures = m_model->script->failures;
    PassCounts& counts = passCounts();
    const std::lock_guard guard(counts.lock);
    std::vector<std::uint32_t>& passes = counts.byFile[m_fileKey];
    // Counters pair with failures by index. The list only grows, so counts from earlier calls are
    // kept.
    passes.resize(std::max(passes.size(), failures.size()), 0);
    const model::ScriptFailure* met = nullptr;
    for (std::size_t i = 0; i < failures.size(); ++i) {
        const model::ScriptFailure& failure = failures[i];
        if (failure.call != call || !inConversion(failure, kind)) continue;
        // Counting goes on after a failure is met, so that later entries keep their place. Take X
        // with nth 2, then Y without nth, on the same call: the first pass meets Y, the second
        // meets X, as the earlier entry wins.
        const std::uint32_t pass = ++passes[i];
        if (met == nullptr && (!failure.nth || *failure.nth == pass)) met = &failure;
    }
    if (met == nullptr) return std::nullopt;
    // The counts have already advanced when this is raised, so the next call is a new pass.
    if (met->legacyAnswer == "throw") throw QOBISystemError(resultOf(*met).GetMessage());
    Failure answer;
    answer.result = resultOf(*met);
    if (met->legacyAnswer == "absent") answer.answer = Answer::Absent;
    if (met->legacyAnswer == "otherType") answer.answer = Answer::OtherType;
    return answer;
}

std::optional<LegacyScript::Failure> plannedFailure(const char* call, const ScriptedConversion* conversion) {
    // A failure requested by a test returns before the script is asked, so the script's counts do
    // not move for that call.
    if (ostrel::detail::shouldFail(call)) {
        return LegacyScript::Failure{
            LegacyScript::Answer::Result,
            QOBIResult(QOBIResult::kCodeFailed, std::string(call) + ": failure requested by a test",
                       QOBIResult::kCriticityCritical)};
    }
    if (conversion == nullptr || !conversion->script) return std::nullopt;
    return conversion->script->failureFor(call, conversion->kind);
}

}  // namespace ostrel::connect::detail
