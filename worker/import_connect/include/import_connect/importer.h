#pragma once
// The base of the older-API format importers: one engine conversion of the input into kernel
// data, then one of the import modes (0 entities, 1 kernel assembly models, 2 E-BOM with its
// parts loaded in pool tasks, 3 visualization only), each object sent the moment it is made,
// and the stages 2 to 5 at the end.
#include "core/spine/converter.h"
#include "import_quarn/entity_converter.h"
#include "ostrel/connect/options.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/format_options.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ENTITY_LIST;
class QOBIConverter;
class QOBIDocument;
class QOBITeskDocument;
class QOBOstVisuData;
class asm_model;
class asm_model_list;

namespace zqk {
class ExcBlockGeometry;
class ThreadPool;
}  // namespace zqk

namespace zqk::ostrel::connect {

class IImporter : public IImportConverter {
public:
    // The modes applyFormatOptions chooses; any other value runs as kEntities.
    static constexpr std::int32_t kEntities = 0;
    static constexpr std::int32_t kAssemblyModels = 1;
    static constexpr std::int32_t kEbom = 2;
    static constexpr std::int32_t kVisualizationOnly = 3;

    ~IImporter() override;

    bool isListedInInfo() const override { return true; }
    std::optional<std::wstring> message() const override;

    // One import on the main thread; pool work is waited for on every way out, and an engine
    // system error leaves as std::runtime_error with the engine's message.
    void run(const ImportOptions& options) override;
    // Takes the TESK save version, then the format's own options.
    virtual void applyOptions(const ImportOptions& options);
    // Adds the engine text options and chooses the import mode.
    virtual void applyFormatOptions(const ImportOptions& options) = 0;

    // Fed with every engine fraction; replaced by each main conversion.
    static std::function<void(double)> progressFunction;
    // Handed to every main conversion: feeds progressFunction, answers abort once interrupted.
    static void engineProgressCallback(double fraction, bool& abort);
    static void progress(int value, int maximum, const std::wstring& stage);
    static void sendStageFinished(std::int32_t stage);

protected:
    IImporter();

    QOBIOptions textOptions;
    std::int32_t importMode = kEntities;

private:
    friend class ImporterTestAccess;

    void runImpl(const ImportOptions& options);
    void setConverterOptions(QOBIConverter& converter);
    // False only when the conversion failed and raise is clear.
    bool convertToTeskDocument(const ImportOptions& options, bool raise);
    void waitForWorkers();

    // Modes 0 and 1.
    void importEntities(ENTITY_LIST* entities);
    void importAssemblyModels(const ImportOptions& options);
    // The warning, a new conversion and mode 0 on it.
    void fallBackToEntities(const ImportOptions& options, const std::exception& reason);
    void makeDummyProductStructure(const std::shared_ptr<ExcProductStructure>& structure, std::uint64_t blockId);
    void readDocumentHeader(ExcProductStructure& structure);
    std::shared_ptr<ExcBlockGeometry> makeBlockGeometry(const ENTITY_LIST& entities, std::uint64_t blockId);
    // Saved in the given TESK version (the kernel's major when that is lower), set on the
    // calling thread for every geometry: the pool threads keep what an earlier task set.
    static std::shared_ptr<ExcBlockGeometry> makeBlockGeometry(const ENTITY_LIST& entities, std::uint64_t blockId,
                                                               std::int32_t saveVersion);
    static void sendWarning(const std::wstring& text, const std::exception& error);

    // The mode-1 walk; answers whether any block was made.
    bool buildAssemblyStructure(asm_model_list* models);
    void collectModels(asm_model* root, std::vector<std::shared_ptr<ExcBlockGeometry>>& geometries);
    void expandModelRefs(asm_model* model, std::vector<std::pair<asm_model*, bool>>& stack);
    bool addRootBlockReferences(asm_model* root, ExcProductStructure& structure);
    void makeModelBlocks(const std::vector<asm_model*>& numbered,
                         std::vector<std::shared_ptr<ExcBlockGeometry>>& geometries);
    // References of the model to the numbered models: to the root references (no block) or
    // to the block.
    void makeBlockReferences(asm_model* model, ExcProductStructure& structure, ExcBlock* block);

    // Mode 2: the engine writes the E-BOM and the part files into a fresh owner-only folder;
    // the structure comes from the XML, each part is loaded and sent by a pool task.
    void importEbom(const ImportOptions& options);
    void process(const std::string& ebomPath);
    // One part task, on a pool thread (or inline): only paths inside `folder` are opened, and
    // a part that cannot be imported is one message to the parent.
    void importPartFile(std::int32_t saveVersion, const std::shared_ptr<const ExcProductStructure>& partsOf,
                        const std::string& filePath, std::uint64_t blockId, const std::filesystem::path& folder);
    // The kernel file restored, else the engine's conversion of it; false when neither gave
    // entities. Raises when the engine's conversion fails.
    static bool loadPartFile(ENTITY_LIST& entities, const std::wstring& path);
    static bool restoreKernelFile(ENTITY_LIST& entities, const std::wstring& path);
    // Keeps a task's entities until the importer goes: only the main thread deletes entities.
    void keepPartEntities(std::unique_ptr<ENTITY_LIST> entities);

    // The document visualization (modes 0, 1 and 3).
    void importVisualizationOnly(const QOBOstVisuData& data);
    void importDocumentVisualization(const ImportOptions& options);
    void sendDocumentVisualization(const QOBOstVisuData& data);

    std::wstring inputStem;
    std::unique_ptr<QOBITeskDocument> document;
    // The source of the last main conversion: the converted document holds no header, so
    // the header is read from the file.
    std::unique_ptr<QOBIDocument> headerSource;
    std::map<asm_model*, std::uint64_t> modelIds;
    std::uint64_t blockIdCounter = 0;
    std::shared_ptr<ExcProductStructure> structure;
    EntityConverter entityConverter;
    std::wstring messageText;
    std::shared_ptr<ThreadPool> threadPool;
    std::deque<std::shared_future<void>> futures;
    std::mutex futuresMutex;
    asm_model_list* m_pAsmListToRemove = nullptr;
    std::unique_ptr<ENTITY_LIST> partEntities;
    std::string temporaryDirectory;
    std::vector<std::unique_ptr<ENTITY_LIST>> partFileEntities;
    std::mutex partFileEntitiesMutex;
    std::int32_t teskSaveVersion = ImportOptions::kDefaultTeskSaveVersion;
};

}  // namespace zqk::ostrel::connect
