/*
 * Keeps one process-wide Parasolid mode, taken from an environment variable at its first use and
 * changed by the setter after that; later changes of the variable have no effect.
 */
#include "zqk_api/parasolid_format_support.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zqk {
namespace {

EParasolidMode modeFromEnvironment() {
    const char* text = std::getenv(ParasolidFormatSupport::kModeVariable);
    if (!text || !*text) return eParasolidDirect;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Text after the number, as in "1x", or a value outside int gives the direct mode.
    if (end == text || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return eParasolidDirect;
    return static_cast<EParasolidMode>(value);
}

std::atomic<int>& modeSetting() {
    static std::atomic<int> mode{modeFromEnvironment()};
    return mode;
}

}  // namespace

EParasolidMode ParasolidFormatSupport::getParasolidMode() { return static_cast<EParasolidMode>(modeSetting().load()); }

void ParasolidFormatSupport::setParasolidMode(EParasolidMode mode) { modeSetting().store(mode); }

}  // namespace zqk
