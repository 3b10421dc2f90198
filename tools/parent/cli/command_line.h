#pragma once
// The command line of zqk-parent.
#include <string>
#include <vector>

namespace cli {

enum class StepKind { Ping, Info, Import };

struct Step {
    StepKind kind = StepKind::Ping;
    int interfaceNumber = 0;
    std::string path;         // import: the file
    bool threads = false;     // import: kernel worker threads
    std::string optionsFile;  // import: options in their text form
};

struct Arguments {
    std::string worker;
    std::string logLevel;
    std::string task;
    std::vector<Step> steps;
};

// Ends the program with status 2 and the usage on a wrong command line.
Arguments parse(int argc, char** argv);

}  // namespace cli
