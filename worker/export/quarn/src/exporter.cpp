#include "export/quarn/exporter.h"

#include <stdexcept>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/interruption.h"
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "core/utils/seconds_text.h"
#include "export/common/receive_loop.h"
#include "mz_voy/call_on_scope_leaving.h"
#include "mz_voy/time_meter.h"
#include "ostrel/quarn/tesk_error.h"
#include "tesk/api_block.h"
#include "tesk/modeller.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {
namespace {

constexpr const char* kTraceSource = "zqk_ost_export_quarn_base";

bool isA(const IExchangeObject& object, const std::wstring& name) { return object.objectName() == name; }

// Runs one object's task: its payload is read here, on the pool worker, so payloads are
// parsed in parallel and partly while the structure task still runs.
template <class Object>
auto objectTask(IExporter* exporter, void (IExporter::*body)(const std::shared_ptr<Object>&),
                std::shared_ptr<Object> object) {
    return [exporter, body, object = std::move(object)] {
        if (!object->isLoaded()) object->load();
        (exporter->*body)(object);
    };
}

}  // namespace

IExporter::IExporter() = default;

IExporter::~IExporter() {
    for (ENTITY_LIST& entities : keptEntityLists) api_block([&entities] { return api_del_entity_list(entities); });
    keptEntityLists.clear();
}

void IExporter::checkStop() {
    if (!mp::Application::s_instance.load()) throw mp::SharedMemoryException(L"IHandler was not initialized correctly");
    if (mp::isInterrupted()) LogLine(2) << "Application interrupted";
    mp::checkInterruption();
}

void IExporter::run(const ExportOptions& options) {
    ZQK_TRACE(kTraceSource);
    if (!threadPool) threadPool = std::make_shared<ThreadPool>();
    mz_voy::TimeMeter meter;
    // No task outlives the run, however it ends.
    const mz_voy::CallOnScopeLeaving atExit([this, &meter] {
        threadPool->wait();
        LogLine(5) << "Total exporter time: " << secondsText(meter.elapsed()) << " " << meter.unit;
    });
    // The engine saves the bodies it writes in the thread's save version, which an earlier
    // import of this worker left at its own choice: the written file must not depend on it.
    set_save_file_version(get_major_version(), 0);
    try {
        checkStop();
        receiveObjects(options);
    } catch (const QOBOstTeskError& error) {
        const std::string text = mp::wideToAnsi(getEngineErrorText(error).c_str());
        LogLine(2) << "Error during export: " << text;
        throw std::runtime_error(text);
    }
}

void IExporter::receiveObjects(const ExportOptions& options) {
    applyOptions(options);
    mz_voy::TimeMeter meter;
    receiveLoop();
    awaitTasks();
    LogLine(5) << "Data received in " << secondsText(meter.elapsed()) << " " << meter.unit;
    meter.restart();
    checkStop();
    linkPartsToReferences();
    exportToFile(options);
    LogLine(5) << "Ostrel finished in " << secondsText(meter.elapsed()) << " " << meter.unit;
}

void IExporter::receiveAndBuild(const ExportOptions& options) {
    if (!threadPool) threadPool = std::make_shared<ThreadPool>();
    const mz_voy::CallOnScopeLeaving atExit([this] { threadPool->wait(); });
    applyOptions(options);
    receiveLoop();
    awaitTasks();
    linkPartsToReferences();
}

void IExporter::receiveLoop() {
    exp::receiveUntilStageFinished(&IExporter::checkStop, [this](const auto& object) { processObject(object); });
}

void IExporter::awaitTasks() {
    // Writing without a structure, or with a structure the task could not build, would end
    // in a file that lacks what the parent sent.
    if (!structureTask.valid()) throw std::runtime_error("No product structure received");
    // Every task has run and its pool worker has let go of it before any failure is read: the
    // worker's last release of a task's state may otherwise free the exception the handler
    // below is reading, ordered only by counts the thread sanitizer cannot see.
    threadPool->wait();
    structureTask.get();
    for (std::future<void>& task : objectTasks) {
        try {
            task.get();
        } catch (const QOBOstTeskError& error) {
            const std::wstring text = getEngineErrorText(error);
            LogLine(2) << mp::wideToAnsi(text.c_str());
            Handler::sendObject(std::make_shared<ExcMessage>(text));
        } catch (const std::exception& error) {
            LogLine(2) << error.what();
            Handler::sendObject(std::make_shared<ExcMessage>(mp::utf8ToWide(error.what())));
        } catch (...) {
            LogLine(3) << "Some of subtasks threw an exception: ...";
        }
    }
}

void IExporter::linkPartsToReferences() {
    for (const auto& [blockId, slot] : parts) {
        const auto reference = references.find(blockId);
        if (reference == references.end()) {
            LogLine(2) << "Cannot find part reference. IExporter logic error";
            continue;
        }
        reference->second->SetOutputPartData(*slot->part);
        reference->second->SetDefined(true);
    }
}

void IExporter::processObject(const std::shared_ptr<IExchangeObject>& object) {
    // A geometry's buffer is this side's from its arrival, so one never placed (no
    // structure, an interruption, a failed structure task) is still removed.
    if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object)) geometry->own(true);
    if (isA(*object, ExcProductStructure::objName())) {
        auto received = std::dynamic_pointer_cast<ExcProductStructure>(object);
        if (!received) return;
        if (structureTask.valid()) {
            // A second structure task would fill the maps the object tasks read.
            LogLine(2) << "A second product structure was received; it is ignored";
            Handler::sendObject(std::make_shared<ExcMessage>(L"A second product structure was ignored."));
            return;
        }
        LogLine(5) << "Product structure received.";
        structureTask = threadPool->enqueueTask(&IExporter::exportProductStructure, this, received).share();
    }
    if (!structureTask.valid()) {
        pendingObjects.push_back(object);
        return;
    }
    std::vector<std::shared_ptr<IExchangeObject>> pending;
    pending.swap(pendingObjects);
    for (const auto& earlier : pending) dispatchObject(earlier);
    dispatchObject(object);
}

void IExporter::dispatchObject(const std::shared_ptr<IExchangeObject>& object) {
    if (isA(*object, ExcRootAssemblyVisualization::objName())) {
        if (auto visualization = std::dynamic_pointer_cast<ExcRootAssemblyVisualization>(object))
            objectTasks.push_back(threadPool->enqueueTask(
                objectTask(this, &IExporter::exportRootVisualization, std::move(visualization))));
    } else if (isA(*object, ExcBlockVisualization::objName())) {
        if (auto visualization = std::dynamic_pointer_cast<ExcBlockVisualization>(object))
            objectTasks.push_back(threadPool->enqueueTask(
                objectTask(this, &IExporter::exportBlockVisualization, std::move(visualization))));
    } else if (isA(*object, ExcBlockGeometry::objName())) {
        if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object))
            objectTasks.push_back(
                threadPool->enqueueTask(objectTask(this, &IExporter::exportBlockGeometry, std::move(geometry))));
    } else if (isA(*object, ExcBlockMechanicalData::objName())) {
        if (auto data = std::dynamic_pointer_cast<ExcBlockMechanicalData>(object))
            objectTasks.push_back(
                threadPool->enqueueTask(objectTask(this, &IExporter::exportBlockMechanicalData, std::move(data))));
    }
}

void IExporter::awaitStructure() const { structureTask.wait(); }

IExporter::PartSlot* IExporter::findPart(std::uint64_t blockId) const {
    const auto found = parts.find(blockId);
    return found == parts.end() ? nullptr : found->second.get();
}

}  // namespace zqk::ostrel::quarn
