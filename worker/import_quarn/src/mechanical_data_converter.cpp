// The mechanical results of an import: the root assembly's, and each part's, which sends the
// part's geometry before its mechanical data.
#include "core/spine/handler.h"
#include "import_quarn/importer.h"
#include "import_quarn/mfg_feature_converter.h"
#include "import_quarn/misc_data_converter.h"
#include "import_quarn/pmi_converter.h"
#include "import_quarn/step_prologue.h"
#include "ostrel/quarn/mfg_data.h"
#include "ostrel/quarn/misc_data.h"
#include "ostrel/quarn/pmi_data.h"
#include "ostrel/quarn/tesk_error.h"
#include "zqk_api/exc/mechanical.h"

#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {

// Takes the caller's pointer by reference and leaves it null on success. PMI and log path are
// copied into the message before the reset, which frees the engine's result before sending. If the
// conversion throws, nothing is sent and the caller still owns the result.
void IImporter::process(std::unique_ptr<QOBOstPSDataImportResult>& result) {
    ZQK_QUARN_STEP();
    auto mechanical = std::make_shared<ExcRootMechanicalData>();
    auto pmi = std::make_shared<ExcPMIData>();
    PMIConverter(entityConverter).process(result->GetPMIData(), pmi);
    mechanical->setPMIData(pmi);
    mechanical->setLogFile(result->GetLogFilePath().ToWChar());
    result.reset();
    Handler::sendObject(mechanical);
}

void IImporter::process(std::unique_ptr<QOBOstPartImportResult>& result, const ENTITY_LIST& entities,
                        std::uint64_t blockId) {
    // Created outside the try block because it is sent after it, once the geometry has gone out.
    auto mechanical = std::make_shared<ExcBlockMechanicalData>();
    try {
        ZQK_QUARN_STEP();
        mechanical->setBlockId(blockId);
        auto pmi = std::make_shared<ExcPMIData>();
        PMIConverter(entityConverter).process(result->GetPMIData(), pmi);
        mechanical->setPMIData(pmi);
        auto misc = std::make_shared<ExcMechanicalMiscData>();
        process(result->GetMiscData(), misc);
        // Data of the block's reference is added to the same record that already holds the part's
        // own, so both travel in one message.
        if (miscData) addReferenceMiscData(blockId, misc);
        mechanical->setMiscData(misc);
        auto features = std::make_shared<ExcMfgData>();
        MfgFeatureConverter(entityConverter).process(result->GetManufacturingData(), features);
        mechanical->setManufacturingData(features);
        mechanical->setLogFile(result->GetLogFilePath().ToWChar());
        // Everything needed has been read by now, so the engine's result is freed before the
        // geometry is processed.
        result.reset();
    } catch (...) {
        // Nothing of the block is sent, but its entities still go to release.
        queueEntityList(entities);
        throw;
    }
    // Stands outside the try block, so a failure here does not reach the queueEntityList call
    // above.
    process(entities, blockId);
    Handler::sendObject(mechanical);
}

void IImporter::addReferenceMiscData(std::uint64_t blockId, std::shared_ptr<ExcMechanicalMiscData>& record) {
    // Block ids double as reference ids and have to fit in 32 bits: the cast keeps the low half,
    // so 4294967298 would look up reference 2.
    const QOBOstInputPSReference reference = inputProductStructure.GetReferenceFromId(
        static_cast<std::uint32_t>(blockId));
    try {
        const QOBOstPSReferenceMiscData groups = reference.GetMiscData();
        // A reference without data leaves the record as it was, even if it is null.
        if (!groups.HasData()) return;
        if (!record) record = std::make_shared<ExcMechanicalMiscData>();
        processMiscData(groups, record->miscData());
    } catch (const QOBOstTeskError& error) {
        // An engine error is reported and not passed on, so the part's mechanical data is still
        // completed and sent. Other exception types go up to the caller.
        reportEngineError(L"Misc data conversion failed", error);
    }
}

}  // namespace zqk::ostrel::quarn
