// The mechanical read-outs of the part result and of the product-structure data result: PMI,
// manufacturing features and the log file. Each getter passes the scripted checkpoint of
// the call that made the result (its reference's failures too).
#include "import_call.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "read_out_source.h"
#include "script_state.h"

using ostrel::quarn::detail::Call;
using ostrel::quarn::detail::EntityScope;
using ostrel::quarn::detail::ReadOutSource;
using ostrel::quarn::detail::ResultData;

namespace {

// Hands the result's script state and script reference to checkGetter. A result without data is
// checked as well, with a null state and no reference.
void check(Call& call, const ResultData* data) {
    ostrel::quarn::detail::checkGetter(call, data ? data->script.get() : nullptr,
                                       data ? data->scriptReference : std::nullopt);
}

// Null when the result has no data or no model; otherwise the answer is findPart's for the stored
// part reference. The getters test it before they touch the part.
const ostrel::model::Part* partOf(const ResultData* data) {
    if (data == nullptr || !data->model) return nullptr;
    return ostrel::quarn::detail::findPart(*data->model, data->partReference);
}

// Needs non-null data, because the scope is built by dereferencing it. Both callers get here only
// after partOf found a part, which it cannot do without data. The result goes into the source,
// which read-outs carry beside their plain pointers into the model.
std::shared_ptr<ReadOutSource> partSource(const std::shared_ptr<const ResultData>& data) {
    auto source = std::make_shared<ReadOutSource>();
    source->result = data;
    source->entities = EntityScope::ofPart(*data);
    return source;
}

}  // namespace

// The static Call is built once, on the first use, and shared by later calls. The check runs
// before the part is looked up, so it also takes place when the answer is empty PMI data.
QOBOstPMIData QOBOstPartImportResult::GetPMIData() const {
    static Call call("QOBOstPartImportResult::GetPMIData");
    const std::shared_ptr<const ResultData>& data = ResultData::shared(*this);
    check(call, data.get());
    const ostrel::model::Part* part = partOf(data.get());
    if (part == nullptr) return QOBOstPMIData();
    std::shared_ptr<ReadOutSource> source = partSource(data);
    // Set here because partSource leaves pmi alone, and before the source is moved away in the
    // return.
    source->pmi = &part->pmi;
    return QOBOstPMIData(std::move(source), part->pmi);
}

QOBOstMfgData QOBOstPartImportResult::GetManufacturingData() const {
    static Call call("QOBOstPartImportResult::GetManufacturingData");
    const std::shared_ptr<const ResultData>& data = ResultData::shared(*this);
    check(call, data.get());
    const ostrel::model::Part* part = partOf(data.get());
    // No part and a part without manufacturing data give the same empty object. The null test has
    // to stay first, since the second one dereferences the part.
    if (part == nullptr || !part->manufacturing) return QOBOstMfgData();
    return QOBOstMfgData(partSource(data), *part->manufacturing);
}

// A plain pointer is enough here: the path is returned by value, so no read-out has to hold on to
// the result.
QOBOstWString QOBOstPartImportResult::GetLogFilePath() const {
    static Call call("QOBOstPartImportResult::GetLogFilePath");
    const ResultData* data = ResultData::of(*this);
    check(call, data);
    return data ? data->logFile : QOBOstWString();
}

// Reads the PMI at the model's root, not that of a part. The source is therefore filled by hand:
// its entity scope comes from the structure, where partSource would take it from the part.
QOBOstPMIData QOBOstPSDataImportResult::GetPMIData() const {
    static Call call("QOBOstPSDataImportResult::GetPMIData");
    const std::shared_ptr<const ResultData>& data = ResultData::shared(*this);
    check(call, data.get());
    if (!data || !data->model) return QOBOstPMIData();
    auto source = std::make_shared<ReadOutSource>();
    source->result = data;
    source->structure = data->structure;
    source->entities = EntityScope::ofStructure(data->structure);
    source->pmi = &data->model->rootPmi;
    return QOBOstPMIData(std::move(source), data->model->rootPmi);
}

QOBOstWString QOBOstPSDataImportResult::GetLogFilePath() const {
    static Call call("QOBOstPSDataImportResult::GetLogFilePath");
    const ResultData* data = ResultData::of(*this);
    check(call, data);
    return data ? data->logFile : QOBOstWString();
}
