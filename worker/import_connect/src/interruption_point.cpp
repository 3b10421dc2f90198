/*
 * Logs a pending stop request before the check that throws for it, so the log shows why work
 * ended.
 */
#include "interruption_point.h"

#include "core/frame/interruption.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {

void interruptionPoint() {
    if (mp::isInterrupted()) LogLine(2) << "Application interrupted";
    mp::checkInterruption();
}

}  // namespace zqk::ostrel::connect
