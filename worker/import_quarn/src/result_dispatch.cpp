#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "mz_voy/time_meter.h"
#include "core/utils/seconds_text.h"
#include "zqk_api/log_line.h"

#include <memory>

namespace zqk::ostrel::quarn {

void IImporter::dispatchResult(const std::shared_ptr<IResult>& result) {
    ZQK_TRACE(kImporterTraceSource);
    if (auto* structure = dynamic_cast<PSImportResult*>(result.get())) {
        mz_voy::TimeMeter meter;
        process(structure->result);
        LogLine(5) << "Product structure sent in " << secondsText(meter.elapsed()) << " " << meter.unit;
        return;
    }
    // The visualization and mechanical kinds come with their converters.
    LogLine(2) << "Unknown subtask (id: " << result->dataId() << ")";
}

}  // namespace zqk::ostrel::quarn
