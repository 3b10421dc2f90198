// The manufacturing read-out of part results, against the generated model it was read from,
// with the model's edge cases set by hand.
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/mfg_data.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/tesk_entity.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "quarn_test_support.h"
#include "read_out_support.h"
#include "tesk/test_builder.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <optional>
#include <set>

namespace {

using namespace quarn_test;
using ::testing::ElementsAre;
namespace model = ostrel::model;

// A value the getter answers, or none when it answers false (and then leaves it alone).
template <class Handle>
std::optional<double> valueOf(const Handle& handle, bool (Handle::*getter)(double&) const) {
    // A marker value that shows whether the getter wrote to its argument. On a false answer it
    // must still be there; on a true answer the written value is returned.
    double value = -777;
    if (!(handle.*getter)(value)) {
        EXPECT_EQ(value, -777);
        return std::nullopt;
    }
    return value;
}

// A generated assembly of two parts, the first with features of every kind, the second
// without manufacturing data; the first part is imported.
class MfgReadOut : public EngineFolder {
protected:
    // Writes and imports an assembly whose model stays in memory as the expected answer. The model
    // must be complete before writeModel, since later edits would make it differ from the file
    // that the engine read.
    void SetUp() override {
        EngineFolder::SetUp();
        ASSERT_TRUE(m_modeller.ok());
        model::GeneratorOptions options;
        options.parts = 2;
        options.depth = 2;
        options.features = 2;
        options.meshFaces = 0;
        m_model = model::generateSet(options).front().model;
        // Removed before the file is written, so the second part has no manufacturing section on
        // either side of the comparison.
        m_model.parts[1].manufacturing.reset();
        m_document.emplace(wide(writeModel("assembly.vlkproduct", m_model)));
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), *m_document, m_structure);
        m_part = importPart(0);
        // Points into m_model, so the tests must not reassign the model or its first part while
        // they use it. The first part keeps its section, which makes the dereference valid.
        m_mfg = &*m_model.parts[0].manufacturing;
    }
    // The part result, the structure and the document are dropped before the live count is
    // checked. The count then covers what the test bodies created too, so a handle still held
    // anywhere fails here.
    void TearDown() override {
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        m_part = {};
        m_structure = {};
        m_document.reset();
        EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
        EngineFolder::TearDown();
    }

    // Imports without a policy and adds the entities to the shared list. SetUp uses it for the
    // first part, and one test calls it again for the part without features.
    QOBOstPartImportResult importPart(std::size_t index) {
        return QOBOstTeskPartImporter().Import(
            m_structure.GetReferenceFromId(m_model.parts[index].reference).GetDocument(), m_entities);
    }

    // Comes first among the members so that it is destroyed last, after the entity list and the
    // handles.
    tesk::testing::ModellerScope m_modeller;
    model::Model m_model;
    const model::MfgData* m_mfg = nullptr;
    std::optional<QOBOstDocument> m_document;
    QOBOstInputProductStructure m_structure;
    ENTITY_LIST m_entities;
    QOBOstPartImportResult m_part;
};

