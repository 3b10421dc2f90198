/*
 * Turns one list of modeller entities into the objects sent through the Handler: a product
 * structure with a single block, that block's geometry, its materials and its PMI. One block id,
 * drawn once per import, ties the four together, so the same number has to reach each step. The
 * structure gets its units and names from the document header where those can be read. Geometry is
 * written in a save version chosen anew for each block, and warnings go both to the log and to the
 * receiver.
 */
#include "core/frame/encoding.h"
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "core/utils/step_escapes.h"
#include "import_connect/importer.h"
#include "import_connect/material_importer.h"
#include "import_connect/pmi_import.h"
#include "model/enums/legacy_unit_translations.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/tesk_document.h"
#include "tesk/entity.h"
#include "tesk/modeller.h"
#include "utf8.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <stdexcept>

namespace zqk::ostrel::connect {
namespace {

// The file-name part of a header path, extension kept: after the last "\" or "/".
std::string fileNamePart(const std::string& path) {
    // The last separator of either kind wins: "C:/parts\pump.prt" gives "pump.prt", and a path
    // that ends in a separator gives empty text.
    const auto separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Text that is not UTF-8 is kept byte for byte rather than lost.
std::wstring decodeUtf8(const std::string& text) {
    std::wstring wide;
    // Tested first because the checked utf8 conversion throws on malformed input.
    if (utf8::is_valid(text.begin(), text.end())) {
        utf8::utf8to32(text.begin(), text.end(), std::back_inserter(wide));
    } else {
        // The loop variable is unsigned so that bytes from 0x80 up stay positive: 0xE9 becomes
        // 233, not a negative number widened to a wrong character.
        for (const unsigned char byte : text) wide.push_back(static_cast<wchar_t>(byte));
    }
    return wide;
}

}  // namespace

// A null list throws before an id is drawn or an object is sent. The structure goes out first,
// since it declares the block that the geometry, material and PMI steps refer to by id.
void IImporter::importEntities(ENTITY_LIST* entities) {
    if (entities == nullptr) throw std::runtime_error("Internal import error: null (BRep)");
    structure = std::make_shared<ExcProductStructure>();
    const std::uint64_t blockId = ++blockIdCounter;
    makeDummyProductStructure(structure, blockId);
    Handler::sendObject(structure);
    sendStageFinished(1);
    Handler::sendObject(makeBlockGeometry(*entities, blockId));
    MaterialImporter().import(entities, blockId);
    std::uint64_t pmiState = 1;
    importPmi(pmiState, entities, blockId);
}

void IImporter::makeDummyProductStructure(const std::shared_ptr<ExcProductStructure>& target, std::uint64_t blockId) {
    // Has to run first: the block below takes its name from the header's product name, which is
    // then overwritten by the fixed dummy name.
    readDocumentHeader(*target);
    auto block = std::make_shared<ExcBlock>();
    block->setId(blockId);
    // With the header file name "C:\a\pump.prt" the block is called "pump.prt"; without one it
    // gets the stem of the input path, "pump".
    block->setName(target->productName().empty() ? inputStem : target->productName());
    block->setPart(true);
    target->setProductName(L"QOBXOstPSProductDummyReference");
    target->addBlock(block);
    auto reference = std::make_shared<ExcBlockReference>();
    reference->setBlockId(blockId);
    reference->setName(L"QOBXOstPSProductDummyInstance");
    target->addRootBlockReference(reference);
}

// Units and names come from two separate sources, each optional. A missing source, a failed call,
// a value of another type or empty text leaves the target's field as it was.
void IImporter::readDocumentHeader(ExcProductStructure& target) {
    if (document) {
        QOBIUnit unit;
        if (document->GetUnit(unit).IsSuccess()) target.setUnits(fromQOBIUnitValue(unit.GetValue()));
    }
    if (!headerSource) return;
    QOBIDocumentHeaderInfo header;
    if (!headerSource->GetHeaderInfo(header).IsSuccess()) return;
    QOBIValue fileName;
    if (header.GetFileName(fileName).IsSuccess() && fileName.GetType() == QOBIValue::kTypeString &&
        !fileName.GetString().empty()) {
        target.setProductName(decodeStepEscapes(decodeUtf8(fileNamePart(fileName.GetString()))));
    }
    QOBIValue configuration;
    if (header.GetActiveConfiguration(configuration).IsSuccess() && configuration.GetType() == QOBIValue::kTypeString &&
        !configuration.GetString().empty()) {
        target.setProductConfigurationName(decodeStepEscapes(mp::utf8ToWide(configuration.GetString())));
    }
}

std::shared_ptr<ExcBlockGeometry> IImporter::makeBlockGeometry(const ENTITY_LIST& entities, std::uint64_t blockId) {
    return makeBlockGeometry(entities, blockId, teskSaveVersion);
}

std::shared_ptr<ExcBlockGeometry> IImporter::makeBlockGeometry(const ENTITY_LIST& entities, std::uint64_t blockId,
                                                               std::int32_t saveVersion) {
    // Set on every call: the thread keeps the version, and a later command must not inherit
    // an earlier command's choice.
    const int major = get_major_version();
    // The smaller of the two numbers: a request for 33 with a modeller of major version 30 gives
    // 30, a request for 27 stays 27.
    int version = saveVersion < major ? saveVersion : major;
    // A refused version does not end the import: the user is told, and the modeller's own major
    // version is set instead.
    if (!set_save_file_version(version, 0).ok()) {
        const std::wstring text = L"The TESK save version " + std::to_wstring(version) +
                                  L" is not supported; geometry is saved in version " + std::to_wstring(major);
        LogLine(2) << mp::wideToAnsi(text);
        Handler::sendObject(std::make_shared<ExcMessage>(text));
        set_save_file_version(major, 0);
    }
    auto geometry = std::make_shared<ExcBlockGeometry>();
    geometry->setBlockId(blockId);
    geometry->setGeometry(entities, true);
    return geometry;
}

// Reports a failure without throwing, so the caller can go on; the error's own text follows on a
// second line.
void IImporter::sendWarning(const std::wstring& text, const std::exception& error) {
    const std::wstring message = text + L"\n" + mp::utf8ToWide(error.what());
    LogLine(2) << mp::wideToAnsi(message);
    Handler::sendObject(std::make_shared<ExcMessage>(message));
}

}  // namespace zqk::ostrel::connect
