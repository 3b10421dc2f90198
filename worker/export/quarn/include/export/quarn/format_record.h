#pragma once
// What every format exporter does with its record: the started line, then the record of its
// number (absent, or of another class: the absence line and nothing else) into the policy's
// export options of the format, read from the policy, set by `fill` and written back.
#include "ostrel/quarn/policy.h"
#include "zqk_api/format_options.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {

template <class Record, class EngineOptions, class Fill>
void applyFormatRecord(QOBOstPolicy& policy, const ExportOptions& options, const char* formatWord, int number,
                       Fill&& fill) {
    LogLine(4) << formatWord << " exporter started";
    const auto record = options.formatOptionsAs<Record>(number);
    if (!record) {
        LogLine(3) << "No options for " << formatWord << " were provided by parent process.";
        return;
    }
    auto engineOptions = policy.GetOptions<EngineOptions>();
    fill(*record, engineOptions);
    policy.SetOptions(engineOptions);
}

}  // namespace zqk::ostrel::quarn
