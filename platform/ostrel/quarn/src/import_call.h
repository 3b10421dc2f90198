#pragma once
// What every importer's call shares: its journal line and the part a document's content is.
#include "journal.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/tesk_error.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel::model {
struct Model;
struct Part;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// Runs the call's work and journals it, failed or not; the work may add to the record.
template <class Work>
auto journaledCall(journal::CallRecord record, Work&& work) {
    try {
        auto result = work(record);
        journal::recordCall(record);
        return result;
    } catch (const QOBOstTeskError& error) {
        record.errorId = error.GetErrorId();
        journal::recordCall(record);
        throw;
    } catch (...) {
        record.errorId = -1;  // not the engine's own error: the journal still shows the call failed
        journal::recordCall(record);
        throw;
    }
}

std::string pathText(const QOBOstDocument& document);

// The id of the reference whose part the document's content is: the one it was made for,
// else the first root instance's, else that of the file's only part (0: none).
std::uint32_t partReferenceOf(const QOBOstDocument& document, const model::Model& model);
// The reference a part import's script entries and failures are matched with.
std::optional<std::uint32_t> scriptReferenceOf(const QOBOstDocument& document, std::uint32_t partReference);
// The file's part data for the reference, or null when the file holds none.
const model::Part* findPart(const model::Model& model, std::uint32_t reference);

}  // namespace ostrel::quarn::detail
