#pragma once
// Control objects of the exchange stream: progress, the end of a stage, and messages.
#include "zqk_api/exc/json_fields.h"

#include <cstdint>
#include <string>

namespace zqk {

class ExcProgress : public IExchangeObject {
#define ZQK_FIELDS(F)                                                   \
    F(std::int32_t, m_progress, progress, setProgress, L"progress")     \
    F(std::int32_t, m_maximum, progressMax, setProgressMax, L"maximum") \
    F(std::wstring, m_stage, stage, setStage, L"stage")
    ZQK_EXC_OBJECT_FIELDS(ExcProgress, false, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    ExcProgress() : m_maximum(100) {}
};

// Closes one stage of an import (stage numbers 1 to 5), or the stream of an export.
class ExcStageFinished : public IExchangeObject {
#define ZQK_FIELDS(F) F(std::int32_t, m_stage, stage, setStage, L"stage")
    ZQK_EXC_OBJECT_FIELDS(ExcStageFinished, false, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    ExcStageFinished() = default;
    explicit ExcStageFinished(std::int32_t stage) : m_stage(stage) {}
};

// A text for the user (missing files, engine errors).
class ExcMessage : public IExchangeObject {
#define ZQK_FIELDS(F) F(std::wstring, m_message, message, setMessage, L"message")
    ZQK_EXC_OBJECT_FIELDS(ExcMessage, false, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    ExcMessage() = default;
    explicit ExcMessage(std::wstring message) : m_message(std::move(message)) {}
};

}  // namespace zqk
