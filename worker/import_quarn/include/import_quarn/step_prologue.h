#pragma once
// What every conversion step of the newer-API import begins with: a level-6 trace line and
// the interruption check.
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {

// The source name of the importer base's trace lines.
inline constexpr const char* kImporterTraceSource = "zqk_ost_import_quarn_base";

// Nothing while the running application goes on. Once its stop flag is set: the level-2 line
// "Application interrupted", then mp::InterruptedException. Without a running application:
// mp::SharedMemoryException "IHandler was not initialized correctly".
void checkInterruption();

}  // namespace zqk::ostrel::quarn

// The trace line names the calling operation's signature and source line.
#define ZQK_QUARN_STEP()                                       \
    do {                                                       \
        ZQK_TRACE(::zqk::ostrel::quarn::kImporterTraceSource); \
        ::zqk::ostrel::quarn::checkInterruption();             \
    } while (false)
