/*
 * Holds the reading state of the JSON records and the shared answers to malformed input. Under
 * strict reading a problem throws JsonReadError; otherwise it is logged and control returns to the
 * caller, which goes on without the bad part. The state belongs to the thread, so strictness and
 * nesting depth on one thread do not affect another.
 */
#include "zqk_api/exc/json_fields.h"

#include "core/frame/encoding.h"
#include "zqk_api/log_line.h"

#include <string>

namespace zqk::json {

ReadState& readState() {
    thread_local ReadState state;
    return state;
}

// The level is counted before the test, so depth kMaxRecordDepth itself is still accepted and the
// next one is refused.
DepthGuard::DepthGuard(const char* record) : m_ok(++readState().depth <= kMaxRecordDepth) {
    if (m_ok) return;
    const std::string text = std::string("exchange records nested deeper than ") + std::to_string(kMaxRecordDepth) +
                             " levels (at " + record + ")";
    if (strictReading()) {
        // A constructor that throws gets no destructor call, so the level just counted must be
        // given back here.
        --readState().depth;
        throw JsonReadError(text);
    }
    LogLine(2) << "Exchange record not read: " << text;
}

void reportWrongMember(const char* record, const wchar_t* key, const char* expected) {
    const std::string text = std::string("member '") + mp::wideToAnsi(key) + "' of " + record + " is not " + expected;
    if (strictReading()) throw JsonReadError(text);
    LogLine(2) << "Exchange record member skipped: " << text;
}

void reportNotObject(const char* record) {
    const std::string text = std::string(record) + " should have a JSON object type";
    if (strictReading()) throw JsonReadError(text);
    LogLine(2) << "Exchange record not read: " << text;
}

}  // namespace zqk::json

namespace zqk::detail {

void traceVectorRead(const char* signature) {
    if (mz_voy::LoggerHolder::levelEnabled(6)) writeTraceLine("zqk_api_exchange_common", 185, signature);
}

void reportVectorNotArray() {
    if (json::strictReading()) throw JsonReadError("an exchange vector/point must be a JSON array");
    LogLine(2) << "Exchange vector/point (2D/3D) object should have a JSON array type.";
}

}  // namespace zqk::detail

namespace zqk::detail {

void reportUnitComponentNotObject() {
    if (json::strictReading()) throw JsonReadError("an exchange unit component must be a JSON object");
    LogLine(2) << "ExcUnitComponent object should have a JSON object type.";
}

}  // namespace zqk::detail
