#include "export_step.h"

#include <iostream>
#include <stdexcept>

#include "answered.h"
#include "core/frame/encoding.h"
#include "interruption_signal.h"
#include "options_file.h"
#include "parent/import_arrival.h"
#include "parent/kept_stream.h"
#include "parent/worker_client.h"

namespace cli {
namespace {

// A line per tenth of the stream, and one at its end.
class SentLines {
public:
    void operator()(std::size_t sent, std::size_t total) {
        const std::size_t tenth = total ? sent * 10 / total : 10;
        if (tenth == m_lastTenth && sent != total) return;
        m_lastTenth = tenth;
        std::cout << "sent " << sent << " of " << total << " objects" << std::endl;
    }

private:
    std::size_t m_lastTenth = 0;
};

}  // namespace

bool runExportStep(parent::ParentSession& session, const Step& step, const std::vector<parent::KeptObject>* received) {
    std::vector<parent::KeptObject> read;
    if (!step.objectsFile.empty()) {
        try {
            read = parent::readEnvelopeFile(step.objectsFile);
        } catch (const parent::EnvelopeFileError& error) {
            std::cerr << "zqk-parent: " << step.objectsFile << ", " << error.what() << "; nothing sent\n";
            return false;
        }
        received = &read;
    } else if (!received) {
        std::cerr << "zqk-parent: the import before this export gave nothing to send\n";
        return false;
    }
    zqk::Command command = parent::exportCommand(step.interfaceNumber, L"", step.threads);
    command.exportOptions = exportOptionsOf(step);
    parent::ExportStream stream;
    try {
        stream = parent::exportStreamOf(*received);
    } catch (const std::runtime_error& error) {
        std::cerr << "zqk-parent: " << error.what() << "; nothing sent\n";
        return false;
    }

    InterruptionSignal signal;
    parent::ExportRunOptions options;
    options.interruptionWanted = &InterruptionSignal::requested();
    options.onSent = SentLines();
    std::cout << "EXPORT " << step.path << " (interface " << step.interfaceNumber << "): " << stream.size()
              << " objects" << std::endl;
    parent::ExportOutcome outcome = parent::WorkerClient(session).runExport(command, stream, options);
    if (outcome.interruptionSet) std::cout << "interruption requested" << std::endl;
    for (const auto& object : outcome.received)
        if (auto line = parent::arrivalLine(parent::describeObject(*object))) std::cout << *line << std::endl;
    for (const std::string& problem : outcome.unreadable)
        std::cerr << "zqk-parent: unreadable object: " << problem << "\n";
    if (outcome.takenBack) std::cout << outcome.takenBack << " objects taken back from the in queue" << std::endl;
    if (outcome.drainError) std::cerr << "zqk-parent: " << mp::wideToAnsi(*outcome.drainError) << "\n";
    if (!outcome.result) throw std::runtime_error("the worker gave no result");
    std::cout << "EXPORT: " << parent::describeResult(*outcome.result) << std::endl;
    return answered(*outcome.result);
}

}  // namespace cli
