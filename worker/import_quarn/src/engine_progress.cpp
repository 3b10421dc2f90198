#include "core/frame/exceptions.h"
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "zqk_api/log_line.h"

#include <exception>

namespace zqk::ostrel::quarn {

std::function<void(double)> IImporter::progressFunction;

namespace {

// The callback is already answering abort; a log line that fails too is dropped.
void logAbort(const char* reason) noexcept {
    try {
        LogLine(2) << "Engine progress failed, the engine is asked to stop: " << reason;
    } catch (...) {
    }
}

}  // namespace

void IImporter::engineProgressCallback(double fraction, bool& abort) {
    // The engine calls this as a plain function: whatever is raised here ends as abort.
    try {
        if (progressFunction) progressFunction(fraction);
        checkInterruption();
        abort = false;
    } catch (const mp::InterruptedException&) {
        abort = true;
    } catch (const std::exception& error) {
        logAbort(error.what());
        abort = true;
    } catch (...) {
        logAbort("unknown exception");
        abort = true;
    }
}

}  // namespace zqk::ostrel::quarn
