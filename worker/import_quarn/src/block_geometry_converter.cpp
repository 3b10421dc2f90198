// A part's geometry step: its kernel entities saved into a shared buffer the parent restores,
// in the save version the command asks for, without colour attributes when an instance of the
// block has a colour of its own.
#include "core/spine/handler.h"
#include "core/utils/color_attributes.h"
#include "import_quarn/importer.h"
#include "import_quarn/step_prologue.h"
#include "ostrel/quarn/tesk_error.h"
#include "tesk/modeller.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zqk::ostrel::quarn {
namespace {

// Queues the part's entity list for release exactly once: when the step is done with it, or
// at the latest when the step is left by an exception.
class EntityListHandOver {
public:
    EntityListHandOver(std::function<void(const ENTITY_LIST&)> queue, const ENTITY_LIST& entities)
        : m_queue(std::move(queue)), m_entities(entities) {}
    ~EntityListHandOver() {
        if (m_pending) m_queue(m_entities);
    }
    EntityListHandOver(const EntityListHandOver&) = delete;
    EntityListHandOver& operator=(const EntityListHandOver&) = delete;

    void now() {
        m_pending = false;
        m_queue(m_entities);
    }

private:
    std::function<void(const ENTITY_LIST&)> m_queue;
    const ENTITY_LIST& m_entities;
    bool m_pending = true;
};

// An instance of the block whose own RGB colour the engine reports.
bool isColouredInstanceOf(const QOBOstInputPSInstance& instance, std::uint64_t blockId) {
    if (instance.GetReference().GetUniqueID() != blockId) return false;
    std::uint16_t red = 0, green = 0, blue = 0;
    return instance.GetRGBColor(red, green, blue);
}

}  // namespace

void IImporter::process(const ENTITY_LIST& entities, std::uint64_t blockId) {
    EntityListHandOver handOver([this](const ENTITY_LIST& list) { queueEntityList(list); }, entities);
    ZQK_QUARN_STEP();
    applySaveVersion();
    if (hasColouredInstance(blockId)) {
        ENTITY_LIST bodies = entities;  // walking a list moves its cursor
        removeColorAttributes(bodies);
    }
    auto geometry = std::make_shared<ExcBlockGeometry>();
    geometry->setBlockId(blockId);
    const bool saved = geometry->setGeometry(entities, true);
    handOver.now();
    if (saved) {
        Handler::sendObject(geometry);
        return;
    }
    const std::wstring text = L"Failed to save TESK ENTITY_LIST into shared memory buffer (block id: " +
                              std::to_wstring(blockId) + L")";
    LogLine(2) << text;
    // The parent must learn that this block comes without geometry, and the command says so.
    Handler::sendObject(std::make_shared<ExcMessage>(text));
    addToMessage(text);
}

void IImporter::applySaveVersion() {
    const int major = get_major_version();
    // Set before every save: a pool thread keeps what an earlier command set on it.
    const int version = teskSaveVersion < major ? teskSaveVersion : major;
    const outcome result = set_save_file_version(version, 0);
    if (result.ok()) return;
    if (!saveVersionRefusalReported.exchange(true)) {
        const std::wstring text = L"TESK save version " + std::to_wstring(teskSaveVersion) +
                                  L" is refused by the kernel; parts are saved in version " + std::to_wstring(major);
        LogLine(2) << text;
        Handler::sendObject(std::make_shared<ExcMessage>(text));
    }
    if (!set_save_file_version(major, 0).ok())
        LogLine(2) << "The kernel refuses its own save version " << major << " as well";
}

bool IImporter::hasColouredInstance(std::uint64_t blockId) const {
    bool coloured = false;
    try {
        for (std::size_t i = 0; !coloured && i < inputProductStructure.GetRootInstancesCount(); ++i)
            coloured = isColouredInstanceOf(inputProductStructure.GetRootInstance(i), blockId);
        for (std::size_t r = 0; !coloured && r < inputProductStructure.GetUniqueReferencesCount(); ++r) {
            const QOBOstInputPSReference reference = inputProductStructure.GetUniqueReference(r);
            for (std::size_t i = 0; !coloured && i < reference.GetInstancesCount(); ++i)
                coloured = isColouredInstanceOf(reference.GetInstance(i), blockId);
        }
    } catch (const QOBOstTeskError& error) {
        reportEngineError(L"Error checking reference/instance colors", error);
    } catch (...) {
        LogLine(3) << "Could not determine instance colors for refId " << blockId;
    }
    return coloured;
}

}  // namespace zqk::ostrel::quarn
