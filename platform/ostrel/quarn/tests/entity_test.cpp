// Entity references: the instance walk against the structure, kernel targets against the live
// entities of the part result, the ids of visualization elements and features.
#include "ostrel/quarn/entity.h"
#include "ostrel/quarn/entity_test_factory.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/instance_entity.h"
#include "ostrel/quarn/mfg_feature_entity.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/tesk_entity.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "ostrel/quarn/visu_entity.h"
#include "quarn_test_support.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using namespace quarn_test;
using ostrel::model::EntityRef;
using ostrel::testing::entityOf;

// Describes an entity by its type number and instance path. With an empty path the reference
// already stands at the part, with nothing to walk.
EntityRef ref(std::int32_t type, std::vector<std::string> path = {}) {
    EntityRef r;
    r.type = type;
    r.instancePath = std::move(path);
    return r;
}

// Body and element stay unset when none is given, which is how the cases below describe a target
// without an index.
EntityRef kernelRef(std::int32_t kind, std::optional<std::uint32_t> body, std::optional<std::uint32_t> element = {}) {
    EntityRef r = ref(ostrel::model::KernelEntity);
    r.kernelKind = kind;
    r.body = body;
    r.element = element;
    return r;
}

// The persistent ids a walk passes, down to where it stops.
std::vector<std::string> walk(QOBOstEntity& entity) {
    std::vector<std::string> ids;
    QOBOstInstanceEntity step;
    // A round takes one id off the path and goes on from the entity behind it. The caller's own
    // entity is moved along: after the loop it stands where the walk stopped, so GetPartEntity can
    // be asked there.
    while (entity.GetInstanceEntity(step)) {
        QOBOstWString id;
        EXPECT_TRUE(step.GetInstance().GetPID(id));
        ids.push_back(narrow(id));
        entity = step.GetEntity();
    }
    return ids;
}

// The index must lie in the list and name a body, as the cast checks neither.
BODY* bodyIn(const ENTITY_LIST& entities, int index) { return static_cast<BODY*>(entities[index]); }

// The entity test model read as a structure, its part (3) imported.
class EntityReferences : public EngineFolder {
protected:
    // The order matters: the modeller must be up before the import, and the structure must be
    // filled before reference 3 can give its document. The import fills m_entities, whose two
    // entries the tests address as bodies 0 and 1.
    void SetUp() override {
        EngineFolder::SetUp();
        ASSERT_TRUE(m_modeller.ok());
        QOBOstDocument document(wide(writeModel("assembly.vlkproduct", ostrel::testing::entityTestModel())));
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, m_structure);
        m_part = QOBOstTeskPartImporter().Import(m_structure.GetReferenceFromId(3).GetDocument(), m_entities);
        ASSERT_EQ(m_entities.count(), 2);
    }
    // Releases the entities while the modeller member is still alive, and before the base fixture
    // is taken down.
    void TearDown() override {
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        EngineFolder::TearDown();
    }

    // Declared first and so destroyed last, after the structure, the entity list and the part
    // result.
    tesk::testing::ModellerScope m_modeller;
    QOBOstInputProductStructure m_structure;
    ENTITY_LIST m_entities;
    QOBOstPartImportResult m_part;
};

// References from a structure and from a part result must walk alike. The path has three ids, so
// GetPartEntity answers false before the walk and true once all three are passed.
TEST_F(EntityReferences, WalkOneInstanceAtATimeAndReachThePartAtTheEnd) {
    for (const bool fromPart : {false, true}) {
        SCOPED_TRACE(fromPart ? "a part result's reference" : "a structure's reference");
        const EntityRef described = ref(ostrel::model::KernelEntity, {"outer", "inner", "leaf"});
        QOBOstEntity entity = fromPart ? entityOf(m_part, described) : entityOf(m_structure, described);
        QOBOstTeskEntity target;
        EXPECT_EQ(entity.GetEntityType(), QOBOstEntityType::Tesk);
        EXPECT_FALSE(entity.GetPartEntity(target));
        EXPECT_THAT(walk(entity), ::testing::ElementsAre("outer", "inner", "leaf"));
        EXPECT_TRUE(entity.GetPartEntity(target));
        QOBOstVisuEntity otherKind;
        // The reference names a kernel entity, so a handle of another kind is refused even at the
        // part.
        EXPECT_FALSE(entity.GetPartEntity(otherKind));
    }
}

