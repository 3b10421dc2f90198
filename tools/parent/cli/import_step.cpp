#include "import_step.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "core/frame/encoding.h"
#include "interruption_signal.h"
#include "parent/import_run.h"
#include "parent/worker_client.h"
#include "zqk_api/json.h"

namespace cli {
namespace {

zqk::ImportOptionsPtr optionsOf(const Step& step) {
    zqk::ImportOptionsPtr options = std::make_shared<zqk::ImportOptions>();
    if (!step.optionsFile.empty()) {
        std::ifstream in(step.optionsFile, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read the options file " + step.optionsFile);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            options = parent::readImportOptions(mp::utf8ToWide(text));
        } catch (const zqk::JsonReadError& error) {
            throw std::runtime_error("the options file " + step.optionsFile +
                                     " holds no import options: " + error.what());
        }
    }
    // The worker runs in a folder of its own choosing: it gets the file's whole path.
    options->setPath(mp::utf8ToWide(std::filesystem::absolute(step.path).string()));
    return options;
}

}  // namespace

zqk::Result runImportStep(parent::ParentSession& session, const Step& step) {
    const zqk::Command command = parent::importCommand(step.interfaceNumber, optionsOf(step), step.threads);
    InterruptionSignal signal;
    parent::ImportRunOptions options;
    options.interruptionWanted = &InterruptionSignal::requested();
    options.onArrival = [](const parent::Arrival& arrival) {
        if (auto line = parent::arrivalLine(arrival)) std::cout << *line << std::endl;
    };
    std::cout << "IMPORT " << step.path << " (interface " << step.interfaceNumber << ")" << std::endl;
    parent::ImportOutcome outcome = parent::runImport(session, command, options);
    if (outcome.interruptionSet) std::cout << "interruption requested" << std::endl;
    for (const std::string& problem : outcome.unreadable)
        std::cerr << "zqk-parent: unreadable object: " << problem << "\n";
    if (outcome.drainError) std::cerr << "zqk-parent: " << mp::wideToAnsi(*outcome.drainError) << "\n";
    std::cout << parent::describeSummary(parent::summarize(outcome.arrivals));
    if (!outcome.result) throw std::runtime_error("the worker gave no result");
    std::cout << "IMPORT: " << parent::describeResult(*outcome.result) << std::endl;
    return *outcome.result;
}

}  // namespace cli
