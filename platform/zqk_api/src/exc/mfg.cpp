/*
 * Defines the JSON reading and writing of the manufacturing records, and chooses the concrete
 * pattern class for a JSON value. The choice rests on the integer member "kind" alone. A hole
 * feature that is not a JSON object throws under strict reading and is logged otherwise.
 */
#include "zqk_api/exc/mfg.h"
#include "zqk_api/exc/json_fields_text.h"

#include "zqk_api/log_line.h"

namespace zqk {

ZQK_EXC_DEFINE_RECORD(ExcMfgObject)
ZQK_EXC_DEFINE_RECORD(ExcMfgPattern::Instance)
ZQK_EXC_DEFINE_RECORD(ExcMfgPattern)
ZQK_EXC_DEFINE_RECORD(ExcMfgPatternIndex)
ZQK_EXC_DEFINE_RECORD(ExcMfgPatternRectangular)
ZQK_EXC_DEFINE_RECORD(ExcMfgPatternCircular)
ZQK_EXC_DEFINE_RECORD(ExcMfgPatternUserDefined)
ZQK_EXC_DEFINE_RECORD(ExcMfgFeature)
ZQK_EXC_DEFINE_RECORD(ExcMfgFeatureHole)
ZQK_EXC_DEFINE_RECORD(ExcMfgThreading)
ZQK_EXC_DEFINE_RECORD(ExcMfgHoleThread)
ZQK_EXC_DEFINE_RECORD(ExcMfgThread)
ZQK_EXC_DEFINE_RECORD(ExcMfgHole)
ZQK_EXC_DEFINE_RECORD(ExcMfgSimpleHole)
ZQK_EXC_DEFINE_RECORD(ExcMfgTaperHole)
ZQK_EXC_DEFINE_RECORD(ExcMfgCounterBoreHole)
ZQK_EXC_DEFINE_RECORD(ExcMfgCounterSinkHole)
ZQK_EXC_DEFINE_RECORD(ExcMfgCounterDrillHole)
ZQK_EXC_DEFINE_RECORD(ExcMfgFeatureThread)
ZQK_EXC_DEFINE_RECORD(ExcMfgFeatureInternalThread)
ZQK_EXC_DEFINE_RECORD(ExcMfgFeatureExternalThread)
ZQK_EXC_DEFINE_RECORD(ExcMfgFeatureUnclassified)
ZQK_EXC_DEFINE_RECORD(ExcMfgData)

std::shared_ptr<ExcMfgPattern> ExcMfgPattern::createFromJson(const JsonValue& value) {
    // The result is a freshly made pattern of the right class; no other member is read here. With
    // kind 3, for example, the caller gets a new ExcMfgPatternCircular.
    auto kind = readInt(value, L"kind");
    if (!kind) return nullptr;
    switch (*kind) {
        case 2: return std::make_shared<ExcMfgPatternRectangular>();
        case 3: return std::make_shared<ExcMfgPatternCircular>();
        case 4: return std::make_shared<ExcMfgPatternUserDefined>();
        // An unknown kind gives null, just as an absent one does, so callers must expect null.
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