TEST_F(EntityReferences, AnInstanceTheStructureDoesNotHaveEndsTheWalkShortOfThePart) {
    // "leaf" exists, but not below "outer": the walk goes by the structure, not by name.
    for (const std::vector<std::string>& path :
         {std::vector<std::string>{"outer", "leaf"}, std::vector<std::string>{"nobody", "inner"}}) {
        // The type fits the handle asked for below, so the false there comes from the unfinished
        // walk and not from a mismatch of kinds.
        QOBOstEntity entity = entityOf(m_structure, ref(ostrel::model::VisuElementEntity, path));
        const std::vector<std::string> walked = walk(entity);
        // Below "outer" there is no "leaf", so that walk stops after one id; "nobody" is not at
        // the root, so the other stops at once, although "inner" exists elsewhere.
        EXPECT_EQ(walked.size(), path[0] == "outer" ? 1u : 0u);
        QOBOstVisuEntity target;
        EXPECT_FALSE(entity.GetPartEntity(target));
    }
}

TEST_F(EntityReferences, KernelTargetsResolveToTheBodiesOfThePartResult) {
    // Indexes count from zero: the part has two bodies, so body 2 is one past the end. The lambdas
    // look up the expected entity in the list when a case runs, since its pointers exist only
    // after the import.
    const struct {
        const char* what;
        EntityRef described;
        std::function<ENTITY*(const ENTITY_LIST&)> expected;
    } cases[] = {
        {"the body", kernelRef(ostrel::model::BodyKernel, 1), [](auto& t) { return bodyIn(t, 1); }},
        {"a face", kernelRef(ostrel::model::FaceKernel, 0, 2), [](auto& t) { return bodyIn(t, 0)->faces()[2]; }},
        {"an edge", kernelRef(ostrel::model::EdgeKernel, 1, 11), [](auto& t) { return bodyIn(t, 1)->edges()[11]; }},
        {"a vertex", kernelRef(ostrel::model::VertexKernel, 0, 7), [](auto& t) { return bodyIn(t, 0)->vertices()[7]; }},
        {"a transform", kernelRef(ostrel::model::TransformKernel, 0),
         [](auto& t) -> ENTITY* { return bodyIn(t, 0)->transform(); }},
        {"no transform to name", kernelRef(ostrel::model::TransformKernel, 1), [](auto&) { return nullptr; }},
        {"a face past the body's", kernelRef(ostrel::model::FaceKernel, 0, 6), [](auto&) { return nullptr; }},
        {"a face without index", kernelRef(ostrel::model::FaceKernel, 0), [](auto&) { return nullptr; }},
        {"a body past the part's", kernelRef(ostrel::model::BodyKernel, 2), [](auto&) { return nullptr; }},
        {"no body", kernelRef(ostrel::model::BodyKernel, std::nullopt), [](auto&) { return nullptr; }},
    };
    // Without this check the transform case could pass by comparing null with null.
    ASSERT_NE(bodyIn(m_entities, 0)->transform(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QOBOstTeskEntity target;
        // Reaching the part succeeds in these cases even where nothing matches; a missing target
        // shows as null from GetTeskEntity().
        ASSERT_TRUE(entityOf(m_part, c.described).GetPartEntity(target));
        EXPECT_EQ(target.GetTeskEntity(), c.expected(m_entities));
    }
}

TEST_F(EntityReferences, KernelTargetsResolveToNothingOnceReleasedOrWithoutTheirResult) {
    QOBOstTeskEntity ofStructure, released, resultGone;
    // A reference taken from the structure has no part result behind it, so it reaches the part
    // but resolves to no entity.
    ASSERT_TRUE(entityOf(m_structure, kernelRef(ostrel::model::BodyKernel, 0)).GetPartEntity(ofStructure));
    EXPECT_EQ(ofStructure.GetTeskEntity(), nullptr);

    ASSERT_TRUE(entityOf(m_part, kernelRef(ostrel::model::FaceKernel, 0, 1)).GetPartEntity(resultGone));
    // The target was taken while the result lived. m_entities is not released yet, so the null
    // below comes from the lost result and not from a release.
    m_part = {};
    EXPECT_EQ(resultGone.GetTeskEntity(), nullptr);

    ENTITY_LIST more;
    const QOBOstPartImportResult again = QOBOstTeskPartImporter().Import(
        m_structure.GetReferenceFromId(3).GetDocument(), more);
    ASSERT_TRUE(entityOf(again, kernelRef(ostrel::model::BodyKernel, 0)).GetPartEntity(released));
    EXPECT_EQ(released.GetTeskEntity(), more[0]);
    // The result in again is still held here, so this null comes from the release alone.
    QOBOstTeskSystem::ReleasePartEntities(more);
    EXPECT_EQ(released.GetTeskEntity(), nullptr);
}

TEST_F(EntityReferences, VisualizationElementsAndFeaturesTellTheirIdsWhenTheyHaveOne) {
    for (const std::int32_t type : {ostrel::model::VisuElementEntity, ostrel::model::FeatureEntity}) {
        for (const bool withId : {true, false}) {
            EntityRef described = ref(type);
            if (withId) described.id = "élément-7";
            const QOBOstEntity entity = entityOf(m_part, described);
            QOBOstVisuEntity visu;
            QOBOstMfgFeatureEntity feature;
            // The known start value shows whether a call that answers false left the output alone.
            QOBOstWString id(L"untouched");
            const bool atPart = type == ostrel::model::VisuElementEntity ? entity.GetPartEntity(visu)
                                                                         : entity.GetPartEntity(feature);
            ASSERT_TRUE(atPart);
            const bool told = type == ostrel::model::VisuElementEntity ? visu.GetID(id) : feature.GetID(id);
            EXPECT_EQ(told, withId);
            EXPECT_EQ(narrow(id), withId ? "élément-7" : "untouched");
        }
    }
}

TEST_F(EntityReferences, TypesPassAsTheFileGivesThemAndEmptyHandlesNameNothing) {
    // The number passes through the enum unmapped, so 4 from the file comes out as 4.
    EXPECT_EQ(static_cast<int>(entityOf(m_part, ref(4)).GetEntityType()), 4);
    EXPECT_EQ(entityOf(m_part, ref(1)).GetEntityType(), QOBOstEntityType::Model);
    const QOBOstEntity empty;
    QOBOstInstanceEntity step;
    QOBOstTeskEntity target;
    QOBOstWString id;
    EXPECT_EQ(empty.GetEntityType(), QOBOstEntityType::Unknown);
    EXPECT_FALSE(empty.GetInstanceEntity(step));
    EXPECT_FALSE(empty.GetPartEntity(target));
    EXPECT_EQ(target.GetTeskEntity(), nullptr);
    EXPECT_FALSE(QOBOstVisuEntity().GetID(id));
    // The failed GetInstanceEntity above did not fill step, so its instance is still the empty
    // one.
    EXPECT_FALSE(step.GetInstance().IsValid());
}

TEST_F(EntityReferences, AHandleCountsAsAReadOutWhileItLives) {
    const std::size_t before = ostrel::testing::liveReadOuts();
    {
        const QOBOstEntity entity = entityOf(m_part, ref(ostrel::model::InstanceEntity, {"outer"}));
        const QOBOstEntity copy = entity;
        // Two handles raise the count by one: a copy shares the read-out of its original, and the
        // count falls back once both are gone.
        EXPECT_EQ(ostrel::testing::liveReadOuts(), before + 1);
    }
    EXPECT_EQ(ostrel::testing::liveReadOuts(), before);
}

}  // namespace
