#pragma once
// What every importer's call shares: its journal line and the part a document's content is.
#include "journal.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/progress_callback.h"
#include "ostrel/quarn/tesk_error.h"

#include <cstdint>
#include <memory>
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

struct Call;

// What a call on one part's document starts with: the file read, the part named, the
// scripted steps run (the record gets the matched reference, also when the read fails).
// The part is the reference the document was made for, else the file's first root
// instance's, else the file's only part (0: none); the script is matched with the structure
// reference the document was made for, else with that part.
struct PartCall {
    std::shared_ptr<const model::Model> model;
    std::uint32_t partReference = 0;
};
PartCall startPartCall(Call& call, const QOBOstDocument& document, journal::CallRecord& record,
                       QOBOstProgressCallBack callback);

// The file's part data for the reference, or null when the file holds none.
const model::Part* findPart(const model::Model& model, std::uint32_t reference);

}  // namespace ostrel::quarn::detail
