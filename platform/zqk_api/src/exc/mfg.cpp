#include "zqk_api/exc/mfg.h"

#include "zqk_api/log_line.h"

namespace zqk {

std::shared_ptr<ExcMfgPattern> ExcMfgPattern::createFromJson(const JsonValue& value) {
    auto kind = readInt(value, L"kind");
    if (!kind) return nullptr;
    switch (*kind) {
        case 2: return std::make_shared<ExcMfgPatternRectangular>();
        case 3: return std::make_shared<ExcMfgPatternCircular>();
        case 4: return std::make_shared<ExcMfgPatternUserDefined>();
        default: return nullptr;
    }
}

namespace detail {

void reportHoleFeatureNotObject() {
    if (json::strictReading()) throw JsonReadError("an exchange hole feature must be a JSON object");
    LogLine(2) << "ExcMfgFeatureHoleType object should have a JSON object type.";
}

}  // namespace detail
}  // namespace zqk
