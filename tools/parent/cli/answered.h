#pragma once
// Which results count as a command that did what it was asked.
#include "zqk_api/result.h"

namespace cli {

inline bool answered(const zqk::Result& result) {
    return result.code == zqk::eResultSuccess || result.code == zqk::eResultSuccessWithMessage;
}

}  // namespace cli
