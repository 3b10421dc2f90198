/*
 * Drives an import from start to clean-up. The run prepares the thread pool and the input stem,
 * then applies the options, which set the import mode; the mode picks the branch that converts and
 * sends the data. Worker tasks are joined before the closing stages are reported, and again on the
 * way out, so that they also end when a step throws. The destructor releases what the import
 * gathered: the document, assembly models, entity lists and the temporary directory.
 */
#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/interruption.h"
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "core/spine/thread_pool.h"
#include "import_connect/importer.h"
#include "interruption_point.h"
#include "mz_voy/call_on_scope_leaving.h"
#include "mz_voy/time_meter.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/tesk_document.h"
#include "ostrel/quarn/visu_data.h"
#include "tesk/assembly.h"
#include "tesk/entity.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace zqk::ostrel::connect {
namespace {

// Precision counts significant digits here, not decimals: 0.1234 reads "0.12", 12.34 reads "12"
// and 123.4 reads "1.2e+02".
std::string secondsText(double seconds) {
    std::ostringstream text;
    text.precision(2);
    text << seconds;
    return text.str();
}

// The file name without its last extension; "." and ".." stay whole.
std::wstring stemOf(const std::wstring& path) {
    const std::wstring name = std::filesystem::path(path).filename().wstring();
    if (name == L"." || name == L"..") return name;
    // Only the last extension goes: "pump.prt.3" becomes "pump.prt", and a name without a dot is
    // kept whole.
    const auto dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace

IImporter::IImporter() = default;

// Each clean-up step catches and logs its own errors, because an exception leaving a destructor
// would end the process and skip the steps after it.
IImporter::~IImporter() {
    document.reset();
    if (m_pAsmListToRemove != nullptr) {
        try {
            asmi_model_cleanup_tree(*m_pAsmListToRemove, 1, nullptr, nullptr);
            delete m_pAsmListToRemove;
            m_pAsmListToRemove = nullptr;
        } catch (const std::exception& error) {
            LogLine(2) << "asmi_model_cleanup_tree or TESK_DELETE m_pAsmListToRemove threw an exception ("
                       << error.what() << ")";
        } catch (...) {
            LogLine(2) << "asmi_model_cleanup_tree or TESK_DELETE m_pAsmListToRemove threw an exception (...)";
        }
    }
    // The part's entities were saved into the parent's geometry buffers; they are the
    // importer's own and die with it, here on the main thread, or they would live until exit.
    if (partEntities) {
        try {
            api_del_entity_list(*partEntities);
        } catch (const std::exception& error) {
            LogLine(2) << "api_del_entity_list threw an exception (" << error.what() << ")";
        }
    }
    partEntities.reset();
    // The E-BOM parts' entities likewise: the tasks kept them for this thread to delete.
    for (const auto& entities : partFileEntities) {
        try {
            api_del_entity_list(*entities);
        } catch (const std::exception& error) {
            LogLine(2) << "api_del_entity_list threw an exception (" << error.what() << ")";
        }
    }
    partFileEntities.clear();
    // An empty path means there is no directory to remove.
    if (!temporaryDirectory.empty()) {
        try {
            if (std::filesystem::exists(temporaryDirectory)) std::filesystem::remove_all(temporaryDirectory);
        } catch (const std::exception& error) {
            LogLine(2) << "Cannot remove temporary directory: " << error.what();
        }
    }
}

std::optional<std::wstring> IImporter::message() const {
    if (messageText.empty()) return std::nullopt;
    return messageText;
}

// The save version is stored first; the two-argument makeBlockGeometry reads it later for each
// block it builds.
void IImporter::applyOptions(const ImportOptions& options) {
    teskSaveVersion = options.teskSaveVersion();
    applyFormatOptions(options);
}

void IImporter::run(const ImportOptions& options) {
    ZQK_TRACE(kImporterTraceSource);
    // A pool that is already set is kept.
    if (!threadPool) threadPool = std::make_shared<ThreadPool>();
    inputStem = stemOf(options.path());
    mz_voy::TimeMeter meter;
    try {
        // Declared inside the try block and after the meter it reads. It therefore runs on every
        // way out, before the handler below, and no worker is still busy when an exception reaches
        // the caller.
        const mz_voy::CallOnScopeLeaving joinWorkers([this, &meter] {
            waitForWorkers();
            LogLine(5) << "Worker threads finished their work in " << secondsText(meter.elapsed()) << " " << meter.unit;
        });
        interruptionPoint();
        runImpl(options);
        LogLine(5) << "Ostrel finished in " << secondsText(meter.elapsed()) << " " << meter.unit;
    } catch (const QOBISystemError& error) {
        throw std::runtime_error(error.GetMessage());
    }
}

void IImporter::runImpl(const ImportOptions& options) {
    ZQK_TRACE(kImporterTraceSource);
    // Must precede the switch, since the format importer sets the import mode in here.
    applyOptions(options);
    switch (importMode) {
        case kAssemblyModels:
            importAssemblyModels(options);
            importDocumentVisualization(options);
            break;
        case kEbom: importEbom(options); break;
        case kVisualizationOnly: {
            if (!document) convertToTeskDocument(options, true);
            QOBOstVisuData data;
            checkResult(document->GetVisualizationData(data),
                        "QOBITeskDocument::GetVisualizationData() returned bad result: ", true);
            importVisualizationOnly(data);
            break;
        }
        default: {
            convertToTeskDocument(options, true);
            ENTITY_LIST* entities = nullptr;
            const QOBIResult result = document->GetEntities(entities);
            // Ownership is taken before the result is checked, so a list that comes back with a
            // bad result is still released by the destructor.
            partEntities.reset(entities);
            checkResult(result, "QOBITeskDocument::GetEntities() returned bad result: ", true);
            importEntities(partEntities.get());
            importDocumentVisualization(options);
            break;
        }
    }
    // The tasks have to end before stages 2 to 5 are announced; the guard in run() covers the
    // paths that throw.
    waitForWorkers();
    // A stop request that reached the part tasks ends the import here, without stages 2 to 5.
    if (importMode == kEbom) interruptionPoint();
    for (std::int32_t stage = 2; stage <= 5; ++stage) sendStageFinished(stage);
}

void IImporter::progress(int value, int maximum, const std::wstring& stage) {
    ZQK_TRACE(kImporterTraceSource);
    LogLine(4) << value << "/" << maximum << " " << mp::wideToAnsi(stage);
    auto object = std::make_shared<ExcProgress>();
    object->setProgress(value);
    object->setProgressMax(maximum);
    object->setStage(stage);
    Handler::sendObject(object);
}

void IImporter::sendStageFinished(std::int32_t stage) {
    Handler::sendObject(std::make_shared<ExcStageFinished>(stage));
}

// Takes the futures one by one until none is left, then waits for the pool itself. The emptiness
// test and the removal lock separately, so only one thread at a time may drain the queue.
void IImporter::waitForWorkers() {
    for (;;) {
        {
            const std::lock_guard lock(futuresMutex);
            if (futures.empty()) break;
        }
        // The lock is not held during the wait, so a running task can still add futures; the loop
        // picks those up in a later round.
        std::shared_future<void> front;
        {
            const std::lock_guard lock(futuresMutex);
            front = futures.front();
            futures.pop_front();
        }
        // A future rethrows its task's exception on get(). It is logged and dropped here so that
        // the remaining futures are still waited for.
        try {
            front.get();
        } catch (...) {
            LogLine(3) << "Worker thread future threw an exception.";
        }
    }
    if (threadPool) threadPool->wait();
}

}  // namespace zqk::ostrel::connect
