#pragma once
// The process entry of a worker program: logging set-up, the application, the run with the
// process-wide handler, and the final status line.
#include "core/frame/application.h"
#include "core/frame/logging.h"

namespace zqk {

// Writes "Transvoy process finished with status <status>" at level 4 when that level is on.
void logFinalStatus(int status);

template <class C, class R, int A, int B>
int runWorkerProcess(int argc, char** argv, mp::IHandler<C, R, A, B>& handler) {
    initLogging();
    LoggerFactory loggerFactory;
    int status = 0;
    {
        mp::Application application(argc, argv, &loggerFactory);
        status = application.run(handler);
        logFinalStatus(status);
    }
    return status;
}

}  // namespace zqk