TEST_F(MfgReadOut, WithoutTheSectionHasDataIsFalseAndEveryIteratorIsEmpty) {
    // Three ways to get a handle without data: a part that has no section, a default result and a
    // default handle. In the first two the result is a temporary that is gone before the handle is
    // asked anything.
    const std::pair<const char*, std::function<QOBOstMfgData()>> cases[] = {
        {"part without features", [&] { return importPart(1).GetManufacturingData(); }},
        {"empty result", [] { return QOBOstPartImportResult().GetManufacturingData(); }},
        {"empty handle", [] { return QOBOstMfgData(); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const QOBOstMfgData mfg = make();
        EXPECT_FALSE(mfg.HasData());
        // The counts are unsigned, so the sum is zero only if each of the eight iterators is
        // empty.
        EXPECT_EQ(
            countOf(mfg.GetFeatureSimpleHoleIterator()) + countOf(mfg.GetFeatureTaperHoleIterator()) +
                countOf(mfg.GetFeatureCounterBoreHoleIterator()) + countOf(mfg.GetFeatureCounterSinkHoleIterator()) +
                countOf(mfg.GetFeatureCounterDrillHoleIterator()) + countOf(mfg.GetFeatureInternalThreadIterator()) +
                countOf(mfg.GetFeatureExternalThreadIterator()) + countOf(mfg.GetFeatureUnclassifiedIterator()),
            0u);
    }
}

TEST_F(MfgReadOut, EachIteratorListsItsKindsFeaturesInOrder) {
    const QOBOstMfgData mfg = m_part.GetManufacturingData();
    ASSERT_TRUE(mfg.HasData());
    // Pairs the number read with the number in the model for each of the eight kinds. An iterator
    // that listed another kind's features would show as a wrong count wherever the two kinds
    // differ in number.
    const std::pair<std::size_t, std::size_t> counts[] = {
        {countOf(mfg.GetFeatureSimpleHoleIterator()), m_mfg->simpleHoles.size()},
        {countOf(mfg.GetFeatureTaperHoleIterator()), m_mfg->taperHoles.size()},
        {countOf(mfg.GetFeatureCounterBoreHoleIterator()), m_mfg->counterBoreHoles.size()},
        {countOf(mfg.GetFeatureCounterSinkHoleIterator()), m_mfg->counterSinkHoles.size()},
        {countOf(mfg.GetFeatureCounterDrillHoleIterator()), m_mfg->counterDrillHoles.size()},
        {countOf(mfg.GetFeatureInternalThreadIterator()), m_mfg->internalThreads.size()},
        {countOf(mfg.GetFeatureExternalThreadIterator()), m_mfg->externalThreads.size()},
        {countOf(mfg.GetFeatureUnclassifiedIterator()), m_mfg->unclassified.size()},
    };
    for (const auto& [read, file] : counts) EXPECT_EQ(read, file);
    QOBOstWString id;
    // Goes beyond counting: the first external thread handed out must carry the id of the model's
    // first one.
    ASSERT_TRUE(nth(mfg.GetFeatureExternalThreadIterator(), 0).GetID(id));
    EXPECT_EQ(narrow(id), *m_mfg->externalThreads[0].id);
}

TEST_F(MfgReadOut, HoleFieldsAnswerOnlyWhenTheFileHasThem) {
    const QOBOstMfgData mfg = m_part.GetManufacturingData();
    // The generator's second feature of each kind is the sparse one; its simple hole has no diameter.
    for (std::size_t f = 0; f < m_mfg->simpleHoles.size(); ++f) {
        SCOPED_TRACE(f);
        // The model's side of the comparison. Its optional fields are what the getters should
        // answer, with an empty one matching a getter that returns false.
        const model::MfgHole& file = m_mfg->simpleHoles[f].hole;
        const QOBOstMfgSimpleHole hole = nth(mfg.GetFeatureSimpleHoleIterator(), f).GetSimpleHole();
        // The template argument is spelled out because the getter belongs to the base class.
        // Deduction would find the derived type from the handle and the base type from the getter,
        // and would not compile.
        EXPECT_EQ(valueOf<QOBOstMfgHole>(hole, &QOBOstMfgHole::GetPrimaryDiameter), file.primaryDiameter);
        EXPECT_EQ(valueOf<QOBOstMfgHole>(hole, &QOBOstMfgHole::GetPrimaryDepth), file.primaryDepth);
        EXPECT_EQ(static_cast<int>(hole.GetBottomLimitExtentType()), file.bottomLimitExtentType);
        // Starts from 7, 7, 7 so that a false answer can be shown to leave the array alone.
        double center[3] = {7, 7, 7};
        EXPECT_EQ(hole.GetCenterPosition(center), file.centerPosition.has_value());
        if (!file.centerPosition) {
            EXPECT_THAT(center, ElementsAre(7, 7, 7));
        }
        QOBOstMfgHoleThread thread;
        // Stops the test on a mismatch, since the block below reads the model's threading and the
        // filled handle together.
        ASSERT_EQ(hole.GetHoleThreading(thread), file.threading.has_value());
        if (file.threading) {
            EXPECT_EQ(valueOf(thread, &QOBOstMfgHoleThread::GetThreadDiameterMinimumTolerance),
                      file.threading->threadDiameterMinimumTolerance);
            EXPECT_EQ(valueOf<QOBOstMfgThreading>(thread, &QOBOstMfgThreading::GetThreadPitch),
                      file.threading->threadPitch);
        }
    }
    // Checks the model and not the read-out: without a missing diameter the loop above would never
    // have tried the false answer for it.
    EXPECT_FALSE(m_mfg->simpleHoles[1].hole.primaryDiameter.has_value());

    // Each kind's own fields.
    const auto drill = nth(mfg.GetFeatureCounterDrillHoleIterator(), 1).GetCounterDrillHole();
    // Index 1 is the sparse feature of its kind, while the taper and counter sink checks below use
    // index 0. Both fuller and sparser features are covered this way.
    const model::MfgCounterDrillHole& fileDrill = m_mfg->counterDrillHoles[1].hole;
    // Here the getter is declared in the handle's own class, so the template argument can be
    // deduced.
    EXPECT_EQ(valueOf(drill, &QOBOstMfgCounterDrillHole::GetCounterDrillDiameter), fileDrill.counterDrillDiameter);
    EXPECT_EQ(valueOf(drill, &QOBOstMfgCounterDrillHole::GetCounterDrillSinkDiameter),
              fileDrill.counterDrillSinkDiameter);
    const auto taper = nth(mfg.GetFeatureTaperHoleIterator(), 0).GetTaperHole();
    EXPECT_EQ(valueOf(taper, &QOBOstMfgTaperHole::GetTaperAngleDegrees), m_mfg->taperHoles[0].hole.taperAngleDegrees);
    const auto sink = nth(mfg.GetFeatureCounterSinkHoleIterator(), 0).GetCounterSinkHole();
    EXPECT_EQ(valueOf(sink, &QOBOstMfgCounterSinkHole::GetCounterSinkTaperAngleDegrees),
              m_mfg->counterSinkHoles[0].hole.counterSinkTaperAngleDegrees);
    const auto bore = nth(mfg.GetFeatureCounterBoreHoleIterator(), 1).GetCounterBoreHole();
    EXPECT_EQ(valueOf(bore, &QOBOstMfgCounterBoreHole::GetCounterBoreDepth),
              m_mfg->counterBoreHoles[1].hole.counterBoreDepth);
}

// A pattern getter depends on which patterns the file holds and not on the pattern type, so both
// are compared with the model separately.
TEST_F(MfgReadOut, PatternGettersAnswerWhatTheFileHasWhateverTheType) {
    const QOBOstMfgData mfg = m_part.GetManufacturingData();
    auto features = mfg.GetFeatureUnclassifiedIterator();
    std::size_t f = 0;
    // Next() comes before the first Current(), and f moves along with it to find the matching
    // feature in the model.
    for (; features.Next(); ++f) {
        SCOPED_TRACE(f);
        const model::MfgFeature& file = m_mfg->unclassified[f];
        const QOBOstMfgFeatureUnclassified feature = features.Current();
        EXPECT_EQ(feature.HasPatternType(), file.patternType);
        QOBOstMfgPatternRectangular rectangular;
        QOBOstMfgPatternCircular circular;
        QOBOstMfgPatternUserDefined user;
        EXPECT_EQ(feature.GetRectangularPattern(rectangular), file.rectangularPattern.has_value());
        EXPECT_EQ(feature.GetCircularPattern(circular), file.circularPattern.has_value());
        EXPECT_EQ(feature.GetUserDefinedPattern(user), file.userDefinedPattern.has_value());
    }
    // Without this check an iterator that stopped early, or gave nothing at all, would pass the
    // loop.
    EXPECT_EQ(f, m_mfg->unclassified.size());
    // Types 0 to 4 all occur among the generated features.
    std::set<int> types;
    // A generic lambda, because the lists hold different feature types that share only the
    // patternType field.
    const auto addTypes = [&](const auto& list) {
        for (const auto& feature : list) types.insert(feature.patternType);
    };
    addTypes(m_mfg->simpleHoles);
    addTypes(m_mfg->unclassified);
    addTypes(m_mfg->internalThreads);
    addTypes(m_mfg->externalThreads);
    // The set is sorted and free of duplicates, so the exact list shows that each type from 0 to 4
    // occurs and no other does.
    EXPECT_THAT(types, ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(MfgReadOut, PatternsListTheirInstancesSimplifiedOrNotAndSkipNothing) {
    const QOBOstMfgData mfg = m_part.GetManufacturingData();
    const QOBOstMfgFeatureSimpleHole feature = nth(mfg.GetFeatureSimpleHoleIterator(), 0);
    const model::MfgFeature& file = m_mfg->simpleHoles[0];
    QOBOstMfgPatternCircular circular;
    ASSERT_TRUE(feature.GetCircularPattern(circular));
    EXPECT_EQ(circular.IsSimplified(), file.circularPattern->simplified);
    EXPECT_TRUE(circular.IsFixedRotationOrientation());
    // Instances without an index answer false; the read-out hands every one of them out.
    std::vector<std::optional<std::array<std::int32_t, 2>>> indexes;
    // Each visible instance adds one entry, an empty one when it has no index. Skipping such an
    // instance would shorten the list and shift the later entries, and the comparison with the
    // model would fail.
    auto visible = circular.GetVisibleInstanceIterator();
    while (visible.Next()) {
        std::int32_t first = -1, second = -1;
        indexes.push_back(visible.Current().GetInstanceIndex(first, second)
                              ? std::optional(std::array<std::int32_t, 2>{first, second})
                              : std::nullopt);
    }
    std::vector<std::optional<std::array<std::int32_t, 2>>> expected;
    for (const model::MfgIndexedInstance& instance : file.circularPattern->visibleInstances)
        expected.push_back(instance.index);
    EXPECT_EQ(indexes, expected);
    // Confirms that the model's second instance really lacks an index, so the case of a false
    // answer was reached.
    EXPECT_FALSE(expected[1].has_value());

    double center[3], axis[3];
    EXPECT_TRUE(circular.GetAlignmentParameters(center, axis));
    // Only the axis is compared with fixed values; for the center the true answer is enough here.
    EXPECT_THAT(axis, ElementsAre(0, 0, 1));
    QOBOstMfgPatternInstance base;
    // The base instance is fetched by its own getter, must say that it is the base, and links to
    // one element.
    ASSERT_TRUE(circular.GetBaseInstance(base));
    EXPECT_TRUE(base.IsBaseInstance());
    EXPECT_EQ(countOf(base.GetDefiningLinkedElementIterator()), 1u);

    QOBOstMfgPatternUserDefined user;
    ASSERT_TRUE(feature.GetUserDefinedPattern(user));
    std::vector<bool> placed;
    auto instances = user.GetInstanceIterator();
    while (instances.Next()) {
        // Reset for each instance, so a position left over from the previous one cannot hide a
        // write on a false answer.
        double position[3] = {7, 7, 7};
        placed.push_back(instances.Current().GetInstancePosition(position));
        if (!placed.back()) {
            EXPECT_THAT(position, ElementsAre(7, 7, 7));
        }
    }
    // The first user-defined instance has a position and the second has none, and both are still
    // handed out.
    EXPECT_THAT(placed, ElementsAre(true, false));
    // Deactivated instances come through an iterator of their own and are not among the two listed
    // above.
    EXPECT_EQ(countOf(user.GetDeactivatedInstanceIterator()), 1u);

    // Not simplified somewhere: the generator alternates.
    bool someNotSimplified = false;
    // Looks through the model's simple holes and then its taper holes for a circular pattern that
    // is not simplified. Patterns are optional, so each is tested for presence before it is read.
    for (const auto& hole : m_mfg->simpleHoles)
        if (hole.circularPattern && !hole.circularPattern->simplified) someNotSimplified = true;
    for (const auto& hole : m_mfg->taperHoles)
        if (hole.circularPattern && !hole.circularPattern->simplified) someNotSimplified = true;
    EXPECT_TRUE(someNotSimplified);
}

// The three face lists are compared by size for every internal thread, so a getter that returned a
// neighbouring list is noticed where the sizes differ. The thread's own fields are compared by
// value.
TEST_F(MfgReadOut, ThreadFeaturesHandOutTheirThreeFaceListsAndTheirThread) {
    const QOBOstMfgData mfg = m_part.GetManufacturingData();
    for (std::size_t f = 0; f < m_mfg->internalThreads.size(); ++f) {
        SCOPED_TRACE(f);
        const model::MfgThreadFeature& file = m_mfg->internalThreads[f];
        const QOBOstMfgFeatureInternalThread feature = nth(mfg.GetFeatureInternalThreadIterator(), f);
        EXPECT_EQ(countOf(feature.GetLateralLimitingLinkedElementIterator()), file.lateralLimiting.size());
        EXPECT_EQ(countOf(feature.GetTopLimitingLinkedElementIterator()), file.topLimiting.size());
        EXPECT_EQ(countOf(feature.GetBottomLimitingLinkedElementIterator()), file.bottomLimiting.size());
        // The thread is a handle of its own, whose diameter and depth may be absent and go through
        // valueOf, while the bottom type always answers and is compared as a number.
        const QOBOstMfgThread thread = feature.GetThread();
        EXPECT_EQ(valueOf(thread, &QOBOstMfgThread::GetSupportDiameter), file.thread.supportDiameter);
        EXPECT_EQ(valueOf(thread, &QOBOstMfgThread::GetSupportDepth), file.thread.supportDepth);
        EXPECT_EQ(static_cast<int>(thread.GetThreadBottomType()), file.thread.threadBottomType);
    }
    // Entities of a feature resolve as every read-out's do.
    QOBOstEntity side = nth(nth(mfg.GetFeatureInternalThreadIterator(), 0).GetLateralLimitingLinkedElementIterator(),
                            0);
    // Compares the entity's type with the type stored in the model for the same list position.
    EXPECT_EQ(static_cast<int>(side.GetEntityType()), m_mfg->internalThreads[0].lateralLimiting[0].type);
}

// Getters without a way to say that there is no value raise on a default-constructed handle. The
// manufacturing data handle itself differs: when empty it answers HasData with false and gives
// empty iterators.
TEST_F(MfgReadOut, AnEmptyHandleRaisesTheInvalidRequestError) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"feature", [] { QOBOstMfgFeatureSimpleHole().HasPatternType(); }},
        {"hole", [] { QOBOstMfgHole().GetBottomLimitExtentType(); }},
        {"pattern", [] { QOBOstMfgPatternRectangular().IsSimplified(); }},
        {"thread", [] { QOBOstMfgThread().GetThreadBottomType(); }},
    };
    // raisedBy runs the call and hands back the error it raised, and the case name is printed when
    // the id differs.
    for (const auto& [name, call] : cases) EXPECT_EQ(raisedBy(call).GetErrorId(), 2006) << name;
}

}  // namespace
