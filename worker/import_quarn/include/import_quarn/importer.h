#pragma once
// The base of the newer-API format importers: what one import needs (the engine's policy and
// input product structure, the importer's flags, the queues of results waiting for conversion
// and of kernel entity lists waiting for release, the stage finalizers and the thread pool),
// the progress callback every engine importer gets, and the converters that are members.
#include "core/spine/converter.h"
#include "core/utils/unique_name.h"
#include "import_quarn/results.h"
#include "import_quarn/entity_converter.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/misc_data.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "ostrel/quarn/ps_import_result.h"
#include "tesk/entity.h"
#include "zqk_api/exc/misc.h"
#include "zqk_api/exc/product_structure.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

class QOBOstTeskError;

namespace zqk {
class ThreadPool;
}  // namespace zqk

namespace zqk::ostrel::quarn {

class IImporter : public IImportConverter {
public:
    ~IImporter() override;

    bool isListedInInfo() const override { return true; }
    // The collected text (missing files among it) when there is one.
    std::optional<std::wstring> message() const override;

    // One import on the main thread: the options, the stages the representation asks for,
    // then the wait for every stage finalizer, also when the import fails. An engine error
    // that escapes leaves as std::runtime_error with the engine's text.
    void run(const ImportOptions& options) override;
    // Maps the command's option groups onto the policy, then the format's own options, then
    // takes the run-wide wishes of the command.
    virtual void applyOptions(const ImportOptions& options);
    // Maps the command's per-format record onto the policy.
    virtual void applyFormatOptions(const ImportOptions& options) = 0;
    // The part's entities that become its geometry; the base keeps them all.
    virtual ENTITY_LIST filterPartEntities(const ENTITY_LIST& entities);

    // The current stage's progress, fed with the engine's fractions; set only on the main
    // thread, right around a stage's engine call.
    static std::function<void(double)> progressFunction;
    // What every engine importer gets through SetProgressCallBack. Feeds progressFunction and
    // answers through abort whether the engine shall stop: true once the import is
    // interrupted, and also when anything else fails in here, since nothing may unwind
    // through the engine.
    static void engineProgressCallback(double fraction, bool& abort);

    // Logs value/maximum and the stage text, and sends them as progress.
    static void progress(int value, int maximum, const std::wstring& stage);

    // Releases the queued kernel entity lists, oldest first, each forgotten by the entity
    // converter first. Main thread only.
    void releasePendingEntities();
    // Logs the context, a line feed and the engine's error text at level 2 and sends the
    // same text to the parent. From any thread; never raises for a failed send.
    static void reportEngineError(const std::wstring& context, const QOBOstTeskError& error);

    // The product-structure converter: reports the files the engine did not find (and
    // releases the result), then builds the structure from inputProductStructure and sends it.
    void process(std::unique_ptr<QOBOstPSImportResult>& result);
    // One engine reference becoming a block, reached first through the instance.
    void process(const QOBOstInputPSReference& reference, const QOBOstInputPSInstance& instance,
                 const std::shared_ptr<ExcBlock>& block, const std::shared_ptr<ExcProductStructure>& structure);
    // One engine instance becoming a block reference; converts its reference on first sight.
    void process(const QOBOstInputPSInstance& instance, const std::shared_ptr<ExcBlockReference>& blockReference,
                 const std::shared_ptr<ExcProductStructure>& structure);

    // The saved root-assembly visualization: converted whole (everything), the engine result
    // released, then cut into chunks that max(1, workerThreadCount()) senders send at once; the
    // call answers once every chunk was handed to the send. Nothing is sent, and the result is
    // released at once, when the input holds none.
    void process(std::unique_ptr<QOBOstVisuPSImportResult>& result);
    // One part's visualization, filtered by the type, sent as the block's visualization.
    void process(std::unique_ptr<QOBOstVisuImportResult>& result, std::uint64_t blockId, EVisualizationType type);

    // A part's misc data: fills the caller's record, or releases it when the engine reports
    // no data. Property groups only with the misc-data wish.
    void process(const QOBOstMiscData& misc, std::shared_ptr<ExcMechanicalMiscData>& record);
    // One element of a part's misc data into the record the caller made for it.
    void process(const QOBOstMiscWCS& wcs, const std::shared_ptr<ExcMiscWCS>& record);
    void process(const QOBOstMiscLayer& layer, const std::shared_ptr<ExcMiscLayer>& record);
    void process(const QOBOstMiscLayerFilter& filter, const std::shared_ptr<ExcMiscLayerFilter>& record);
    void process(const QOBOstMiscMaterial& material, const std::shared_ptr<ExcMiscMaterial>& record);
    void process(const QOBOstMiscNoteParameters& notes, const std::shared_ptr<ExcMiscNoteParameters>& record);
    void process(const QOBOstMiscSymmetry& symmetry, const std::shared_ptr<ExcMiscSymmetry>& record);
    void process(const QOBOstMiscDisplaySet& set, const std::shared_ptr<ExcMiscDisplaySet>& record);

