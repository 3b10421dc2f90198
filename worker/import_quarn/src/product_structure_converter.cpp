/*
 * Converts the engine's product structure into one tree description and sends it to the handler.
 * The work starts at the root instances and alternates between two overloads: an instance fills a
 * block reference and, on first meeting a reference id, has the reference converted into a block,
 * which in turn walks its own instances. Blocks collect in one flat list in the structure, while
 * block references point to them by id. The set of added ids and the name counters are shared
 * across the whole walk.
 */
#include "core/spine/handler.h"
#include "core/utils/step_escapes.h"
#include "core/utils/unique_name.h"
#include "import_quarn/importer.h"
#include "import_quarn/misc_data_converter.h"
#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "ostrel/quarn/tesk_error.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {
namespace {

// The engine's own value when it reports one; 3 otherwise.
template <class Source>
EWorldOrientation worldOrientationOf(const Source& source) {
    std::int32_t value = 0;
    if (!source.GetWorldOrientation(value)) return static_cast<EWorldOrientation>(3);
    return static_cast<EWorldOrientation>(value);
}

std::wstring wide(const QOBOstWString& text) { return text.ToWChar(); }

// Gives one line per missing file, and an empty text when there is none, which the caller uses as
// its test.
std::wstring missingFilesText(QOBOstPSImportResult& result) {
    std::wstring text;
    auto files = result.GetMissingFileIterator();
    while (files.Next()) text += L"Missing file: " + wide(files.Current()) + L"\n";
    return text;
}

// Written in place; what the engine leaves unwritten stays identity and zero.
void readTransformation(const QOBOstInputPSInstance& instance, ExcTransformation& transformation) {
    double matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double translation[3] = {0, 0, 0};
    // The answer is ignored on purpose of the presets: an instance without a position ends up with
    // the identity matrix and no shift.
    instance.GetInstancePositionMatrix(matrix, translation);
    for (int row = 0; row < 3; ++row) transformation.affine()[row].set(matrix[row][0], matrix[row][1], matrix[row][2]);
    transformation.translation().set(translation[0], translation[1], translation[2]);
}

// Written in place into the record's fresh colour; a failure leaves it fresh.
void readColor(const QOBOstInputPSInstance& instance, ExcColor& color) {
    try {
        color.setHasRGB(instance.GetRGBColor(color[0], color[1], color[2]));
        color.setHasAlpha(instance.GetAlphaColor(color[3]));
        return;
    } catch (const QOBOstTeskError& error) {
        IImporter::reportEngineError(L"Error getting color from Product Structure Instance", error);
    } catch (...) {
        LogLine(2) << "Error getting color from Product Structure Instance.";
    }
    // Reached only after a failure, since success returns above. It drops partial results: if RGB
    // was read and alpha then threw, the RGB channels and their flag are reset as well.
    color = ExcColor();
}

}  // namespace

void IImporter::process(std::unique_ptr<QOBOstPSImportResult>& result) {
    ZQK_QUARN_STEP();
    // The text has to be gathered before the reset, because the file iterator comes from the
    // result that is released on the next line.
    const std::wstring missing = missingFilesText(*result);
    result.reset();
    // Missing files do not stop the import. The text is added to the importer's message and also
    // sent as an object of its own, ahead of the structure.
    if (!missing.empty()) {
        addToMessage(missing);
        Handler::sendObject(std::make_shared<ExcMessage>(missing));
    }

    auto structure = std::make_shared<ExcProductStructure>();
    structure->setProductName(decodeStepEscapes(wide(inputProductStructure.GetProductName())));
    structure->setProductConfigurationName(wide(inputProductStructure.GetProductConfigurationName()));
    structure->setUnits(toZqkLengthUnitType(inputProductStructure.GetUnits()));
    for (std::size_t i = 0; i < inputProductStructure.GetRootInstancesCount(); ++i) {
        auto blockReference = std::make_shared<ExcBlockReference>();
        // The structure is passed down so that blocks found at any depth are added to it. The root
        // reference itself is added after everything below it has been converted.
        process(inputProductStructure.GetRootInstance(i), blockReference, structure);
        structure->addRootBlockReference(std::move(blockReference));
    }
    if (worldOrientation) structure->setWorldOrientation(worldOrientationOf(inputProductStructure));
    if (miscData) processMiscData(inputProductStructure.GetMiscData(), structure->miscData());
    // Sent last, when the blocks, root references and optional data are all in place.
    Handler::sendObject(structure);
}

