// ostrel-model: writes a generated set of stand-in model files into a folder, or checks
// model files and prints the first error of each.
#include <tclap/CmdLine.h>

#include <iostream>
#include <string>

#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"

namespace {

using namespace ostrel::model;

// Tries the enum values from 0 up to kLineKindCount and compares the whole name, so case and
// spacing must match exactly. On a miss it returns false and leaves `kind` as it was.
bool kindByName(const std::string& name, LineKind& kind) {
    for (int k = 0; k < kLineKindCount; ++k) {
        if (lineKindName(static_cast<LineKind>(k)) == name) {
            kind = static_cast<LineKind>(k);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        TCLAP::CmdLine cmd("Writes generated stand-in model files, or checks model files", ' ', "1");
        TCLAP::ValueArg<std::string> folder("o", "out", "folder to write the set into", false, "", "folder", cmd);
        TCLAP::ValueArg<std::string> kindArg("k", "kind", "signature line kind, e.g. \"VELKOR V5 product\"", false,
                                             "VELKOR V5 product", "kind", cmd);
        TCLAP::ValueArg<std::uint64_t> seed("s", "seed", "generator seed", false, 1, "number", cmd);
        TCLAP::ValueArg<std::size_t> parts("p", "parts", "distinct parts", false, 4, "count", cmd);
        TCLAP::ValueArg<std::size_t> depth("d", "depth", "reference levels (1: a lone part)", false, 3, "count", cmd);
        TCLAP::SwitchArg multi("m", "multi-file", "parts in files of their own", cmd);
        TCLAP::SwitchArg full("f", "full", "every section, a few items each", cmd);
        TCLAP::MultiArg<std::string> check("c", "check", "model file to check", false, "file", cmd);
        cmd.parse(argc, argv);

        int failures = 0;
        for (const std::string& file : check.getValue()) {
            // Caught per file, so one bad model is reported and counted while the loop goes on.
            // Any other standard exception leaves the loop for the outer handler and ends the run
            // with 1.
            try {
                readModelFile(file);
                std::cout << file << ": ok\n";
            } catch (const ModelError& e) {
                std::cout << file << ": " << e.what() << "\n";
                ++failures;
            }
        }
        // Checking alone ends here. With neither files to check nor a folder, nothing is done and
        // the exit code is 0.
        if (folder.getValue().empty()) return failures == 0 ? 0 : 1;

        GeneratorOptions options;
        // An unknown kind is noticed after the checks have printed but before anything is written,
        // and its exit code 2 takes the place of the checks' result.
        if (!kindByName(kindArg.getValue(), options.kind)) {
            std::cerr << "unknown kind: " << kindArg.getValue() << "\n";
            return 2;
        }
        options.seed = seed.getValue();
        options.parts = parts.getValue();
        options.depth = depth.getValue();
        options.multiFile = multi.getValue();
        // Must stay after the assignments above: the call receives the kind, seed and counts
        // already filled in, and its result replaces the whole struct.
        if (full.getValue()) options = withEverySection(options);
        for (const auto& path : writeSet(generateSet(options), folder.getValue())) std::cout << path.string() << "\n";
        // A successful write does not hide an earlier failed check: one bad file out of three
        // still gives 1.
        return failures == 0 ? 0 : 1;
    } catch (const TCLAP::ArgException& e) {
        std::cerr << e.error() << " (" << e.argId() << ")\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