    // The root assembly's mechanical data (stage 4): its PMI and the engine's log file, sent
    // as one ExcRootMechanicalData. The engine result is released once read.
    void process(std::unique_ptr<QOBOstPSDataImportResult>& result);
    // One part's mechanical result (stage 5): its geometry, then its mechanical data (PMI,
    // misc data, manufacturing features, log file). The entity list goes to release exactly
    // once on every way out, whatever fails.
    void process(std::unique_ptr<QOBOstPartImportResult>& result, const ENTITY_LIST& entities, std::uint64_t blockId);
    // A part's geometry step: the save version, the instance-colour check, the save into a
    // shared buffer and its send. Queues the entity list for release on every way out; a
    // failed save is reported to the parent and kept for the command's message.
    void process(const ENTITY_LIST& entities, std::uint64_t blockId);

protected:
    IImporter();

    // The run's body and its visualization step (stage 2 or 3, then their wait).
    void runImpl(const ImportOptions& options);
    void importGraphics();

    // The option groups onto the policy; a missing group is logged and leaves it alone.
    void applyGeneralOptions(const ImportOptions& options);
    void applyGraphicalOptions(const ImportOptions& options);
    void applyMechanicalOptions(const ImportOptions& options);
    void applyModelerOptions(const ImportOptions& options);

    // Stages 1, 2 and 4: one engine call each; a failed call is reported and the stage still ends.
    void importProductStructure(const ImportOptions& options);
    void importRootGraphics();
    void importRootMechanicalData();
    // Stage 3 (kind 1, visualization) or 5 (kind 2, geometry) over the unique references:
    // through the engine's spooler when multiProcess is set and it starts, else in process.
    void importParts(int kind);
    void importPartsImpl(int kind, const std::shared_ptr<IResult>& finalizer);
    // False when the spooler does not start.
    bool importPartsImplMP(int kind, const std::shared_ptr<IResult>& finalizer);
    // One part's visualization (a result also when the engine fails) or geometry (a result
    // only for a part that yields entities).
    void importVisualization(const QOBOstInputPSReference& reference, bool usePolicy,
                             const std::shared_ptr<IResult>& finalizer);
    void importPart(const QOBOstInputPSReference& reference, bool usePolicy, const std::shared_ptr<IResult>& finalizer);

    // Queues the result and one work item that converts the oldest queued result. A result
    // that cannot be queued (the interruption check raised) is settled at once.
    void submitSubTask(const std::shared_ptr<IResult>& result);
    // Runs the finalizer's wait and stage end as an asynchronous task.
    void submitFinalizer(std::shared_ptr<Finalizer> finalizer);
    // One work item: converts the oldest queued result and settles it, whatever the outcome.
    // Interrupted before it starts, it still settles that result, converting nothing.
    void process();
    void dispatchResult(const std::shared_ptr<IResult>& result);
    // The join point: every submitted finalizer, then every queued work item.
    void waitForFinalizers();
    // Queues a mechanical result's entity list for release by the main thread, the first
    // time only; the geometry converter hands its list over through here too.
    void handOverEntities(MechanicalImportResult& result);
    // Queues an entity list for release by the main thread.
    void queueEntityList(const ENTITY_LIST& entities);
    // Adds a line to the text for the parent after the run; from any thread.
    void addToMessage(const std::wstring& line);

    QOBOstPolicy policy;
    QOBOstInputProductStructure inputProductStructure;
    bool previewGraphics = false;
    bool rootVisualization = false;
    bool visuPMI = false;
    bool multiProcess = false;
    int representation = 2;  // 1 visualization, 2 mechanical, 3 both
    // The text for the parent after the run (the member `message` would hide the slot).
    std::wstring messageText;
    mutable std::mutex messageTextMutex;
    std::queue<std::shared_ptr<IResult>> subtasks;
    std::mutex subtasksMutex;
    std::set<std::uint64_t> addedBlockIds;
    EntityConverter entityConverter;
    bool miscData = false;
    bool worldOrientation = false;
    std::queue<ENTITY_LIST> pendingEntityLists;
    std::mutex pendingEntityListsMutex;
    std::vector<std::shared_future<void>> finalizerFutures;
    std::shared_ptr<ThreadPool> threadPool;
    int teskSaveVersion = 31;
    NameCounters blockNameCounter;
    NameCounters referenceNameCounter;
    // A save version the kernel refuses is reported once per import, not once per part.
    std::atomic<bool> saveVersionRefusalReported{false};

private:
    // Wraps a stage's engine result, makes it a dependency of the stage's finalizer, queues it.
    template <class Result, class EngineResult>
    void queueStageResult(EngineResult engineResult, Finalizer& finalizer);
    std::shared_ptr<IResult> takeOldestSubtask();
    // What a result's end of conversion needs: its entity list to release, its promise set.
    void settle(IResult& result);
    // Whether the structure is a lone part the engine wrapped in a dummy assembly.
    bool isWrappedSinglePart() const;
    // The geometry step's parts: the save version for this thread's next save, and whether
    // any instance of the block (at the root or nested) carries its own RGB colour.
    void applySaveVersion();
    bool hasColouredInstance(std::uint64_t blockId) const;
    // Under the misc-data wish: the part reference's property groups after the part's own,
    // in a fresh record when the part's misc data held nothing.
    void addReferenceMiscData(std::uint64_t blockId, std::shared_ptr<ExcMechanicalMiscData>& record);
};

}  // namespace zqk::ostrel::quarn
