/*
 * Hands out the references of an imported product structure one at a time, for callers that
 * convert them separately. InitiateConversion must succeed first: it builds the run from the
 * structure's unique references. WaitForNextAvailableReference then draws from that run until
 * everything is delivered. A script attached to the model can forbid the start or make chosen
 * references report "not ready" a number of times first.
 */
#include "ostrel/quarn/multi_process_spooler_ex.h"

#include "import_call.h"
#include "ostrel/model/model.h"
#include "script_state.h"
#include "spooler_run.h"
#include "structure_data.h"
#include "wide_text.h"

#include <algorithm>
#include <chrono>

using namespace ostrel::quarn::detail;
namespace journal = ostrel::quarn::journal;
namespace model = ostrel::model;
using ostrel::quarn::wideToUtf8;

namespace {

// The wait call answers 0 when there is nothing to hand out, 1 when the next reference is not
// ready yet, and this value when the token was filled.
constexpr int kHandedOut = 2;

// Accepts a null structure and gives an empty path, because the journal record is built before the
// structure is checked.
std::string structurePath(const std::shared_ptr<const StructureData>& structure) {
    return structure ? wideToUtf8(structure->path.ToWChar()) : std::string();
}

}  // namespace

QOBOstMultiProcessSpoolerEx::QOBOstMultiProcessSpoolerEx(const QOBOstMultiProcessBatchDefinition& batch)
    : m_batch(batch) {}

QOBOstMultiProcessSpoolerEx::~QOBOstMultiProcessSpoolerEx() = default;

bool QOBOstMultiProcessSpoolerEx::InitiateConversion() {
    static Call call("QOBOstMultiProcessSpoolerEx::InitiateConversion");
    const std::shared_ptr<const StructureData>& structure = StructureData::of(m_batch.m_structure);
    return journaledCall(journal::CallRecord(call.name, structurePath(structure)), [&](journal::CallRecord&) {
        // Has to stay ahead of the next line, which dereferences the structure.
        if (!structure) raiseInvalid(call.name, "the product structure was not imported");
        checkGetter(call, structure->script.get(), std::nullopt);
        // A repeated call returns the first answer and leaves a run in progress alone. The flag is
        // set after the checks above, so a call that throws there does not use up the attempt.
        if (m_initiated) return m_canStart;  // one conversion per spooler
        m_initiated = true;
        const model::Spooler* script = structure->model && structure->model->script ? &structure->model->script->spooler
                                                                                    : nullptr;
        // Representation 0 prevents the start in any case; without a script it is the sole
        // condition.
        m_canStart = m_batch.m_representation != 0 && (script == nullptr || script->canStart);
        if (!m_canStart) return false;
        if (script != nullptr) {
            for (const model::SpoolerWait& wait : script->waits) m_notReadyOwed.emplace(wait.reference, wait.notReady);
        }
        std::vector<std::uint32_t> references;
        references.reserve(structure->uniqueOrder.size());
        // uniqueOrder holds indexes into the structure, while the run and the tokens work with
        // reference ids.
        for (const std::size_t index : structure->uniqueOrder) references.push_back(structure->reference(index).id);
        m_run = std::make_unique<SpoolerRun>(std::move(references));
        return true;
    });
}

int QOBOstMultiProcessSpoolerEx::WaitForNextAvailableReference(QOBOstMultiProcessBatchDefinition::Token_t& token,
                                                               int waitMs) {
    static Call call("QOBOstMultiProcessSpoolerEx::WaitForNextAvailableReference");
    const std::shared_ptr<const StructureData>& structure = StructureData::of(m_batch.m_structure);
    return journaledCall(journal::CallRecord(call.name, structurePath(structure)), [&](journal::CallRecord& record) {
        checkGetter(call, structure ? structure->script.get() : nullptr, std::nullopt);
        // Covers both a conversion that never started and one that has delivered everything. It
        // also ensures a run exists before next() is asked.
        if (!m_run || m_run->delivered()) return 0;
        const auto owed = m_notReadyOwed.find(m_run->next());
        // Scripted delays are used up before the run is asked, without waiting for waitMs. With
        // notReady at 2, two calls return 1 and the third goes on to take().
        if (owed != m_notReadyOwed.end() && owed->second > 0) {
            --owed->second;
            return 1;
        }
        // A negative wait counts as zero.
        const std::optional<std::uint32_t> reference = m_run->take(std::chrono::milliseconds(std::max(waitMs, 0)));
        if (!reference) return 1;
        token.m_refId = *reference;
        token.m_representation = m_batch.m_representation;
        record.reference = *reference;
        return kHandedOut;
    });
}
