#pragma once
// What an import result holds, shared by its copies.
#include "live_counts.h"
#include "ostrel/quarn/import_result.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel::model {
struct Model;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

struct StructureData;
class ScriptState;

struct ResultData {
    ResultData() = default;
    ResultData(const ResultData&) = delete;
    ResultData& operator=(const ResultData&) = delete;
    // A part result's entity references stop resolving with it.
    ~ResultData();

    template <class Result>
    static Result make(std::shared_ptr<const ResultData> data) {
        Result result;
        static_cast<QOBOstImportResult&>(result).m_data = std::move(data);
        return result;
    }
    static const ResultData* of(const QOBOstImportResult& result) { return result.m_data.get(); }
    static const std::shared_ptr<const ResultData>& shared(const QOBOstImportResult& result) { return result.m_data; }

    live::Counted<live::results> counted;
    std::shared_ptr<const model::Model> model;       // the file the import read
    std::shared_ptr<const StructureData> structure;  // results of the whole structure
    std::vector<QOBOstWString> missingFiles;         // product-structure results
    std::uint32_t partReference = 0;                 // part results: the id in `model`
    std::uint64_t entityKey = 0;                     // part results: their entities (part_entities.h)
    // What steers the result's scripted getters: the script of the call that made it, with
    // the reference that call matched.
    std::shared_ptr<ScriptState> script;
    std::optional<std::uint32_t> scriptReference;
    QOBOstWString logFile;  // the engine's log file the import wrote to; empty: none
};

}  // namespace ostrel::quarn::detail
