// A parent process for the tests that kill the parent: it starts the worker on a task,
// answers the handshake, writes the worker's pid into a file and then waits to be killed.
//   frame_test_parent <worker program> <task id> <pid file> <working folder>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/frame/encoding.h"
#include "core/frame/task_protocol.h"
#include "parent/parent_session.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: frame_test_parent <worker> <task> <pid file> <folder>\n");
        return 2;
    }
    parent::SessionOptions options;
    options.workerProgram = argv[1];
    options.taskId = mp::utf8ToWide(argv[2]);
    options.handshakeSuffix = std::getenv(mp::task_protocol::kHandshakeSuffixVariable)
                                  ? std::getenv(mp::task_protocol::kHandshakeSuffixVariable)
                                  : "";
    options.process.workingDirectory = argv[4];
    // What the worker prints (a sanitizer's report among it) stays beside its log.
    options.process.outputFile = std::string(argv[4]) + "/worker.out";
    options.process.environment["MZ_VOY_LOG_LEVEL"] = "5";
    parent::ParentSession session(options);
    session.start();
    if (!session.handshake()) return 3;
    const std::string pidFile = argv[3];
    {
        std::ofstream out(pidFile + ".part");
        out << session.process().pid() << "\n";
    }
    std::rename((pidFile + ".part").c_str(), pidFile.c_str());
    for (;;) ::pause();
}
