/*
 * Wraps the framework's interruption check so that an interruption is logged before it travels on
 * to the caller.
 */
#include "import_quarn/step_prologue.h"

#include "core/frame/exceptions.h"
#include "core/frame/interruption.h"

namespace zqk::ostrel::quarn {

void checkInterruption() {
    try {
        mp::checkInterruption();
    } catch (const mp::InterruptedException&) {
        LogLine(2) << "Application interrupted";
        throw;
    }
}

}  // namespace zqk::ostrel::quarn
