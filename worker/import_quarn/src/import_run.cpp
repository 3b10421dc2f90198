#include "core/frame/encoding.h"
#include "core/spine/engine_module.h"
#include "core/spine/thread_pool.h"
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "mz_voy/call_on_scope_leaving.h"
#include "mz_voy/time_meter.h"
#include "ostrel/quarn/tesk_error.h"
#include "core/utils/seconds_text.h"
#include "zqk_api/log_line.h"

#include <memory>
#include <stdexcept>
#include <string_view>

namespace zqk::ostrel::quarn {
namespace {

// The names the engine gives the assembly it wraps a lone part in.
constexpr std::wstring_view kDummyProductName = L"QOBXOstPSProductDummyReference";
constexpr std::wstring_view kDummyInstanceName = L"QOBXOstPSPartDummyInstance";

// Every unit of the engine's text, those after an embedded NUL too.
std::wstring_view wholeText(const QOBOstWString& text) { return {text.ToWChar(), text.Length()}; }

}  // namespace

void IImporter::run(const ImportOptions& options) {
    ZQK_TRACE(kImporterTraceSource);
    if (!threadPool) threadPool = std::make_shared<ThreadPool>();
    mz_voy::TimeMeter meter;
    try {
        // Also when the import fails: no finalizer or work item may outlive the run.
        const mz_voy::CallOnScopeLeaving joinWorkers([this, &meter] {
            waitForFinalizers();
            LogLine(5) << "Worker threads finished their work in " << secondsText(meter.elapsed()) << " " << meter.unit;
        });
        checkInterruption();
        runImpl(options);
        LogLine(5) << "Ostrel finished in " << secondsText(meter.elapsed()) << " " << meter.unit;
    } catch (const QOBOstTeskError& error) {
        throw std::runtime_error(mp::wideToAnsi(getEngineErrorText(error)));
    }
}

void IImporter::runImpl(const ImportOptions& options) {
    ZQK_QUARN_STEP();
    applyOptions(options);
    LogLine(4) << (multiProcess ? "Ostrel Quarn Multi-Processed Mode" : "Ostrel Quarn Single-Processed Mode");
    importProductStructure(options);
    // The structure reaches the parent before anything else is imported.
    waitForFinalizers();
    switch (representation) {
        case 1:
            LogLine(4) << "Importing representation: Visualization";
            importGraphics();
            break;
        case 2:
            if (previewGraphics) {
                LogLine(4) << "Importing representation: Mechanical with Preview Graphics";
                importGraphics();
            } else {
                // The parent still gets the end of stage 3, and gets it before the mechanical
                // stages end: left unawaited, its thread could send it after theirs.
                submitFinalizer(std::make_shared<Finalizer>(3));
                waitForFinalizers();
            }
            importRootMechanicalData();
            importParts(2);
            if (visuPMI && isWrappedSinglePart()) importParts(1);
            break;
        case 3:
            LogLine(4) << "Importing representation: Mechanical and Visualization";
            importGraphics();
            importRootMechanicalData();
            importParts(2);
            break;
        default: throw std::runtime_error("Wrong import representation");
    }
}

void IImporter::importGraphics() {
    ZQK_TRACE(kImporterTraceSource);
    if (rootVisualization) {
        LogLine(4) << "Importing visualization in assembly root";
        importRootGraphics();
    } else {
        LogLine(4) << "Importing visualization in parts";
        importParts(1);
    }
    waitForFinalizers();
}

bool IImporter::isWrappedSinglePart() const {
    if (wholeText(inputProductStructure.GetProductName()) == kDummyProductName) return true;
    return inputProductStructure.GetRootInstancesCount() == 1 &&
           wholeText(inputProductStructure.GetRootInstance(0).GetInstanceName()) == kDummyInstanceName;
}

}  // namespace zqk::ostrel::quarn
