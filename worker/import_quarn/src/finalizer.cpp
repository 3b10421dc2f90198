#include "core/spine/handler.h"
#include "import_quarn/results.h"
#include "import_quarn/step_prologue.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <chrono>
#include <exception>
#include <memory>

namespace zqk::ostrel::quarn {
namespace {

// How long a finalizer waits between two interruption checks: an interruption can leave a
// dependency that nobody settles, and the wait must not outlast the command.
constexpr std::chrono::milliseconds kWaitStep{10};

}  // namespace

void Finalizer::addDependency(const std::shared_ptr<IResult>& result) {
    dependencyFutures.push_back(result->promise.get_future().share());
    dependencies.push_back(result);
}

void Finalizer::finalize() {
    ZQK_TRACE(kImporterTraceSource);
    for (const std::shared_future<void>& future : dependencyFutures) {
        do {
            checkInterruption();
        } while (future.wait_for(kWaitStep) != std::future_status::ready);
        // An interruption settles results without converting them: such a stage has not ended.
        checkInterruption();
        try {
            future.get();
        } catch (const std::exception& error) {
            LogLine(2) << "std::shared_future<void> threw an exception: " << error.what();
        }
    }
    Handler::sendObject(std::make_shared<ExcStageFinished>(stage));
}

}  // namespace zqk::ostrel::quarn