void IImporter::process(const QOBOstInputPSReference& reference, const QOBOstInputPSInstance& instance,
                        const std::shared_ptr<ExcBlock>& block, const std::shared_ptr<ExcProductStructure>& structure) {
    ZQK_QUARN_STEP();
    block->setPart(reference.IsPart());
    block->setId(reference.GetUniqueID());
    // The name is built from the reference's name and that of the instance which met it first;
    // later instances of the same reference do not influence it. It must be set before the storage
    // name, which may fall back to it.
    block->setName(makeUniqueName(wide(reference.GetReferenceName()), wide(instance.GetInstanceName()),
                                  blockNameCounter, UniqueNameStyle::Parentheses));
    try {
        std::wstring storageName = decodeStepEscapes(wide(reference.GetStorageName()));
        // An empty storage name is replaced by the block's name. An engine error is reported and
        // leaves the storage name unset, and the conversion goes on; other exceptions pass
        // through.
        block->setStorageName(storageName.empty() ? block->name() : std::move(storageName));
    } catch (const QOBOstTeskError& error) {
        reportEngineError(L"Get storage name error", error);
    }
    for (std::size_t i = 0; i < reference.GetInstancesCount(); ++i) {
        auto blockReference = std::make_shared<ExcBlockReference>();
        // Recursion into the child instances. It may add further blocks to the structure before
        // this one is added by its caller.
        process(reference.GetInstance(i), blockReference, structure);
        block->addBlockReference(std::move(blockReference));
    }
    if (worldOrientation) block->setWorldOrientation(worldOrientationOf(reference));
    if (miscData) processMiscData(reference.GetMiscData(), block->miscData());
}

void IImporter::process(const QOBOstInputPSInstance& instance, const std::shared_ptr<ExcBlockReference>& blockReference,
                        const std::shared_ptr<ExcProductStructure>& structure) {
    ZQK_QUARN_STEP();
    const QOBOstInputPSReference reference = instance.GetReference();
    const std::uint64_t blockId = reference.GetUniqueID();
    // A reference is converted once, however often it is used. If A holds B twice, the first B
    // instance adds block B, the second only gets a block reference with B's id, and A is added
    // after both.
    if (!addedBlockIds.contains(blockId)) {
        auto block = std::make_shared<ExcBlock>();
        process(reference, instance, block, structure);
        structure->addBlock(block);
        addedBlockIds.insert(blockId);
    }

    // The buffer is reused for three optional texts, each copied only when its getter answers
    // true.
    QOBOstWString text;
    if (instance.GetGUID(text)) blockReference->setGuid(wide(text));
    if (instance.GetPID(text)) blockReference->setPersistentId(wide(text));
    if (instance.GetPersistentName(text)) blockReference->setPersistentName(wide(text));
    blockReference->setBlockId(blockId);
    const std::wstring instanceName = wide(instance.GetInstanceName());
    std::wstring name = decodeStepEscapes(instanceName);
    // The instance's own decoded name wins. Only when it is empty is a unique one made from the
    // reference's name, with a counter separate from the one for blocks and in the dash style.
    if (name.empty())
        name = makeUniqueName(wide(reference.GetReferenceName()), instanceName, referenceNameCounter,
                              UniqueNameStyle::Dash);
    blockReference->setName(std::move(name));
    // Position and colour are written into the members of the block reference, so neither is built
    // separately and moved in.
    readTransformation(instance, blockReference->transformation());
    readColor(instance, blockReference->color());
    // Hidden and suppressed start as false and keep that value when the engine writes nothing.
    bool hidden = false;
    instance.GetHidden(hidden);
    blockReference->setHidden(hidden);
    bool suppressed = false;
    instance.GetSuppressed(suppressed);
    blockReference->setSuppressed(suppressed);
    if (miscData) {
        // The configuration name comes from the instance's misc data, so it is set only when that
        // data is wanted.
        const QOBOstPSInstanceMiscData misc = instance.GetMiscData();
        blockReference->setConfigurationName(misc.GetConfigurationName().ToWChar());
        processMiscData(misc, blockReference->miscData());
    }
}

}  // namespace zqk::ostrel::quarn
