// The engine puts a model's PMI on the entities it converts with "+PMI" (and only then), and
// importPmi turns them back into the model's annotations.
#include "core/frame/testing/test_folder.h"
#include "ostrel/connect/all.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "pmi_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace zqk::ostrel::connect::testing {
namespace {

namespace om = ::ostrel::model;
using ::testing::ElementsAre;

// Builds a small model by hand, writes it to a file, has the converter turn it into kernel
// entities with or without "+PMI", and compares what importPmi sends from them with the model.
// partWithPmi supplies annotations with known values, and a generated model checks the counts over
// more sections. convert leaves the entities in the fixture, so run and runSet can read them until
// TearDown deletes them. The last test takes them through a save and a restore before importing
// them again.
om::EntityRef faceOfFirstBody(std::uint32_t face) {
    om::EntityRef ref;
    ref.kernelKind = om::FaceKernel;
    ref.body = 0;
    ref.element = face;
    return ref;
}

// One part with a box, and a view in the plane x = 0 holding a note on a face (Latin-1 name)
// and a dimension (wide name), both placed; a datum with its target, placed nowhere and linked
// to nothing; and a capture of the note.
om::Model partWithPmi() {
    om::Model model;
    om::Reference part;
    part.id = 1;
    part.name = "Part";
    om::Instance root;
    root.target = 1;
    model.structure.references = {part};
    model.structure.roots = {root};
    om::Part content;
    content.reference = 1;
    om::Body body;
    ENTITY_LIST box;
    box.add(tesk::testing::makeBox(2));
    // The buffer holds a saved copy, so the box can be deleted at once. It must be filled before
    // body is copied into content.bodies below.
    api_save_entity_list_to_buffer(box, body.kernel.bytes);
    api_del_entity_list(box);
    content.bodies = {body};

    om::PmiView view;
    // Origin, then U along y and V along z. U is not x as in the axes view, so what is placed here
    // can be told apart from what has no place.
    view.axis = om::ViewAxis{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    om::PmiNote note;
    note.name = "caf\xC3\xA9";
    note.id = "note-1";
    note.positioning = om::PmiPositioning{{3, 4}, 0, 0, 1.5f};
    note.linkedElements = {faceOfFirstBody(1)};
    note.texts = {om::PmiNoteText{}};
    note.texts[0].text = "hello";
    note.leaders = {om::PmiLeader{{{1, 1}, {2, 2}}}};
    view.notes = {note};
    // Neither the target nor the datum gets a positioning, so both come back in the axes view
    // although the model nests them in this one. The datum names its target by id, so "T1" must
    // match target.id.
    om::PmiDatumTarget target;
    target.id = "T1";
    target.label = "A1";
    view.datumTargets = {target};
    om::PmiDatum datum;
    datum.label = "A";
    datum.datumTargetIds = {"T1"};
    view.datums = {datum};
    om::PmiDimension dimension;
    dimension.name = "\xD0\x96";  // U+0416: wide
    dimension.value = 42;
    dimension.positioning = om::PmiPositioning{{0, 0}, 0, 0, 0};
    dimension.dimensionLine.start = {1, 2};
    dimension.dimensionLine.end = {5, 2};
    view.dimensions = {dimension};
    om::PmiCapture capture;
    capture.name = "Front";
    capture.camera.type = 1;
    capture.camera.perspectiveViewAngle = 30;
    capture.annotationIds = {"note-1"};
    om::PmiAnnotationSet set;
    // The brace lists copy, so each level has to be complete before it goes into the next; a later
    // change to view would not reach the set.
    set.views = {view};
    set.captures = {capture};
    content.pmi.sets = {set};
    model.parts = {content};
    return model;
}

class EnginePmi : public PmiFixture {
protected:
    void SetUp() override { m_folder = mp::testing::testFolder("engine_pmi"); }
    void TearDown() override {
        // Still null when the test ended before a conversion. The entities go first, then the list
        // object that holds them; deleting the list first would leave nothing to find them by.
        if (m_entities) {
            api_del_entity_list(*m_entities);
            delete m_entities;
        }
        std::filesystem::remove_all(m_folder);
        // The override hides the base version, which deletes the entities given to keep, so it has
        // to be called by hand.
        PmiFixture::TearDown();
    }
    ENTITY_LIST& convert(const char* representation, const om::Model& model = partWithPmi()) {
        const auto file = m_folder / "part.kvb";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before source is made from its path.
        std::ofstream(file, std::ios::binary) << om::writeModel(model);
        QOBIDocument source(file.wstring().c_str());
        QOBITeskDocument target;
        QOBIOptions options;
        options.Add(QOBIOptionName("Representation"), QOBIValue(representation));
        QOBIConverter converter;
        converter.SetOptions(options);
        EXPECT_TRUE(converter.Convert(source, target).IsSuccess());
        EXPECT_TRUE(target.GetEntities(m_entities).IsSuccess());
        return *m_entities;
    }

    std::filesystem::path m_folder;
    ENTITY_LIST* m_entities = nullptr;
};

TEST_F(EnginePmi, WithPmiTheModelsAnnotationsComeBackFromTheEntities) {
    const auto set = runSet(convert("BRep+PMI"));
    ASSERT_TRUE(set);
    // One view in the model becomes two: the note and the dimension share the plane x = 0, while
    // the datum and its target fall into the axes view.
    ASSERT_EQ(set->views().size(), 2u);
    const ExcPMIAnnotationView& view = *set->views()[0];
    const ExcPMIAnnotationView& axes = *set->views()[1];
    EXPECT_EQ(axes.vectorU().x(), 1);
    EXPECT_EQ(view.vectorU().y(), 1);
    EXPECT_EQ(view.vectorV().z(), 1);
    ASSERT_EQ(view.notes().size(), 1u);
    const ExcPMINote& note = *view.notes()[0];
    EXPECT_EQ(note.name(), L"caf\u00e9");
    EXPECT_EQ(note.id(), L"note-1");
    // The kernel keeps points in space, so plane coordinates are computed back from them and may
    // differ by a rounding error.
    EXPECT_NEAR(note.position().x(), 3, 1e-6);
    EXPECT_NEAR(note.position().y(), 4, 1e-6);
    EXPECT_NEAR(note.zDepth(), 1.5, 1e-6);
    EXPECT_EQ(note.texts().at(0).label(), L"hello");
    ASSERT_EQ(note.leaders().size(), 1u);
    EXPECT_NEAR(note.leaders()[0]->points()[1].x(), 2, 1e-6);
    ASSERT_EQ(axes.datums().size(), 1u);
    EXPECT_THAT(axes.datums()[0]->targetIds(), ElementsAre(L"T1"));
    ASSERT_EQ(axes.datumTargets().size(), 1u);
    EXPECT_EQ(axes.datumTargets()[0]->label(), L"A1");
    ASSERT_EQ(view.dimensions().size(), 1u);
    EXPECT_EQ(view.dimensions()[0]->name(), L"\u0416");
    EXPECT_EQ(view.dimensions()[0]->value(), 42);
    EXPECT_NEAR(view.dimensions()[0]->lineEnd().x(), 5, 1e-6);
    EXPECT_NEAR(view.dimensions()[0]->lineEnd().y(), 2, 1e-6);
    ASSERT_EQ(set->captures().size(), 1u);
    EXPECT_THAT(set->captures()[0]->annotationIds(), ElementsAre(L"note-1"));
    EXPECT_EQ(set->captures()[0]->camera().perspectiveViewAngle(), 30);
}

// Sums the same six kinds as the loop over the sent views in the next test; a kind added to one
// sum and not to the other would break the comparison. Captures are compared apart.
std::size_t annotationCount(const om::PmiData& pmi) {
    std::size_t count = 0;
    for (const auto& set : pmi.sets) {
        for (const auto& view : set.views) {
            count += view.notes.size() + view.datums.size() + view.datumTargets.size() + view.gdts.size() +
                     view.dimensions.size() + view.roughnesses.size();
        }
    }
    return count;
}

TEST_F(EnginePmi, AGeneratedPartWithEverySectionGivesOneAnnotationPerModelAnnotation) {
    om::GeneratorOptions options;
    options.kind = om::LineKind::Tesk;
    options.parts = 1;
    options.depth = 1;
    const om::Model model = om::generateSet(om::withEverySection(options)).front().model;
    ASSERT_EQ(model.parts.size(), 1u);
    const auto records = run(convert("BRep+PMI", model));
    ASSERT_EQ(records.size(), 1u);
    std::size_t sent = 0;
    std::size_t captures = 0;
    for (const auto& set : records[0]->pmiData()->annotationSets()) {
        captures += set->captures().size();
        for (const auto& view : set->views()) {
            sent += view->notes().size() + view->datums().size() + view->datumTargets().size() + view->gdts().size() +
                    view->dimensions().size() + view->roughnesses().size();
        }
    }
    // Without this, a model without annotations and a run that sent none would pass as 0 == 0.
    EXPECT_GT(sent, 0u);
    EXPECT_EQ(sent, annotationCount(model.parts[0].pmi));
    std::size_t modelCaptures = 0;
    for (const auto& set : model.parts[0].pmi.sets) modelCaptures += set.captures.size();
    EXPECT_EQ(captures, modelCaptures);
    const std::wstring text = envelopeText(records[0]);
    EXPECT_EQ(envelopeText(readEnvelope(text, false)), text);
}

TEST_F(EnginePmi, WithoutPmiTheEntitiesCarryNone) {
    EXPECT_TRUE(run(convert("BRep")).empty());
    EXPECT_EQ(log.count(4, "No PMI attributes found in entity list for block 7"), 1u);
}

TEST_F(EnginePmi, ABodyWithItsPmiSavesIntoTheGeometryBufferAndRestoresEqual) {
    ENTITY_LIST& entities = convert("BRep+PMI");
    std::vector<unsigned char> bytes, again;
    ASSERT_TRUE(api_save_entity_list_to_buffer(entities, bytes).ok());
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).ok());
    ASSERT_TRUE(api_save_entity_list_to_buffer(restored, again).ok());
    EXPECT_EQ(again, bytes);
    const auto original = run(entities);
    // Each run is expected to answer just its own record, so the second has size 1 and not 2.
    const auto copy = run(restored);
    ASSERT_EQ(original.size(), 1u);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(envelopeText(copy[0]), envelopeText(original[0]));
    // restored is local and unknown to TearDown, so its entities are deleted here.
    api_del_entity_list(restored);
}

}  // namespace
}  // namespace zqk::ostrel::connect::testing
