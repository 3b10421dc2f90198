// zqk-parent: starts the worker as its parent would, passes the handshake, runs commands and
// prints their results readably.
//
//   zqk-parent --worker PATH [--log-level N] [--task ID] COMMAND...
//   COMMAND: ping | info [--interface N]
//          | import PATH [--interface N] [--threads] [--options FILE] [--save FILE]
//          | export [--interface N] [--threads] [--options FILE] TARGET [--objects FILE]
//
// An import prints each progress, message and stage end as the worker sends it, then what
// arrived by class and block, then the result; --save writes what it received to an envelope
// file. An export sends the objects of an envelope file, or what the import before it received,
// and prints how many went out, what the worker sent back and the result. Ctrl-C asks the
// worker to interrupt either.
//
// Exit status: 0 when every command was answered with code 1 or 2, 1 otherwise, 2 for a
// wrong command line.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "answered.h"
#include "command_line.h"
#include "core/frame/encoding.h"
#include "export_step.h"
#include "import_step.h"
#include "parent/worker_client.h"

namespace {

// A fresh shared text per session: nothing is built in.
std::string randomSuffix() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string suffix;
    for (int i = 0; i < 64; ++i) suffix.push_back("0123456789abcdef"[digit(device)]);
    return suffix;
}

// What the last import of the call received, for the exports after it.
using Received = std::optional<std::vector<parent::KeptObject>>;

bool runStep(parent::ParentSession& session, parent::WorkerClient& client, const cli::Step& step, Received& received) {
    switch (step.kind) {
        case cli::StepKind::Import: return cli::runImportStep(session, step, received);
        case cli::StepKind::Export: return cli::runExportStep(session, step, received ? &*received : nullptr);
        case cli::StepKind::Info: {
            zqk::Result result = client.info(step.interfaceNumber);
            if (result.code == zqk::eResultSuccess) {
                std::cout << "INFO (interface " << step.interfaceNumber << "): code " << result.code << ", "
                          << (result.finished ? "finished" : "not finished") << "\n"
                          << parent::describeInfo(parent::readInfo(result));
            } else {
                std::cout << "INFO: " << parent::describeResult(result) << "\n";
            }
            return cli::answered(result);
        }
        case cli::StepKind::Ping: break;
    }
    zqk::Result result = client.ping();
    std::cout << "PING: " << parent::describeResult(result) << "\n";
    return cli::answered(result);
}

}  // namespace

int main(int argc, char** argv) {
    const cli::Arguments arguments = cli::parse(argc, argv);
    parent::SessionOptions options;
    options.workerProgram = arguments.worker;
    // The default task id is random: the objects' names already carry this process's id, and
    // objects a killed earlier call with the same id left behind must not refuse this one.
    options.taskId = mp::utf8ToWide(arguments.task.empty() ? "cli" + randomSuffix().substr(0, 16) : arguments.task);
    options.handshakeSuffix = randomSuffix();
    // Ctrl-C reaches this process alone; the worker hears of it through the interruption flag.
    options.process.ownProcessGroup = true;
    if (!arguments.logLevel.empty()) options.process.environment["MZ_VOY_LOG_LEVEL"] = arguments.logLevel;
    try {
        parent::ParentSession session(options);
        session.start();
        if (!session.handshake()) {
            std::cerr << "zqk-parent: the worker did not pass the handshake\n";
            return 1;
        }
        parent::WorkerClient client(session);
        bool allGood = true;
        Received received;
        for (const cli::Step& step : arguments.steps) allGood = runStep(session, client, step, received) && allGood;
        session.close();
        auto status = session.waitForExit(std::chrono::seconds(10));
        if (!status || !status->exited || status->code != 0) {
            std::cerr << "zqk-parent: the worker did not end cleanly\n";
            return 1;
        }
        return allGood ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "zqk-parent: " << error.what() << "\n";
        return 1;
    }
}
