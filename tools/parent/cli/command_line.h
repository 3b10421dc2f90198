#pragma once
// The command line of zqk-parent.
#include <string>
#include <vector>

namespace cli {

enum class StepKind { Ping, Info, Import, Export };

struct Step {
    StepKind kind = StepKind::Ping;
    int interfaceNumber = 0;
    std::string path;            // import: the file; export: the target
    bool threads = false;        // import, export: kernel worker threads
    std::string optionsFile;     // import, export: options in their text form
    std::string saveFile;        // import: the envelope file the received objects go to
    bool keepForExport = false;  // import: a later export sends what it received
    std::string objectsFile;     // export: the envelope file to send; empty: the preceding import's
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
