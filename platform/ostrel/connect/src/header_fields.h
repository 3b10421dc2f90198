#pragma once
// The fields of a document's header, and the conversion its getters belong to.
#include "legacy_script.h"

#include <optional>
#include <string>

namespace ostrel::connect::detail {

struct HeaderFields {
    std::optional<std::string> fileName;
    std::optional<std::string> activeConfiguration;
    ScriptedConversion conversion;
};

// Answers a planned failure as the call asks; nullopt lets the call go on.
std::optional<QOBIResult> answerPlanned(const char* call, const ScriptedConversion* conversion, QOBIValue& value);

}  // namespace ostrel::connect::detail
