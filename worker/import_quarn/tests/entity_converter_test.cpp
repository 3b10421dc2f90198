// The entity converter: numbering per converter, paths, sub-entity kinds, ids, the kinds it
// does not know, kernel references that name no entity, and forgetting released entities.
#include "import_quarn/entity_converter.h"
#include "import_quarn/testing/test_importer.h"
#include "entity_part.h"
#include "mz_voy/testing/log_capture.h"

#include <gmock/gmock.h>

#include <set>

namespace zqk::ostrel {
namespace {

using ::ostrel::model::BodyKernel;
using ::ostrel::model::EdgeKernel;
using ::ostrel::model::FaceKernel;
using ::ostrel::model::TransformKernel;
using ::ostrel::model::VertexKernel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using SubentType = ExcFullSubentPath::ESubentType;
using testing::describedEntity;
using testing::EntityPart;
using testing::kernelEntity;
using testing::numberAttributes;

using EntityConversion = EntityPart;

// An entity without a path and a path without a number both give 0. The two cannot be confused
// with a numbered entity, since numbering starts at 1.
std::uint64_t numberOf(const std::shared_ptr<ExcEntity>& entity) {
    return entity->fsp() ? entity->fsp()->subentId() : 0;
}

// The third conversion repeats the first face and gets 1 again without using up a number, so the
// body after it gets 3 and not 4.
TEST_F(EntityConversion, NumbersDistinctKernelEntitiesFromOneForEachConverter) {
    EntityConverter converter;
    EXPECT_EQ(numberOf(converter.convert(entity(kernelEntity(FaceKernel, 0, 3)))), 1u);
    EXPECT_EQ(numberOf(converter.convert(entity(kernelEntity(EdgeKernel, 1, 4)))), 2u);
    EXPECT_EQ(numberOf(converter.convert(entity(kernelEntity(FaceKernel, 0, 3)))), 1u);
    EXPECT_EQ(numberOf(converter.convert(entity(kernelEntity(BodyKernel, 1)))), 3u);

    // The second converter starts at 1 although body 1 already carries number 3 from the first.
    // Numbers therefore come from the converter's own state and are not read back from the
    // attributes.
    EntityConverter nextImport;
    EXPECT_EQ(numberOf(nextImport.convert(entity(kernelEntity(BodyKernel, 1)))), 1u);
    // Each conversion attaches the number; the newest is the one found.
    EXPECT_EQ(numberAttributes(body(0)->faces()[3]), 2);
    // Body 1 was converted once by each converter, with 3 and then 1. Both attributes stay on it,
    // and the lookup gives the later 1.
    EXPECT_EQ(numberAttributes(body(1)), 2);
    EXPECT_EQ(ATTRIB_TRANSVOY_ID::find(body(1))->number(), 1);
}

TEST_F(EntityConversion, KernelEntitiesGetTheirSubEntityKind) {
    // The order of the rows matters: the expected number is the row's position, 1 to 5, because
    // each row names a different kernel entity.
    const struct {
        ::ostrel::model::EntityRef described;
        SubentType kind;
    } cases[] = {
        {kernelEntity(BodyKernel, 0), SubentType::Body},      {kernelEntity(FaceKernel, 0, 5), SubentType::Face},
        {kernelEntity(EdgeKernel, 1, 11), SubentType::Edge},  {kernelEntity(VertexKernel, 0, 7), SubentType::Vertex},
        {kernelEntity(TransformKernel, 0), SubentType::Body},  // neither body, face, edge nor vertex
    };
    EntityConverter converter;
    std::uint64_t expected = 0;
    for (const auto& c : cases) {
        const auto converted = converter.convert(entity(c.described));
        ASSERT_NE(converted->fsp(), nullptr);
        EXPECT_EQ(converted->type(), ExcEntity::EType::Path);
        EXPECT_EQ(converted->fsp()->subentType(), c.kind);
        EXPECT_EQ(converted->fsp()->subentId(), ++expected);
        EXPECT_FALSE(converted->fsp()->isInstancePath());
    }
    // The transform came fifth. Its number sits on the transform itself, not on the body that owns
    // it, even though its path reports the kind Body.
    EXPECT_EQ(ATTRIB_TRANSVOY_ID::find(body(0)->transform())->number(), 5);
}

TEST_F(EntityConversion, PathsListTheInstancesOutermostFirstAndNoneAtPartLevel) {
    EntityConverter converter;
    const std::vector<std::string> deep{"outer", "inner", "leaf"};
    const auto kernel = converter.convert(entity(kernelEntity(FaceKernel, 1, 0, deep)));
    EXPECT_THAT(kernel->fsp()->refs(), ElementsAre(L"outer", L"inner", L"leaf"));
    EXPECT_EQ(kernel->fsp()->subentId(), 1u);
    EXPECT_EQ(kernel->fsp()->subentType(), SubentType::Face);
    // The same face referenced at part level gives an empty instance list, so the path comes from
    // the reference and is not remembered with the face from the conversion before.
    EXPECT_THAT(converter.convert(entity(kernelEntity(FaceKernel, 1, 0)))->fsp()->refs(), IsEmpty());

    auto visu = describedEntity(::ostrel::model::VisuElementEntity, {"outer", "inner"});
    visu.id = "element-3";
    // Visualization elements take the same instance path but are identified by their text id,
    // which lands in the path's visuId.
    const auto element = converter.convert(entity(visu));
    EXPECT_THAT(element->fsp()->refs(), ElementsAre(L"outer", L"inner"));
    EXPECT_EQ(element->fsp()->visuId(), L"element-3");
}

TEST_F(EntityConversion, InstanceReferencesCarryTheInstancePathFlag) {
    EntityConverter converter;
    // One path of a single instance and one of two, so that the flag is seen to depend on the
    // entity's type and not on the depth.
    for (const std::vector<std::string>& path :
         {std::vector<std::string>{"outer"}, std::vector<std::string>{"outer", "inner"}}) {
        const auto converted = converter.convert(entity(describedEntity(::ostrel::model::InstanceEntity, path)));
        EXPECT_EQ(converted->type(), ExcEntity::EType::Path);
        ASSERT_NE(converted->fsp(), nullptr);
        EXPECT_TRUE(converted->fsp()->isInstancePath());
        EXPECT_EQ(converted->fsp()->refs().size(), path.size());
        EXPECT_EQ(converted->fsp()->refs().front(), L"outer");
        EXPECT_EQ(converted->fsp()->subentId(), 0u);
    }
    // Instances are named by their path alone: nothing was entered in the converter's table, which
    // agrees with the number 0 above.
    EXPECT_EQ(converter.knownEntities(), 0u);
}

// The two kinds keep their id in different places. An element's id goes into its path and leaves
// the entity's id empty, while a feature's id goes into the entity, which has no path. A missing
// id gives an empty text in the same place.
TEST_F(EntityConversion, VisualizationElementsAndFeaturesWithAndWithoutIds) {
    EntityConverter converter;
    for (const bool withId : {true, false}) {
        SCOPED_TRACE(withId ? "with an id" : "without an id");
        auto visu = describedEntity(::ostrel::model::VisuElementEntity);
        auto feature = describedEntity(::ostrel::model::FeatureEntity);
        if (withId) {
            visu.id = "visu-1";
            feature.id = "hole-2";
        }
        const auto element = converter.convert(entity(visu));
        EXPECT_EQ(element->type(), ExcEntity::EType::Path);
        ASSERT_NE(element->fsp(), nullptr);
        EXPECT_EQ(element->fsp()->visuId(), withId ? L"visu-1" : L"");
        EXPECT_EQ(element->id(), L"");

        const auto converted = converter.convert(entity(feature));
        EXPECT_EQ(converted->type(), ExcEntity::EType::Feature);
        EXPECT_EQ(converted->id(), withId ? L"hole-2" : L"");
        EXPECT_EQ(converted->fsp(), nullptr);
    }
}

TEST_F(EntityConversion, TheWholeModelAndKindsItDoesNotKnow) {
    EntityConverter converter;
    mz_voy::testing::LogCapture log;
    const auto model = converter.convert(entity(describedEntity(1)));
    EXPECT_EQ(model->type(), ExcEntity::EType::Model);
    EXPECT_EQ(model->fsp(), nullptr);
    // Counted before the loop below, so the zero belongs to the model's conversion alone.
    EXPECT_EQ(log.count(3, "Unknown QOBOstEntity type"), 0u);
    // The instance path given here is dropped: an unknown kind comes back without path or id, and
    // one level 3 line is logged for each of the two.
    for (const std::int32_t kind : {4, 5}) {
        const auto unknown = converter.convert(entity(describedEntity(kind, {"outer"})));
        EXPECT_EQ(unknown->type(), ExcEntity::EType::Unknown);
        EXPECT_EQ(unknown->id(), L"");
        EXPECT_EQ(unknown->fsp(), nullptr);
    }
    EXPECT_EQ(log.count(3, "Unknown QOBOstEntity type"), 2u);
    // A default-constructed entity still gives an object, so callers get no null pointer for it.
    // This stands after the count because its logging is not part of what is tested.
    EXPECT_NE(converter.convert(QOBOstEntity()), nullptr);
}

TEST_F(EntityConversion, AKernelReferenceToNoEntityKeepsItsPathButGetsNoNumber) {
    EntityConverter converter;
    mz_voy::testing::LogCapture log;
    // Face indices start at 0 and face 5 of this body converts below, so 6 is one past the last.
    const auto unresolved = converter.convert(entity(kernelEntity(FaceKernel, 1, 6, {"outer", "inner", "leaf"})));
    EXPECT_EQ(unresolved->type(), ExcEntity::EType::Path);
    ASSERT_NE(unresolved->fsp(), nullptr);
    EXPECT_THAT(unresolved->fsp()->refs(), ElementsAre(L"outer", L"inner", L"leaf"));
    EXPECT_EQ(unresolved->fsp()->subentId(), 0u);
    // The reference asked for a face, yet the path reports Body, the same kind that entities get
    // which are neither face, edge nor vertex.
    EXPECT_EQ(unresolved->fsp()->subentType(), SubentType::Body);
    EXPECT_EQ(log.count(3, "resolves to no kernel entity"), 1u);
    EXPECT_EQ(converter.knownEntities(), 0u);
    // Looks at both bodies and their faces to show that the failed lookup did not attach an
    // attribute to some other entity instead.
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(numberAttributes(body(b)), 0);
        for (const FACE* face : body(b)->faces()) EXPECT_EQ(numberAttributes(face), 0);
    }
    // No number was spent on it.
    EXPECT_EQ(numberOf(converter.convert(entity(kernelEntity(FaceKernel, 1, 5)))), 1u);
}

TEST_F(EntityConversion, ForgettingAListForgetsWhatItsEntitiesOwnAndNothingElse) {
    EntityConverter converter;
    ENTITY_LIST other;
    // A second import of the same part makes new kernel entities, so equal indices in the two
    // results mean different entities.
    const QOBOstPartImportResult otherPart = importPart(other);
    converter.convert(entity(kernelEntity(VertexKernel, 0, 2)));
    converter.convert(entity(kernelEntity(TransformKernel, 0)));
    converter.convert(entity(kernelEntity(BodyKernel, 1)));
    converter.convert(::ostrel::testing::entityOf(otherPart, kernelEntity(FaceKernel, 0, 0)));
    ASSERT_EQ(converter.knownEntities(), 4u);

    // The list holds the bodies, but the vertex and the transform are forgotten as well because
    // they belong to body 0. Three of the four known entities go and the face of the other part
    // stays.
    converter.forgetEntities(m_entities);
    EXPECT_EQ(converter.knownEntities(), 1u);
    // Still known: the same number as before.
    EXPECT_EQ(numberOf(converter.convert(::ostrel::testing::entityOf(otherPart, kernelEntity(FaceKernel, 0, 0)))), 4u);
    // TearDown releases just the fixture's own list, so the second import has to be released here.
    QOBOstTeskSystem::ReleasePartEntities(other);
}

// The importer's release tells the converter first, so numbers of released parts never pass
// to entities made later at the same addresses.
TEST_F(EntityConversion, AfterAPartsReleaseNoneOfItsEntitiesIsKnownAndNumbersAreNeverReused) {
    // One importer, and with it one converter, lives through all three rounds. A fresh one in each
    // round would start at 1 again and fail the check on reuse.
    quarn::testing::TestImporter importer;
    std::set<std::uint64_t> handedOut;
    for (int part = 0; part < 3; ++part) {
        ENTITY_LIST entities;
        const QOBOstPartImportResult result = importPart(entities);
        for (std::uint32_t face = 0; face < 6; ++face) {
            const auto converted = importer.entities().convert(
                ::ostrel::testing::entityOf(result, kernelEntity(FaceKernel, 0, face)));
            // The insertion reports false when the number is already in the set, be it from this
            // part or an earlier one.
            EXPECT_TRUE(handedOut.insert(numberOf(converted)).second) << "number reused: " << numberOf(converted);
        }
        EXPECT_EQ(importer.entities().knownEntities(), 6u);
        // Queueing alone does not make the converter forget; the release that follows is what
        // brings its table from 6 back to 0.
        importer.queueEntities(entities);
        importer.releasePendingEntities();
        EXPECT_EQ(importer.entities().knownEntities(), 0u);
    }
    // The set is sorted, so this is the greatest number. Three parts of six faces gave 18
    // different numbers, and a greatest of 18 shows that the releases left no gap.
    EXPECT_EQ(*handedOut.rbegin(), 18u);
}

}  // namespace
}  // namespace zqk::ostrel
