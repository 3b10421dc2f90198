#pragma once
// The results an import stage hands to the pool: each wraps one engine result, waits in the
// importer's subtask queue for a work item and is settled (its promise set) once its
// conversion is over. A stage's finalizer is itself a result that depends on the others.
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "ostrel/quarn/ps_import_result.h"
#include "ostrel/quarn/visu_import_result.h"
#include "ostrel/quarn/visu_ps_import_result.h"
#include "tesk/entity.h"
#include "zqk_api/exc/exc_enums.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace zqk::ostrel::quarn {

class IResult {
public:
    virtual ~IResult() = default;
    virtual int dataId() const { return 0; }
    virtual void addDependency(const std::shared_ptr<IResult>&) {}

    // Set once the result's conversion is over, whatever its outcome.
    std::promise<void> promise;
};

// Sends the end of its stage once every result it depends on is settled.
class Finalizer : public IResult {
public:
    explicit Finalizer(int stageNumber) : stage(stageNumber) {}
    int dataId() const override { return 1; }
    // Takes the result's future, so it must come before the result is queued.
    void addDependency(const std::shared_ptr<IResult>& result) override;
    // Waits for the dependencies in short steps with the interruption check between them,
    // then sends the stage end; an interruption ends it without one.
    void finalize();

    std::vector<std::shared_ptr<IResult>> dependencies;
    std::vector<std::shared_future<void>> dependencyFutures;
    int stage;
};

class PSImportResult : public IResult {
public:
    explicit PSImportResult(QOBOstPSImportResult engineResult)
        : result(std::make_unique<QOBOstPSImportResult>(std::move(engineResult))) {}
    int dataId() const override { return 2; }
    std::unique_ptr<QOBOstPSImportResult> result;
};

class PSVisuImportResult : public IResult {
public:
    explicit PSVisuImportResult(QOBOstVisuPSImportResult engineResult)
        : result(std::make_unique<QOBOstVisuPSImportResult>(std::move(engineResult))) {}
    int dataId() const override { return 3; }
    std::unique_ptr<QOBOstVisuPSImportResult> result;
};

class PSMechImportResult : public IResult {
public:
    explicit PSMechImportResult(QOBOstPSDataImportResult engineResult)
        : result(std::make_unique<QOBOstPSDataImportResult>(std::move(engineResult))) {}
    int dataId() const override { return 4; }
    std::unique_ptr<QOBOstPSDataImportResult> result;
};

class VisuImportResult : public IResult {
public:
    VisuImportResult(QOBOstVisuImportResult engineResult, std::uint64_t block, EVisualizationType type)
        : result(std::make_unique<QOBOstVisuImportResult>(std::move(engineResult))),
          blockId(block),
          visualizationType(type) {}
    int dataId() const override { return 5; }
    std::unique_ptr<QOBOstVisuImportResult> result;
    std::uint64_t blockId;
    EVisualizationType visualizationType;
};

class MechanicalImportResult : public IResult {
public:
    MechanicalImportResult(QOBOstPartImportResult engineResult, ENTITY_LIST partEntities, std::uint64_t block)
        : result(std::make_unique<QOBOstPartImportResult>(std::move(engineResult))),
          entities(std::move(partEntities)),
          blockId(block) {}
    int dataId() const override { return 6; }
    // True for the first caller only: the entity list goes to release exactly once, whoever
    // (the converter, or the settling of a result nobody converts) gets there first.
    bool claimEntitiesForRelease() { return !m_entitiesClaimed.exchange(true); }

    std::unique_ptr<QOBOstPartImportResult> result;
    ENTITY_LIST entities;
    // Entities of the part that the importer's filter left out: never converted, but the
    // result's references may resolve to them, so they go to release with `entities`.
    ENTITY_LIST dropped;
    std::uint64_t blockId;

private:
    std::atomic<bool> m_entitiesClaimed{false};
};

}  // namespace zqk::ostrel::quarn
