/*
 * Drives one export from the incoming objects to the written file. run sets the save version, then
 * receiveObjects applies the options, takes objects until the stage ends and calls convertToFile;
 * receiveAndBuild applies and receives in the same way but stops before the write. Objects go
 * through processObject, which holds back whatever arrives before m_structure is set and later
 * passes it to dispatchObject. Text for the caller gathers in m_message and engine options in
 * m_textOptions.
 */
#include "export/connect/exporter.h"

#include <stdexcept>

#include "core/frame/exceptions.h"
#include "core/frame/interruption.h"
#include "mz_voy/time_meter.h"
#include "ostrel/connect/result.h"
#include "core/utils/seconds_text.h"
#include "export/common/receive_loop.h"
#include "tesk/api_block.h"
#include "tesk/modeller.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {
namespace {

constexpr const char* kTraceSource = "zqk_ost_export_connect_base";

bool isA(const IExchangeObject& object, const std::wstring& name) { return object.objectName() == name; }

}  // namespace

void IExporter::checkStop() {
    if (mp::isInterrupted()) LogLine(2) << "Application interrupted";
    mp::checkInterruption();
}

IExporter::IExporter() = default;

// The exporter owns the kernel data it built until here, so models and entities reached through
// rootModels() or partEntities() must not be used after it is gone. A missing or empty list makes
// no kernel call.
IExporter::~IExporter() {
    if (m_rootModels && m_rootModels->count() > 0) {
        api_block([this] { return asmi_model_cleanup_tree(*m_rootModels, 1, nullptr, nullptr); });
    }
    if (m_partEntities && m_partEntities->count() > 0) {
        api_block([this] { return api_del_entity_list(*m_partEntities); });
    }
}

std::optional<std::wstring> IExporter::message() const {
    if (m_message.empty()) return std::nullopt;
    return m_message;
}

void IExporter::note(const std::wstring& text) {
    if (!m_message.empty()) m_message += L"\n";
    m_message += text;
}

void IExporter::addTextOption(const char* name, const QOBIValue& value) {
    m_textOptions.Add(QOBIOptionName(name), value);
}

void IExporter::run(const ExportOptions& options) {
    ZQK_TRACE(kTraceSource);
    // The engine saves the bodies it writes in the thread's save version, which an earlier
    // import of this worker left at its own choice: the written file must not depend on it.
    set_save_file_version(get_major_version(), 0);
    try {
        checkStop();
        receiveObjects(options);
    } catch (const QOBISystemError& error) {
        // Callers of run get the engine's own error type as a std::runtime_error with the same
        // text; other exceptions pass through unchanged.
        throw std::runtime_error(error.GetMessage());
    }
}

void IExporter::applyOptions(const ExportOptions& options) {
    applyModelerOptions(options);
    applyFormatOptions(options);
}

void IExporter::receiveObjects(const ExportOptions& options) {
    applyOptions(options);
    mz_voy::TimeMeter meter;
    receiveLoop();
    LogLine(5) << "Data received in " << secondsText(meter.elapsed()) << " " << meter.unit;
    // Restarted so that the second log line times convertToFile alone.
    meter.restart();
    convertToFile(options);
    LogLine(5) << "Ostrel finished in " << secondsText(meter.elapsed()) << " " << meter.unit;
}

void IExporter::receiveAndBuild(const ExportOptions& options) {
    applyOptions(options);
    receiveLoop();
}

void IExporter::receiveLoop() {
    exp::receiveUntilStageFinished(&IExporter::checkStop, [this](const auto& object) { processObject(object); });
    // Reported once after the loop, as a total: two failures give "2 block geometries could not be
    // read", not two notes.
    if (m_unreadableGeometries > 0) {
        note(std::to_wstring(m_unreadableGeometries) + (m_unreadableGeometries == 1
                                                            ? L" block geometry could not be read"
                                                            : L" block geometries could not be read"));
    }
}

void IExporter::processObject(const std::shared_ptr<IExchangeObject>& object) {
    // A geometry's buffer is this side's from its arrival, so one that is never placed (no
    // structure, an interruption) is still removed.
    if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object)) geometry->own(true);
    if (isA(*object, ExcProductStructure::objName())) {
        auto structure = std::dynamic_pointer_cast<ExcProductStructure>(object);
        if (!structure) return;
        if (m_structure) {
            // Building it again would reuse the first tree's block models under a new root.
            LogLine(2) << "A second product structure was received; it is ignored";
            note(L"A second product structure was ignored.");
            return;
        }
        if (!structure->isLoaded()) structure->load();
        processProductStructure(structure);
        return;
    }
    if (!m_structure) {
        m_pendingObjects.push_back(object);
        return;
    }
    std::vector<std::shared_ptr<IExchangeObject>> pending;
    // The member is emptied before dispatching, so a held object is handed on once even if a later
    // one throws. The structure's arrival does not trigger this; the next object that is not a
    // structure does.
    pending.swap(m_pendingObjects);
    // Held objects go first to keep the order of arrival, which matters when a later geometry
    // replaces an earlier one of the same block.
    for (const auto& earlier : pending) dispatchObject(earlier);
    dispatchObject(object);
}

void IExporter::dispatchObject(const std::shared_ptr<IExchangeObject>& object) {
    if (isA(*object, ExcBlockGeometry::objName())) {
        if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object)) {
            // Also reached when the object's name matches but its type does not: the cast fails
            // and the object is only logged as unsupported.
            geometry->own(true);
            if (!geometry->isLoaded()) geometry->load();
            processBlockGeometry(geometry);
            return;
        }
    }
    LogLine(4) << "Unsupported type of exchange object.";
}

}  // namespace zqk::ostrel::connect
