#pragma once
// The guard around one engine call of a stage or part import: an engine error becomes the
// stage's report to the parent, anything else the stage's level-2 line, and the stage goes on.
#include "import_quarn/importer.h"
#include "ostrel/quarn/tesk_error.h"
#include "zqk_api/log_line.h"

#include <string>

namespace zqk::ostrel::quarn {

template <class Work>
void guardedEngineCall(const wchar_t* errorContext, const char* unknownFailure, Work&& work) {
    try {
        work();
    } catch (const QOBOstTeskError& error) {
        IImporter::reportEngineError(errorContext, error);
    } catch (...) {
        LogLine(2) << unknownFailure;
    }
}

}  // namespace zqk::ostrel::quarn
