// The exchange worker: one process per exchange task of its parent.
#include "core/spine/handler.h"
#include "core/frame/process_entry.h"

int main(int argc, char** argv) {
    zqk::Handler& handler = zqk::Handler::instance();
    const int status = zqk::runWorkerProcess(argc, argv, handler);
    // Stop the kernel while the main thread's kernel state still lives: thread-local state
    // ends before the exit-time destructors would run.
    handler.releaseEngine();
    return status;
}
