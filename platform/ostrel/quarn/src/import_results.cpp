// The read-outs of the importers' results.
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "ostrel/quarn/ps_import_result.h"
#include "ostrel/quarn/visu_import_result.h"
#include "ostrel/quarn/visu_ps_import_result.h"
#include "result_data.h"

using ostrel::quarn::detail::ResultData;

QOBOstWStringIterator QOBOstPSImportResult::GetMissingFileIterator() const {
    const ResultData* data = ResultData::of(*this);
    // A result without data gives a default iterator, so callers need no null test of their own.
    return data ? QOBOstWStringIterator(data->missingFiles) : QOBOstWStringIterator();
}

std::uint32_t QOBOstVisuImportResult::GetPartReferenceId() const {
    const ResultData* data = ResultData::of(*this);
    // Without result data the answer is 0, which a caller cannot tell from a stored 0.
    return data ? data->partReference : 0;
}

std::uint32_t QOBOstPartImportResult::GetPartReferenceId() const {
    const ResultData* data = ResultData::of(*this);
    // Same fallback as for the visualisation result: 0 when the result has no data.
    return data ? data->partReference : 0;
}
