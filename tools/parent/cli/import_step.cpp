#include "import_step.h"

#include <iostream>
#include <optional>
#include <stdexcept>

#include "core/frame/encoding.h"
#include "answered.h"
#include "interruption_signal.h"
#include "options_file.h"
#include "parent/import_run.h"
#include "parent/worker_client.h"

namespace cli {
namespace {

// Copies of the objects as they come, each geometry buffer copied out before it goes.
class ObjectKeeper {
public:
    void keep(const zqk::IExchangeObject& object) {
        if (m_failure) return;
        try {
            m_objects.push_back(parent::keepObject(object));
        } catch (const std::exception& error) {
            m_failure = error.what();
        }
    }
    const std::optional<std::string>& failure() const { return m_failure; }
    std::vector<parent::KeptObject>& objects() { return m_objects; }

private:
    std::vector<parent::KeptObject> m_objects;
    std::optional<std::string> m_failure;
};

bool save(const std::string& file, const std::vector<parent::KeptObject>& objects) {
    try {
        parent::writeEnvelopeFile(file, objects);
    } catch (const std::exception& error) {
        std::cerr << "zqk-parent: " << file << " not saved: " << error.what() << "\n";
        return false;
    }
    std::cout << "saved " << objects.size() << " objects to " << file << std::endl;
    return true;
}

}  // namespace

bool runImportStep(parent::ParentSession& session, const Step& step,
                   std::optional<std::vector<parent::KeptObject>>& received) {
    received.reset();
    const zqk::Command command = parent::importCommand(step.interfaceNumber, importOptionsOf(step), step.threads);
    InterruptionSignal signal;
    ObjectKeeper keeper;
    parent::ImportRunOptions options;
    options.interruptionWanted = &InterruptionSignal::requested();
    options.onArrival = [](const parent::Arrival& arrival) {
        if (auto line = parent::arrivalLine(arrival)) std::cout << *line << std::endl;
    };
    if (!step.saveFile.empty() || step.keepForExport)
        options.onObject = [&keeper](const std::shared_ptr<zqk::IExchangeObject>& object) { keeper.keep(*object); };
    std::cout << "IMPORT " << step.path << " (interface " << step.interfaceNumber << ")" << std::endl;
    parent::ImportOutcome outcome = parent::runImport(session, command, options);
    if (outcome.interruptionSet) std::cout << "interruption requested" << std::endl;
    for (const std::string& problem : outcome.unreadable)
        std::cerr << "zqk-parent: unreadable object: " << problem << "\n";
    if (outcome.drainError) std::cerr << "zqk-parent: " << mp::wideToAnsi(*outcome.drainError) << "\n";
    std::cout << parent::describeSummary(parent::summarize(outcome.arrivals));
    if (!outcome.result) throw std::runtime_error("the worker gave no result");
    std::cout << "IMPORT: " << parent::describeResult(*outcome.result) << std::endl;
    bool good = answered(*outcome.result);
    if (keeper.failure()) {
        std::cerr << "zqk-parent: what the import received cannot be kept: " << *keeper.failure() << "\n";
        good = false;
    }
    if (!step.saveFile.empty()) {
        if (good) {
            good = save(step.saveFile, keeper.objects());
        } else {
            std::cerr << "zqk-parent: " << step.saveFile << " not saved: the import did not succeed\n";
        }
    }
    if (good && step.keepForExport) received = std::move(keeper.objects());
    return good;
}

}  // namespace cli
