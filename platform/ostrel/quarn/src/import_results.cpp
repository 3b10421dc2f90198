// The read-outs of the importers' results.
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "ostrel/quarn/ps_import_result.h"
#include "ostrel/quarn/visu_import_result.h"
#include "ostrel/quarn/visu_ps_import_result.h"
#include "result_data.h"

QOBOstWStringIterator QOBOstPSImportResult::GetMissingFileIterator() const {
    return m_data ? QOBOstWStringIterator(m_data->missingFiles) : QOBOstWStringIterator();
}

std::uint32_t QOBOstVisuImportResult::GetPartReferenceId() const { return m_data ? m_data->partReference : 0; }

std::uint32_t QOBOstPartImportResult::GetPartReferenceId() const { return m_data ? m_data->partReference : 0; }
