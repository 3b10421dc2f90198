// zqk-parent: starts the worker as its parent would, passes the handshake, runs commands and
// prints their results readably.
//
//   zqk-parent --worker PATH [--log-level N] [--task ID] COMMAND...
//   COMMAND: ping | info [--interface N]
//
// Exit status: 0 when every command was answered with code 1 or 2, 1 otherwise, 2 for a
// wrong command line.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/frame/encoding.h"
#include "parent/worker_client.h"

namespace {

struct Step {
    bool isInfo = false;
    int interfaceNumber = 0;
};

struct Arguments {
    std::string worker;
    std::string logLevel;
    std::string task;
    std::vector<Step> steps;
};

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "zqk-parent: " << problem << "\n"
              << "usage: zqk-parent --worker PATH [--log-level N] [--task ID] COMMAND...\n"
              << "       COMMAND: ping | info [--interface N]\n";
    std::exit(2);
}

int parseNumber(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    usage(std::string(what) + " must be a number, not '" + text + "'");
}

Arguments parse(int argc, char** argv) {
    Arguments arguments;
    std::vector<std::string> words(argv + 1, argv + argc);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        auto value = [&](const char* what) -> const std::string& {
            if (i + 1 >= words.size()) usage(std::string(what) + " needs a value");
            return words[++i];
        };
        if (word == "--worker") {
            arguments.worker = value("--worker");
        } else if (word == "--log-level") {
            arguments.logLevel = std::to_string(parseNumber(value("--log-level"), "--log-level"));
        } else if (word == "--task") {
            arguments.task = value("--task");
        } else if (word == "ping") {
            arguments.steps.push_back({false, 0});
        } else if (word == "info") {
            Step step{true, 0};
            if (i + 1 < words.size() && words[i + 1] == "--interface") {
                ++i;
                step.interfaceNumber = parseNumber(value("--interface"), "--interface");
            }
            arguments.steps.push_back(step);
        } else {
            usage("unknown argument '" + word + "'");
        }
    }
    if (arguments.worker.empty()) usage("--worker is required");
    if (arguments.steps.empty()) usage("no command given");
    return arguments;
}

// A fresh shared text per session: nothing is built in.
std::string randomSuffix() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string suffix;
    for (int i = 0; i < 64; ++i) suffix.push_back("0123456789abcdef"[digit(device)]);
    return suffix;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments = parse(argc, argv);
    parent::SessionOptions options;
    options.workerProgram = arguments.worker;
    options.taskId = mp::utf8ToWide(arguments.task.empty() ? "cli" + std::to_string(::getpid()) : arguments.task);
    options.handshakeSuffix = randomSuffix();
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
        for (const Step& step : arguments.steps) {
            zqk::Result result = step.isInfo ? client.info(step.interfaceNumber) : client.ping();
            allGood = allGood && (result.code == zqk::eResultSuccess || result.code == zqk::eResultSuccessWithMessage);
            if (step.isInfo && result.code == zqk::eResultSuccess) {
                std::cout << "INFO (interface " << step.interfaceNumber << "): code " << result.code << ", "
                          << (result.finished ? "finished" : "not finished") << "\n"
                          << parent::describeInfo(parent::readInfo(result));
            } else {
                std::cout << (step.isInfo ? "INFO: " : "PING: ") << parent::describeResult(result) << "\n";
            }
        }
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
