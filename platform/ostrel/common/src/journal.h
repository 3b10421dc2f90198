#pragma once
// The engine's journal: with OSTREL_JOURNAL naming a file, one JSON line per engine call,
// option write and release, and one with the live counts at the engine's end. Lines are
// appended whole, from any thread.
#include "journal_line.h"
#include "ostrel/option_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::quarn::journal {

struct CallRecord {
    CallRecord(std::string_view call, std::string document) : call(call), document(std::move(document)) {}
    std::string_view call;  // "QOBOstTeskPartImporter::Import"
    std::string document;   // the document's path, UTF-8; empty when none
    std::optional<std::uint32_t> reference;
    std::optional<int> errorId;  // set when the call failed
    std::size_t entities = 0;    // entities restored (part imports)
};
void recordCall(const CallRecord& record);
void recordOptionWrite(std::string_view className, const std::vector<OptionValue>& values);
void recordRelease(std::size_t listed, std::size_t released);
// The live counts; `reason` tells what ended the engine ("guard" or "exit"); `more` writes
// further members after them.
void recordEnd(std::string_view reason, const std::function<void(LineWriter&)>& more = {});

}  // namespace ostrel::quarn::journal
