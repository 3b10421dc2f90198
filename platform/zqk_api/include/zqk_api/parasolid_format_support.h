#pragma once
#include "zqk_api/command_types.h"

namespace zqk {

// The Parasolid support mode of the installation. It starts from the environment setting
// ZQK_PARASOLID_MODE (a decimal number; absent or unreadable gives eParasolidDirect) the first
// time it is asked for; setParasolidMode replaces it (tests).
class ParasolidFormatSupport {
public:
    static constexpr const char* kModeVariable = "ZQK_PARASOLID_MODE";
    static EParasolidMode getParasolidMode();
    static void setParasolidMode(EParasolidMode mode);
};

}  // namespace zqk
