/*
 * Pulls objects from Handler one by one, passes each to the caller and only then compares its
 * name, so the closing object is processed too. Two journal lines frame the loop.
 */
#include "export/common/receive_loop.h"

#include <string>

#include "core/spine/handler.h"
#include "export/common/receive_journal.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

namespace zqk::exp {

void receiveUntilStageFinished(const std::function<void()>& checkStop,
                               const std::function<void(const std::shared_ptr<IExchangeObject>&)>& process) {
    const std::wstring stageFinished = ExcStageFinished::objName();
    journalReceiveLoop(ReceiveLoopMark::start);
    for (;;) {
        checkStop();
        std::shared_ptr<IExchangeObject> object = Handler::receiveObject(2000);
        if (!object) {
            LogLine(5) << "Received null exchange object (timeout)";
            continue;
        }
        process(object);
        if (object->objectName() == stageFinished) break;
    }
    LogLine(5) << "Received ExcStageFinished object, breaking loop.";
    // Reached only by the break: an exception from checkStop or process leaves a start line
    // without its end.
    journalReceiveLoop(ReceiveLoopMark::end);
}

}  // namespace zqk::exp
