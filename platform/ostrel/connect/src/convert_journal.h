#pragma once
// The journal line of one older-API conversion.
#include "ostrel/connect/options.h"
#include "ostrel/connect/result.h"

#include <string>
#include <vector>

namespace ostrel::connect::detail {

struct ConvertRecord {
    std::string source;      // path, UTF-8; empty for kernel data
    std::string sourceKind;  // "file", "entities", "models"
    std::string target;
    std::string targetKind;                // "tesk", "file"
    const QOBIOptions* options = nullptr;  // null when none were set
    bool callback = false;
    std::vector<double> fractions;  // sent, in order
    bool aborted = false;
    QOBIResult result;
};

void journalConvert(const ConvertRecord& record);

}  // namespace ostrel::connect::detail
