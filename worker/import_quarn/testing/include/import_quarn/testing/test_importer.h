#pragma once
// An importer of no format that opens the base's protected parts to the tests, and runs
// stage 1's engine call the way the import does, so that the converter reads what the engine
// really read. Its run is the base's; its format options are what the test chose.
#include "core/spine/thread_pool.h"
#include "import_quarn/importer.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/product_structure_importer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zqk::ostrel::quarn::testing {

// What a format importer's options would set.
struct FormatChoice {
    int representation = 2;
    bool previewGraphics = false;
    bool rootVisualization = false;
    bool visuPMI = false;
    bool multiProcess = false;
    // Runs where a format importer would set its engine options (a test's engine error, say).
    std::function<void()> duringFormatOptions;
};

class TestImporter : public IImporter {
public:
    TestImporter() = default;
    explicit TestImporter(const FormatChoice& choice) : m_choice(choice) {}

    std::wstring name() const override { return L"Test importer"; }
    FormatList formats() const override { return {}; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<TestImporter>(m_choice); }
    void applyFormatOptions(const ImportOptions&) override {
        ++m_formatOptionsApplied;
        representation = m_choice.representation;
        previewGraphics = m_choice.previewGraphics;
        rootVisualization = m_choice.rootVisualization;
        visuPMI = m_choice.visuPMI;
        multiProcess = m_choice.multiProcess;
        if (m_choice.duringFormatOptions) m_choice.duringFormatOptions();
    }
    int formatOptionsApplied() const { return m_formatOptionsApplied; }

    using IImporter::handOverEntities;
    using IImporter::importParts;
    using IImporter::importPartsImplMP;
    using IImporter::process;
    using IImporter::submitFinalizer;
    using IImporter::submitSubTask;
    using IImporter::waitForFinalizers;
    // Queues a result without its work item, as a work item finds the queue.
    void queueForConversion(std::shared_ptr<IResult> result) {
        std::lock_guard lock(subtasksMutex);
        subtasks.push(std::move(result));
    }
    // Makes the pool the run would make (kernel threads when the engine module runs them).
    void makePool() { threadPool = std::make_shared<ThreadPool>(); }
    const QOBOstPolicy& enginePolicy() const { return policy; }
    bool wantsMultiProcess() const { return multiProcess; }
    bool wantsMiscData() const { return miscData; }
    bool wantsWorldOrientation() const { return worldOrientation; }
    int saveVersion() const { return teskSaveVersion; }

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
    const std::wstring& collectedMessage() const { return messageText; }
    void setWorldOrientation(bool on) { worldOrientation = on; }
    // Forgets what one conversion counted, as a fresh importer would start.
    void forgetConversion() {
        addedBlockIds.clear();
        blockNameCounter.clear();
        referenceNameCounter.clear();
    }

private:
    FormatChoice m_choice;
    int m_formatOptionsApplied = 0;
    std::unique_ptr<QOBOstDocument> m_document;
};

}  // namespace zqk::ostrel::quarn::testing
