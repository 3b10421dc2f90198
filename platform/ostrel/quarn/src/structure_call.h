#pragma once
// The importers that read a whole structure's file again (root visualization, root data).
#include "import_call.h"
#include "ostrel/quarn/input_product_structure.h"
#include "result_data.h"
#include "script_state.h"
#include "structure_data.h"
#include "wide_text.h"

namespace ostrel::quarn::detail {

struct NothingToAdd {
    void operator()(ResultData&) const {}
};

// Runs the call on the structure's file and answers a result holding that file (and what
// `complete` adds to it once the call succeeded); raises for a structure that was never
// imported.
template <class Result, class Complete = NothingToAdd>
Result importFromStructure(Call& call, const QOBOstInputProductStructure& inputProductStructure,
                           QOBOstProgressCallBack callback, Complete complete = {}) {
    const std::shared_ptr<const StructureData>& structure = StructureData::of(inputProductStructure);
    const std::string path = structure ? wideToUtf8(structure->path.ToWChar()) : std::string();
    return journaledCall(journal::CallRecord(call.name, path), [&](ostrel::quarn::journal::CallRecord&) {
        if (!structure) raiseInvalid(call.name, "the product structure was not imported");
        runScriptedCall(call, structure->script.get(), std::nullopt, callback, &structure->assemblyDocument());
        auto result = std::make_shared<ResultData>();
        result->model = structure->model;
        result->structure = structure;
        result->script = structure->script;
        complete(*result);
        return ResultData::make<Result>(std::move(result));
    });
}

}  // namespace ostrel::quarn::detail
