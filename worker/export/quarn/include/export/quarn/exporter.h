#pragma once
// The base of the exporters that write files through the engine's newer API (interface 0):
// it puts the command's options into the engine policy, takes the parent's exchange objects
// until a stage ends, rebuilds structure, part geometry, part misc data and visualization as
// engine output objects in one pool task per object, and has the engine's part or product-structure
// exporter write the target file.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/spine/converter.h"
#include "core/spine/thread_pool.h"
#include "ostrel/quarn/output_product_structure.h"
#include "ostrel/quarn/output_ps_instance.h"
#include "ostrel/quarn/output_ps_reference.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/tesk_output_part.h"
#include "tesk/entity.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"
#include "zqk_api/exchange_object.h"

namespace zqk::ostrel::quarn {

class IExporter : public IExportConverter {
public:
    // Deletes the kernel entities handed to the output parts.
    ~IExporter() override;
    IExporter(const IExporter&) = delete;
    IExporter& operator=(const IExporter&) = delete;

    // This family never has a text for the parent.
    std::optional<std::wstring> message() const override { return std::nullopt; }
    void run(const ExportOptions& options) override;
    // The option groups and the conversion flags, then the format's own options.
    virtual void applyOptions(const ExportOptions& options);
    virtual void applyFormatOptions(const ExportOptions& options) = 0;
    // Whether part geometry and instance translations are scaled to millimetres.
    virtual bool needsMillimetreScaling() const { return isPart; }

    // What the options and the run gave the engine, for tests and benchmarks.
    const QOBOstPolicy& enginePolicy() const { return policy; }
    const QOBOstOutputProductStructure& engineStructure() const { return outputStructure; }

    // The receive loop and the tasks without the engine's write, for benchmarks: returns
    // once every task has run.
    void receiveAndBuild(const ExportOptions& options);

protected:
    IExporter();

    // Read by the TESK and Velkor V5 exporters' scaling rules.
    bool isPart = false;
    QOBOstPolicy policy;

private:
    // The output part of a part block, with the lock every change of it takes.
    struct PartSlot {
        std::shared_ptr<QOBOstTeskOutputPart> part = std::make_shared<QOBOstTeskOutputPart>();
        std::mutex mutex;
    };

    // "Application interrupted" and mp::InterruptedException once the parent has set the
    // stop flag; mp::SharedMemoryException without a running application.
    static void checkStop();

    void receiveObjects(const ExportOptions& options);
    void receiveLoop();
    void awaitTasks();
    void linkPartsToReferences();
    void processObject(const std::shared_ptr<IExchangeObject>& object);
    void dispatchObject(const std::shared_ptr<IExchangeObject>& object);
    void exportToFile(const ExportOptions& options);

    // Option groups (option_appliers.cpp).
    void applyGeneralOptions(const ExportOptions& options);
    void applyGraphicalOptions(const ExportOptions& options);
    void applyMechanicalOptions(const ExportOptions& options);
    void applyModelerOptions(const ExportOptions& options);

    // The structure task (product_structure_export.cpp).
    void exportProductStructure(const std::shared_ptr<ExcProductStructure>& received);
    void exportBlock(const std::shared_ptr<ExcBlock>& block);
    void exportBlockInstances(const std::shared_ptr<ExcBlock>& block);
    void exportRootInstance(const std::shared_ptr<ExcBlockReference>& reference);
    void fillInstance(QOBOstOutputPSInstance& instance, const ExcBlockReference& reference);

    // The object tasks (geometry_export.cpp, mechanical_data_export.cpp,
    // visualization_export.cpp).
    void exportRootVisualization(const std::shared_ptr<ExcRootAssemblyVisualization>& visualization);
    void exportBlockVisualization(const std::shared_ptr<ExcBlockVisualization>& visualization);
    void exportBlockGeometry(const std::shared_ptr<ExcBlockGeometry>& geometry);
    void exportBlockMechanicalData(const std::shared_ptr<ExcBlockMechanicalData>& data);
    void scaleToMillimetres(const ENTITY_LIST& entities) const;
    // Waits for the structure task; its failure is read on the main thread.
    void awaitStructure() const;
    // The output part of a part block, or null.
    PartSlot* findPart(std::uint64_t blockId) const;
    // From the received structure's units to millimetres.
    double millimetreScale() const;

    QOBOstOutputProductStructure outputStructure;
    std::shared_ptr<ThreadPool> threadPool;
    std::unordered_map<std::uint64_t, std::shared_ptr<QOBOstOutputPSReference>> references;
    std::unordered_map<std::uint64_t, std::shared_ptr<PartSlot>> parts;
    // Serialise the visualizations set on an assembly block's reference, and on the root:
    // a stream may carry two of one. A part block's go under its part's mutex.
    std::unordered_map<std::uint64_t, std::unique_ptr<std::mutex>> referenceVisualizationMutexes;
    std::mutex rootVisualizationMutex;
    // The block each kept reference was made for, and the full id behind each engine id.
    std::unordered_map<std::uint64_t, const ExcBlock*> referencedBlocks;
    std::unordered_map<std::uint32_t, std::uint64_t> engineIds;
    std::shared_ptr<ExcProductStructure> structure;
    std::shared_future<void> structureTask;
    std::vector<std::future<void>> objectTasks;
    std::vector<std::shared_ptr<IExchangeObject>> pendingObjects;
    std::vector<ENTITY_LIST> keptEntityLists;
    std::mutex keptEntityListsMutex;
    std::map<std::uint64_t, int> instanceCounters;
};

}  // namespace zqk::ostrel::quarn
