#pragma once
// What a model file's script makes the engine's calls do, and the planned failures of tests.
#include "ostrel/quarn/progress_callback.h"
#include "ostrel/test_hooks.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

class QOBOstDocument;

namespace ostrel::model {
struct Model;
struct ScriptCall;
struct ScriptFailure;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// The script of one read model file, with how often each of its failures was passed.
class ScriptState {
public:
    explicit ScriptState(std::shared_ptr<const model::Model> model);

    // The call's entry: the one for the reference, else the one without a reference.
    const model::ScriptCall* callFor(std::string_view call, std::optional<std::uint32_t> reference) const;
    // Counts the call for every failure it matches; the failure it meets, if any.
    const model::ScriptFailure* failureFor(std::string_view call, std::optional<std::uint32_t> reference);

private:
    std::shared_ptr<const model::Model> m_model;  // keeps the script alive
    std::mutex m_counting;
    std::vector<std::uint32_t> m_passes;  // per failure: the calls it matched so far
};

// A call site of the engine: its name and its record in the test plan.
struct Call {
    explicit Call(const char* name) : name(name), site(ostrel::detail::callSite(name)) {}
    const char* name;
    ostrel::detail::CallSite& site;
};

// Raises the failure planned for this call of a getter, by a test or by the script (which
// may be null for a structure that was never read).
void checkGetter(Call& call, ScriptState* script, std::optional<std::uint32_t> reference);

// Runs an import call's scripted part, in this order: planned failures; log lines into the
// document; the progress fractions (0 and 1 when the script names none) through the
// callback, the delay spent after the first of them; raises QOBOstTeskError for a failure
// or an abort.
void runScriptedCall(Call& call, ScriptState* script, std::optional<std::uint32_t> reference,
                     QOBOstProgressCallBack callback, const QOBOstDocument* logTo);

// Asks the callback; raises the abort error when it answers stop.
void reportProgress(const char* call, QOBOstProgressCallBack callback, double fraction);

}  // namespace ostrel::quarn::detail
