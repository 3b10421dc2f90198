// The part tasks of the E-BOM import: each loads its part's kernel file (only from inside the
// import's temporary folder), strips the part's colours when an instance colours it, and sends
// the geometry and the materials.
#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "core/utils/color_attributes.h"
#include "import_connect/importer.h"
#include "import_connect/material_importer.h"
#include "import_connect/part_file_path.h"
#include "interruption_point.h"
#include "ostrel/connect/converter.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/file_utilities.h"
#include "ostrel/connect/tesk_document.h"
#include "tesk/entity.h"
#include "tesk/kernel_file.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <exception>
#include <string>

namespace zqk::ostrel::connect {
namespace {

bool coloursTheBlock(const ExcBlockReferenceList& references, std::uint64_t blockId) {
    for (const auto& reference : references) {
        if (reference && reference->blockId() == blockId && reference->color().hasRGB()) return true;
    }
    return false;
}

// Some reference to the block brings its own colour: the root references first, then those
// of every block.
bool anInstanceColours(const ExcProductStructure& structure, std::uint64_t blockId) {
    if (coloursTheBlock(structure.rootBlockReferences(), blockId)) return true;
    for (const auto& block : structure.blocks()) {
        if (block && coloursTheBlock(block->blockReferences(), blockId)) return true;
    }
    return false;
}

// One message to the parent for a part that could not be imported; the import goes on.
void reportFailedPart(std::uint64_t blockId, const std::string& filePath, const std::string& reason) {
    const std::wstring text = L"The part of block " + std::to_wstring(blockId) + L" was not imported from \"" +
                              mp::utf8ToWide(filePath) + L"\": " + mp::utf8ToWide(reason);
    LogLine(2) << mp::wideToAnsi(text);
    Handler::sendObject(std::make_shared<ExcMessage>(text));
}

}  // namespace

void IImporter::importPartFile(std::int32_t saveVersion, const std::shared_ptr<const ExcProductStructure>& partsOf,
                               const std::string& filePath, std::uint64_t blockId,
                               const std::filesystem::path& folder) {
    // A task that starts after a stop request does no more work; the driver then ends the
    // import as interrupted.
    interruptionPoint();
    auto entities = std::make_unique<ENTITY_LIST>();
    try {
        // A path that is refused raises here, before anything is opened or converted.
        const std::filesystem::path file = confinedPartFile(filePath, folder);
        if (!loadPartFile(*entities, file.wstring())) {
            LogLine(2) << "Failed to get entities for block with id " << blockId << " from KVB file: " << filePath;
            reportFailedPart(blockId, filePath, "the file gave no entities");
            keepPartEntities(std::move(entities));
            return;
        }
        if (partsOf && anInstanceColours(*partsOf, blockId)) removeColorAttributes(*entities);
        Handler::sendObject(makeBlockGeometry(*entities, blockId, saveVersion));
        MaterialImporter().import(entities.get(), blockId);
    } catch (const mp::InterruptedException&) {
        keepPartEntities(std::move(entities));
        throw;
    } catch (const std::exception& error) {
        reportFailedPart(blockId, filePath, error.what());
    }
    keepPartEntities(std::move(entities));
}

bool IImporter::loadPartFile(ENTITY_LIST& entities, const std::wstring& path) {
    if (restoreKernelFile(entities, path)) return true;
    // Not a kernel file the kernel reads: the engine may know the file.
    QOBITeskDocument target;
    QOBIConverter converter;
    QOBIDocument source(path.c_str());
    checkResult(converter.Convert(source, target), "Failed to read KVB file: ", true);
    ENTITY_LIST* converted = nullptr;
    target.GetEntities(converted);
    if (converted == nullptr) {
        LogLine(2) << "QOBIConverter failed to extract entities from KVB file: " << mp::wideToAnsi(path);
        return false;
    }
    for (ENTITY* entity : *converted) entities.add(entity);
    delete converted;
    return true;
}

bool IImporter::restoreKernelFile(ENTITY_LIST& entities, const std::wstring& path) {
    std::FILE* file = OpenFile(path.c_str(), true);
    if (file == nullptr) {
        LogLine(2) << "Failed to open KVB file: " << mp::wideToAnsi(path);
        return false;
    }
    const outcome restored = api_restore_entity_list(file, 0, entities);
    CloseFile(file);
    if (!restored.ok()) {
        LogLine(2) << "Failed to read KVB file: " << mp::wideToAnsi(path) << " Reason for failure: "
                   << (restored.get_error_info() != nullptr ? restored.get_error_info()->error_message() : "");
        return false;
    }
    return true;
}

void IImporter::keepPartEntities(std::unique_ptr<ENTITY_LIST> entities) {
    if (!entities || entities->count() == 0) return;
    const std::lock_guard lock(partFileEntitiesMutex);
    partFileEntities.push_back(std::move(entities));
}

}  // namespace zqk::ostrel::connect
