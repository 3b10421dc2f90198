// A part's mechanical data after its geometry: the misc record with the reference's groups,
// the entity list released exactly once whatever fails, and the root assembly's record.
#include "core/frame/exceptions.h"
#include "mechanical_parts.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "tesk/test_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zqk::ostrel::quarn {
namespace {

using ::ostrel::model::Model;

// ---- misc data and the reference's groups ----------------------------------------------

struct MiscCase {
    const char* name;
    bool wish;
    bool partMisc;  // the part's own misc data holds something
    bool referenceGroups;
    bool record;  // a misc record arrives
};

const MiscCase kMisc[] = {
    {"wishOffPartMisc", false, true, true, true},        {"wishOffNothing", false, false, true, false},
    {"wishOnPartMiscAndGroups", true, true, true, true}, {"wishOnOnlyReferenceGroups", true, false, true, true},
    {"wishOnNothingAtAll", true, false, false, false},
};

::ostrel::model::Reference* findReference(Model& model, std::uint32_t id) {
    for (auto& reference : model.structure.references)
        if (reference.id == id) return &reference;
    ADD_FAILURE() << "no reference " << id;
    return &model.structure.references.front();
}

class MechanicalMisc : public ::testing::TestWithParam<MiscCase> {};

TEST_P(MechanicalMisc, TheRecordTakesTheReferenceGroupsOnlyUnderTheWish) {
    const MiscCase& row = GetParam();
    MechanicalParts parts;
    parts.generator.misc = 2;
    parts.generator.properties = 2;
    std::size_t partGroups = 0;
    std::size_t referenceGroups = 0;
    ImportOptions options;
    options.setMiscData(row.wish);
    parts.read(
        1,
        [&](Model& model) {
            auto& part = model.parts[0];
            auto& reference = *findReference(model, part.reference);
            if (!row.partMisc) part.misc.reset();
            if (!row.referenceGroups) reference.misc.reset();
            if (part.misc) partGroups = part.misc->userProperties.size() + part.misc->bimProperties.size();
            if (reference.misc) {
                // Names of their own, so that no group of the part's takes a reference group's place.
                for (auto& group : reference.misc->userProperties) group.name = "reference " + group.name;
                for (auto& group : reference.misc->bimProperties) group.name = "reference " + group.name;
                referenceGroups = reference.misc->userProperties.size() + reference.misc->bimProperties.size();
            }
        },
        options);
    ASSERT_EQ(partGroups > 0, row.partMisc);
    ASSERT_EQ(referenceGroups > 0, row.referenceGroups);
    ImportedPart part = parts.importPart(0);
    ::ostrel::testing::reset();
    parts.convert(part);

    const MechanicalArrivals arrivals = parts.arrivals();
    ASSERT_EQ(arrivals.sequence, "GD");
    const auto& record = arrivals.mechanical[0]->miscData();
    ASSERT_EQ(record != nullptr, row.record);
    if (record) {
        const std::size_t expected = row.wish ? partGroups + referenceGroups : 0;
        EXPECT_EQ(record->miscData().groups().size(), expected);
    }
    EXPECT_EQ(::ostrel::testing::callCount("QOBOstInputPSReference::GetMiscData"), row.wish ? 1u : 0u)
        << "without the wish the reference is not read";
}

INSTANTIATE_TEST_SUITE_P(Cases, MechanicalMisc, ::testing::ValuesIn(kMisc),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MechanicalMisc, AnEngineErrorOnTheReferenceGroupsIsReportedAndTheBlockStillGoesOut) {
    MechanicalParts parts;
    ImportOptions options;
    options.setMiscData(true);
    parts.read(1, {}, options);
    ImportedPart part = parts.importPart(0);
    ::ostrel::testing::failCall("QOBOstInputPSReference::GetMiscData");
    parts.convert(part);

    const MechanicalArrivals arrivals = parts.arrivals();
    EXPECT_EQ(arrivals.sequence, "MGD");
    ASSERT_EQ(arrivals.messages.size(), 1u);
    EXPECT_EQ(arrivals.messages[0].rfind(L"Misc data conversion failed\nError id: ", 0), 0u);
}

// ---- the entity list goes to release exactly once ---------------------------------------

struct HandOverCase {
    const char* name;
    std::function<void(MechanicalParts&)> beforeConversion;
    std::string sequence;  // what the parent gets
};

const HandOverCase kHandOvers[] = {
    {"converted", [](MechanicalParts&) {}, "GD"},
    {"interruptedBeforeItStarts", [](MechanicalParts& p) { p.run.task.application.requestStop(); }, ""},
    {"referenceLookupFails",
     [](MechanicalParts&) { ::ostrel::testing::failCall("QOBOstInputProductStructure::GetReferenceFromId"); }, "M"},
    {"pmiFails", [](MechanicalParts&) { ::ostrel::testing::failCall("QOBOstPartImportResult::GetPMIData"); }, "M"},
    {"featuresFail",
     [](MechanicalParts&) { ::ostrel::testing::failCall("QOBOstPartImportResult::GetManufacturingData"); }, "M"},
    {"saveFails", [](MechanicalParts&) { tesk::testing::failCall("api_save_entity_list_to_buffer"); }, "MD"},
};

class EntityHandOver : public ::testing::TestWithParam<HandOverCase> {};

// Through the work item, as an import converts it: the settling after the conversion must
// not queue the list a second time, and the main thread releases every entity.
TEST_P(EntityHandOver, TheListIsQueuedOnceOnEveryWayOut) {
    const HandOverCase& row = GetParam();
    MechanicalParts parts;
    ImportOptions options;
    options.setMiscData(true);
    parts.read(1, {}, options);
    parts.importer.makePool();
    ImportedPart part = parts.importPart(0);
    auto result = std::make_shared<MechanicalImportResult>(std::move(*part.result), part.entities, part.blockId);
    parts.importer.queueForConversion(result);
    row.beforeConversion(parts);
    try {
        parts.importer.process();
    } catch (const mp::InterruptedException&) {
        // The work item's own check: the result is settled all the same.
    }

    EXPECT_EQ(parts.arrivals().sequence, row.sequence);
    EXPECT_EQ(parts.importer.queuedEntityLists(), 1u);
    parts.importer.handOverEntities(*result);  // a late settling finds it taken
    EXPECT_EQ(parts.importer.queuedEntityLists(), 1u);
    parts.importer.releasePendingEntities();
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntityHandOver, ::testing::ValuesIn(kHandOvers),
                         [](const auto& info) { return std::string(info.param.name); });

// Called straight, as the dispatch does: the overload itself queues the list when it raises.
TEST(EntityHandOver, ThePartOverloadQueuesItsListWhenItsPrologueRaises) {
    MechanicalParts parts;
    parts.read(1);
    ImportedPart part = parts.importPart(0);
    parts.run.task.application.requestStop();
    EXPECT_THROW(parts.convert(part), mp::InterruptedException);
    EXPECT_EQ(parts.importer.queuedEntityLists(), 1u);
    EXPECT_EQ(parts.arrivals().sequence, "");
}

// ---- the root assembly ------------------------------------------------------------------

TEST(RootMechanicalData, OneRecordIsSentAndTheEngineResultReleased) {
    MechanicalParts parts;
    parts.read(1);
    auto result = std::make_unique<QOBOstPSDataImportResult>();
    parts.importer.process(result);
    EXPECT_EQ(result, nullptr);
    const MechanicalArrivals arrivals = parts.arrivals();
    EXPECT_EQ(arrivals.sequence, "R");
}

}  // namespace
}  // namespace zqk::ostrel::quarn
