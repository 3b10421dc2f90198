#include "command_line.h"

#include <cstdlib>
#include <iostream>

namespace cli {
namespace {

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "zqk-parent: " << problem << "\n"
              << "usage: zqk-parent --worker PATH [--log-level N] [--task ID] COMMAND...\n"
              << "       COMMAND: ping | info [--interface N]\n"
              << "              | import PATH [--interface N] [--threads] [--options FILE] [--save FILE]\n"
              << "              | export [--interface N] [--threads] [--options FILE] TARGET [--objects FILE]\n";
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

Step* lastImport(Arguments& arguments) {
    for (auto step = arguments.steps.rbegin(); step != arguments.steps.rend(); ++step)
        if (step->kind == StepKind::Import) return &*step;
    return nullptr;
}

Step stepOf(StepKind kind) {
    Step step;
    step.kind = kind;
    return step;
}

}  // namespace

Arguments parse(int argc, char** argv) {
    Arguments arguments;
    std::vector<std::string> words(argv + 1, argv + argc);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        auto value = [&](const char* what) -> const std::string& {
            if (i + 1 >= words.size()) usage(std::string(what) + " needs a value");
            return words[++i];
        };
        auto nextIs = [&](const char* flag) { return i + 1 < words.size() && words[i + 1] == flag; };
        if (word == "--worker") {
            arguments.worker = value("--worker");
        } else if (word == "--log-level") {
            arguments.logLevel = std::to_string(parseNumber(value("--log-level"), "--log-level"));
        } else if (word == "--task") {
            arguments.task = value("--task");
        } else if (word == "ping") {
            arguments.steps.push_back(stepOf(StepKind::Ping));
        } else if (word == "info") {
            Step step = stepOf(StepKind::Info);
            if (nextIs("--interface")) {
                ++i;
                step.interfaceNumber = parseNumber(value("--interface"), "--interface");
            }
            arguments.steps.push_back(step);
        } else if (word == "import" || word == "export") {
            const bool isImport = word == "import";
            Step step = stepOf(isImport ? StepKind::Import : StepKind::Export);
            if (isImport) step.path = value("import");
            // The command's own flags, in any order; an export's target stands among them.
            for (;;) {
                if (nextIs("--interface")) {
                    ++i;
                    step.interfaceNumber = parseNumber(value("--interface"), "--interface");
                } else if (nextIs("--threads")) {
                    ++i;
                    step.threads = true;
                } else if (nextIs("--options")) {
                    ++i;
                    step.optionsFile = value("--options");
                } else if (isImport && nextIs("--save")) {
                    ++i;
                    step.saveFile = value("--save");
                } else if (!isImport && nextIs("--objects")) {
                    ++i;
                    step.objectsFile = value("--objects");
                } else if (!isImport && step.path.empty() && i + 1 < words.size() && words[i + 1].rfind("--", 0) != 0) {
                    step.path = words[++i];
                } else {
                    break;
                }
            }
            if (!isImport && step.path.empty()) usage("export needs a target");
            if (!isImport && step.objectsFile.empty()) {
                Step* earlier = lastImport(arguments);
                if (!earlier) usage("export without --objects sends what an import before it received");
                earlier->keepForExport = true;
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

}  // namespace cli
