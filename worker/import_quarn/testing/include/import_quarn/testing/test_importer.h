#pragma once
// An importer of no format that opens the base's protected parts to the tests, and runs
// stage 1's engine call the way the import does, so that the converter reads what the engine
// really read.
#include "import_quarn/importer.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/product_structure_importer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace zqk::ostrel::quarn::testing {

class TestImporter : public IImporter {
public:
    std::wstring name() const override { return L"Test importer"; }
    FormatList formats() const override { return {}; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<TestImporter>(); }
    void run(const ImportOptions&) override {}
    void applyOptions(const ImportOptions&) override {}
    void applyFormatOptions(const ImportOptions&) override {}

    // Reads the file's structure into inputProductStructure; the result holds its missing files.
    std::unique_ptr<QOBOstPSImportResult> importStructure(const std::filesystem::path& file) {
        m_document = std::make_unique<QOBOstDocument>(QOBOstWString(file.wstring()));
        QOBOstProductStructureImporter importer;
        importer.SetProgressCallBack(&IImporter::engineProgressCallback);
        return std::make_unique<QOBOstPSImportResult>(
            importer.ImportWithPolicy(policy, *m_document, inputProductStructure));
    }
    // Stage 1 and its conversion, on this thread.
    void convertStructure(const std::filesystem::path& file) {
        auto result = importStructure(file);
        process(result);
    }

    void queueEntities(ENTITY_LIST entities) {
        std::lock_guard lock(pendingEntityListsMutex);
        pendingEntityLists.push(std::move(entities));
    }
    std::size_t queuedEntityLists() {
        std::lock_guard lock(pendingEntityListsMutex);
        return pendingEntityLists.size();
    }

    const QOBOstInputProductStructure& structure() const { return inputProductStructure; }
    EntityConverter& entities() { return entityConverter; }
    const std::wstring& collectedMessage() const { return messageText; }
    void setWorldOrientation(bool on) { worldOrientation = on; }
    // Forgets what one conversion counted, as a fresh importer would start.
    void forgetConversion() {
        addedBlockIds.clear();
        blockNameCounter.clear();
        referenceNameCounter.clear();
    }

private:
    std::unique_ptr<QOBOstDocument> m_document;
};

}  // namespace zqk::ostrel::quarn::testing
