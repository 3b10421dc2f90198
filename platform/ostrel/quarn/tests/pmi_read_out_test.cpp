// The PMI read-out of part results and of the product-structure data result, against the
// generated model they were read from, with the model's edge cases set by hand.
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/pmi_data.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_data_importer.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/ps_data_import_result.h"
#include "ostrel/quarn/tesk_entity.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "quarn_test_support.h"
#include "read_out_support.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using namespace quarn_test;
using ::testing::ElementsAre;
namespace model = ostrel::model;

// Turns one note getter's answer into an optional, so a whole row of texts can be compared in one
// step: false becomes nullopt, true becomes the text, even an empty one. The value starts as
// "untouched" because a getter that answers false must leave its out parameter alone, and that is
// checked here for each caller.
std::optional<std::string> textOf(bool (QOBOstPMIText::*getter)(QOBOstWString&) const, const QOBOstPMIText& text) {
    QOBOstWString value(L"untouched");
    if (!(text.*getter)(value)) {
        EXPECT_EQ(narrow(value), "untouched");
        return std::nullopt;
    }
    return narrow(value);
}

// A generated assembly of two parts with PMI of every kind, its root PMI too; the first
// part's first view holds the hand-set edge cases. The first part and the root data are
// imported.
class PmiReadOut : public EngineFolder {
protected:
    // The order matters: the base creates the folder that writeModel needs, the model is changed
    // in full before it is written, and the structure is imported before the part and the root
    // data, which are both reached through it. The tests later take m_model as the expected side,
    // so a change made to it after the write would no longer match what was imported.
    void SetUp() override {
        EngineFolder::SetUp();
        ASSERT_TRUE(m_modeller.ok());
        model::GeneratorOptions options;
        options.parts = 2;
        options.depth = 2;
        options.pmi = 2;
        options.rootPmi = 1;
        options.meshFaces = 0;
        m_model = model::generateSet(options).front().model;
        m_model.parts[1].pmi = {};  // a part without annotation sets
        setEdgeCases(m_model.parts[0].pmi.sets[0].views[0]);
        m_document.emplace(wide(writeModel("assembly.vlkproduct", m_model)));
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), *m_document, m_structure);
        m_part = importPart(0);
        m_root = QOBOstProductStructureDataImporter().ImportWithPolicy(QOBOstPolicy(), m_structure);
    }
    // The handles are dropped before the count is checked, since a live one would keep it above
    // zero, and the check comes before the base TearDown, which resets the engine's test controls.
    // A test may already have released the entities or cleared some of these members; the same
    // steps then simply run again.
    void TearDown() override {
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        m_part = {};
        m_root = {};
        m_structure = {};
        m_document.reset();
        EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
        EngineFolder::TearDown();
    }

    // Indexes 0 and 1 are used without a size check, so the generator options must give the view
    // at least two GDTs, dimensions and datum targets. Where there is a pair, one element holds
    // the value and the other lacks it, so each getter is seen answering both ways.
    static void setEdgeCases(model::PmiView& view) {
        view.gdts[0].allAround = true;
        view.gdts[1].allAround = false;
        view.gdts[0].note = {};  // none of the seven texts
        view.gdts[1].note = {"after", "before", "below", "lower", "prefix", "suffix", "upper"};
        model::PmiDatumRef& ref = view.gdts[0].rows[0].refFrame.datumRefs[0];
        // The first entry names a datum of this view and has no modifiers; the second names an id
        // that no datum has and carries two modifiers, one with the magnitude 0.5 and one without
        // any.
        ref.modifiedDatums = {{"datum-0-1", {}}, {"no-such-datum", {{3, 0.5}, {4, std::nullopt}}}};
        view.dimensions[0].numericalTolerances = model::PmiPair<double>{0.25, -0.125};
        view.dimensions[0].fakeNumericalValue = 12.5;
        view.dimensions[1].numericalTolerances.reset();
        view.dimensions[1].fakeNumericalValue.reset();
        view.datumTargets[1] = {};  // every member at its default
        // The reset also cleared the id, which is set again because datum 0 refers to this target
        // by it below.
        view.datumTargets[1].id = "target-0-1";
        view.roughnesses[0].fields = {"Ra 1.6", "", "", "N7"};
        // One id belongs to a target of this view and the other to none, so the read-out has to
        // answer for both.
        view.datums[0].datumTargetIds = {"target-0-1", "target-elsewhere"};
        model::EntityRef face;
        face.kernelKind = model::FaceKernel;
        face.body = 0;
        face.element = 2;
        // Assigning the whole list leaves the face as the note's only linked element, so index 0
        // in the linked-element test is this face.
        view.notes[0].linkedElements = {face};
    }

    // Goes from the model's part to its reference id, from there to the document in the imported
    // structure, and imports that. Entities of every call gather in m_entities, so one release in
    // TearDown covers parts imported later by a test as well.
    QOBOstPartImportResult importPart(std::size_t index) {
        return QOBOstTeskPartImporter().Import(
            m_structure.GetReferenceFromId(m_model.parts[index].reference).GetDocument(), m_entities);
    }
    // Starts new iterators on each call, so a test can call it repeatedly without one walk moving
    // another. The set and the iterators are temporaries; the returned view has to stay usable
    // without them.
    QOBOstPMIAnnotationView firstView() const {
        return nth(nth(m_part.GetPMIData().GetSetIterator(), 0).GetViewIterator(), 0);
    }
    const model::PmiView& modelView() const { return m_model.parts[0].pmi.sets[0].views[0]; }

    // Declared before the entity list and the results, so it is destroyed after them and the
    // modeller is still running while they go away.
    tesk::testing::ModellerScope m_modeller;
    model::Model m_model;
    // Optional so that a test can end the document's life early and check what still answers
    // without it.
    std::optional<QOBOstDocument> m_document;
    QOBOstInputProductStructure m_structure;
    ENTITY_LIST m_entities;
    QOBOstPartImportResult m_part;
    QOBOstPSDataImportResult m_root;
};

// The counts and texts are compared with the model that was written, not with literals, so other
// generator options need no edits here. Only index 0 of the sets is read in detail; the last check
// on the part covers how many there are.
TEST_F(PmiReadOut, SetsListTheirViewsCapturesAndGeometryAndNameTheirReference) {
    const model::PmiAnnotationSet& file = m_model.parts[0].pmi.sets[0];
    QOBOstPMIAnnotationSet set = nth(m_part.GetPMIData().GetSetIterator(), 0);
    EXPECT_EQ(countOf(set.GetViewIterator()), file.views.size());
    EXPECT_EQ(countOf(set.GetCaptureIterator()), file.captures.size());
    EXPECT_EQ(countOf(set.GetConstructedGeometryIterator()), file.constructedGeometry.size());
    EXPECT_EQ(narrow(set.GetStandard()), file.standard);
    EXPECT_EQ(narrow(set.GetName()), file.name);
    EXPECT_EQ(set.IsHidden(), file.hidden);
    EXPECT_EQ(set.GetReference().GetUniqueID(), m_model.parts[0].reference);
    EXPECT_EQ(countOf(m_part.GetPMIData().GetSetIterator()), m_model.parts[0].pmi.sets.size());

    // The root's sets belong to the root instance's reference, through the import's structure.
    QOBOstPMIAnnotationSet rootSet = nth(m_root.GetPMIData().GetSetIterator(), 0);
    EXPECT_EQ(rootSet.GetReference().GetUniqueID(), m_model.structure.roots[0].target);
    EXPECT_EQ(narrow(nth(rootSet.GetViewIterator(), 0).GetID()), m_model.rootPmi.sets[0].views[0].id);
}

TEST_F(PmiReadOut, ReadOutsWithoutAnnotationSetsAnswerEmptyIterators) {
    // The cases hold functions instead of ready handles, so the second part is imported only when
    // its own case runs, under its trace name.
    const std::pair<const char*, std::function<QOBOstPMIData()>> cases[] = {
        {"part without PMI", [&] { return importPart(1).GetPMIData(); }},
        {"empty part result", [] { return QOBOstPartImportResult().GetPMIData(); }},
        {"empty root result", [] { return QOBOstPSDataImportResult().GetPMIData(); }},
        {"empty PMI data", [] { return QOBOstPMIData(); }},
    };
    for (const auto& [name, pmi] : cases) {
        SCOPED_TRACE(name);
        auto sets = pmi().GetSetIterator();
        EXPECT_FALSE(sets.Next());
        // The second call checks that an iterator which has ended stays ended.
        EXPECT_FALSE(sets.Next());
    }
}

TEST_F(PmiReadOut, AViewWithoutAxisLeavesTheOutValuesAlone) {
    QOBOstPMIAnnotationSet set = nth(m_part.GetPMIData().GetSetIterator(), 0);
    // The value 7 differs from each expected component, so an array that was not written cannot
    // pass for a correct answer.
    float origin[3] = {7, 7, 7}, u[3] = {7, 7, 7}, v[3] = {7, 7, 7};
    ASSERT_TRUE(nth(set.GetViewIterator(), 0).GetAxis(origin, u, v));
    EXPECT_THAT(origin, ElementsAre(1, 2, 3));
    EXPECT_THAT(v, ElementsAre(0, 0, 1));
    float left[3] = {7, 7, 7};
    // The same array goes in for all three outputs, so a write through any one of them would show
    // in the single check that follows.
    EXPECT_FALSE(nth(set.GetViewIterator(), 1).GetAxis(left, left, left));
    EXPECT_THAT(left, ElementsAre(7, 7, 7));
}

TEST_F(PmiReadOut, GdtToleranceInfoAndNotesByCase) {
    struct Case {
        std::size_t gdt;
        bool allAround;
        // nullopt means that the getter answers false, which is different from a getter that
        // answers true with an empty text.
        std::vector<std::optional<std::string>> texts;  // after, before, below, lower, prefix, suffix, upper
    };
    const std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {0, true, {none, none, none, none, none, none, none}},
        {1, false, {"after", "before", "below", "lower", "prefix", "suffix", "upper"}},
    };
    // The order has to follow that of Case::texts, because the two vectors are compared position
    // by position.
    const auto getters = {&QOBOstPMIText::GetAfterString,  &QOBOstPMIText::GetBeforeString,
                          &QOBOstPMIText::GetBelowString,  &QOBOstPMIText::GetLowerString,
                          &QOBOstPMIText::GetPrefixString, &QOBOstPMIText::GetSuffixString,
                          &QOBOstPMIText::GetUpperString};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.gdt);
        QOBOstPMIGDT gdt = nth(firstView().GetGDTIterator(), entry.gdt);
        QOBOstPMIToleranceType type{};
        // Starts at the opposite of the expected flag, so the check fails if GetToleranceInfo does
        // not write it: for GDT 0 it goes in as false and must come out as true.
        bool allAround = !entry.allAround;
        gdt.GetToleranceInfo(type, allAround);
        EXPECT_EQ(allAround, entry.allAround);
        EXPECT_EQ(static_cast<int>(type), modelView().gdts[entry.gdt].toleranceType);
        std::vector<std::optional<std::string>> texts;
        for (auto getter : getters) texts.push_back(textOf(getter, gdt.GetNote()));
        EXPECT_EQ(texts, entry.texts);
    }
    // An empty text handle answers nothing.
    QOBOstWString untouched(L"x");
    EXPECT_FALSE(QOBOstPMIText().GetUpperString(untouched));
    EXPECT_EQ(narrow(untouched), "x");
}

// Follows the path from GDT to row, reference frame and datum reference down to the two modified
// datums set by hand. A datum that cannot be found still yields a handle with its id, but its
// label is empty.
TEST_F(PmiReadOut, ModifiedDatumsKeepTheirZoneModifiersAndResolveTheirDatumById) {
    QOBOstPMIGDTRow row = nth(nth(firstView().GetGDTIterator(), 0).GetRows(), 0);
    QOBOstPMIGDTDatumRef ref = nth(row.GetRefFrame().GetDatumRefIterator(), 0);
    struct Case {
        std::size_t index;
        std::string datumId;
        std::string datumLabel;  // the found datum's, empty for one known by id only
        std::vector<std::pair<int, std::optional<double>>> modifiers;
    };
    const Case cases[] = {
        {0, "datum-0-1", modelView().datums[1].label, {}},
        {1, "no-such-datum", "", {{3, 0.5}, {4, std::nullopt}}},
    };
    EXPECT_EQ(countOf(ref.GetModifiedDatums()), 2u);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.datumId);
        QOBOstPMIModifiedDatum modified = nth(ref.GetModifiedDatums(), entry.index);
        EXPECT_EQ(narrow(modified.GetDatum().GetID()), entry.datumId);
        EXPECT_EQ(narrow(modified.GetDatum().GetLabel()), entry.datumLabel);
        std::vector<std::pair<int, std::optional<double>>> modifiers;
        auto zone = modified.GetZoneModifierIterator();
        while (zone.Next()) {
            // No modifier in the model has the magnitude -1, so it shows whether a false answer
            // left the variable alone. For the second datum the loop collects {3, 0.5} and then
            // {4, nullopt}, the second with -1 still in place.
            double magnitude = -1;
            const bool has = zone.Current().GetZoneModifierMagnitude(magnitude);
            if (!has) {
                EXPECT_EQ(magnitude, -1);
            }
            modifiers.emplace_back(static_cast<int>(zone.Current().GetZoneModifierType()),
                                   has ? std::optional<double>(magnitude) : std::nullopt);
        }
        EXPECT_EQ(modifiers, entry.modifiers);
    }
}

TEST_F(PmiReadOut, DimensionTolerancesAndFakeValuesAnswerOnlyWhenPresent) {
    struct Case {
        std::size_t dimension;
        std::optional<std::pair<double, double>> tolerances;
        std::optional<double> fake;
    };
    // Dimension 0 must give the pair 0.25 and -0.125 and the fake value 12.5; dimension 1 must
    // answer false to both getters.
    const Case cases[] = {{0, std::make_pair(0.25, -0.125), 12.5}, {1, std::nullopt, std::nullopt}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.dimension);
        QOBOstPMIDimension dimension = nth(firstView().GetDimensionIterator(), entry.dimension);
        double upper = 9, lower = 9, fake = 9;
        const bool hasTolerances = dimension.GetNumericalTolerances(upper, lower);
        EXPECT_EQ(hasTolerances ? std::optional(std::make_pair(upper, lower)) : std::nullopt, entry.tolerances);
        const bool hasFake = dimension.GetFakeNumericalValue(fake);
        EXPECT_EQ(hasFake ? std::optional(fake) : std::nullopt, entry.fake);
        if (!hasTolerances && !hasFake) {
            // Each of the three variables started at 9, so 9 + 9 + 9 = 27 is what remains when
            // neither getter wrote anything.
            EXPECT_EQ(upper + lower + fake, 27);
        }
    }
    // The types the engine leaves unwritten arrive as the file's defaults.
    model::PmiDimension defaults;
    QOBOstPMIDimension second = nth(firstView().GetDimensionIterator(), 1);
    QOBOstPMIDimensionMainType main{};
    QOBOstPMIDimensionSubType sub{};
    QOBOstPMICalloutFeatureAnnotationType callout{};
    second.GetType(main, sub, callout);
    EXPECT_EQ(static_cast<int>(sub), defaults.subType);
    EXPECT_EQ(static_cast<int>(callout), defaults.calloutFeatureAnnotationType);
}

TEST_F(PmiReadOut, DatumTargetInfoIsAlwaysWrittenAndDatumsNameTheirTargetsById) {
    QOBOstPMIDatumTarget target = nth(firstView().GetDatumTargetIterator(), 1);
    // Each out value starts at something other than its default: type 5, true, "x" and 7. Since
    // this getter has no answer to say that data is missing, the defaults found below can only
    // come from its own writes.
    QOBOstPMIDatumTargetType type = static_cast<QOBOstPMIDatumTargetType>(5);
    bool hasDiameter = true;
    QOBOstWString upper(L"x"), lower(L"x");
    float zone1[3] = {7, 7, 7}, zone2[3] = {7, 7, 7};
    target.GetInfo(type, hasDiameter, upper, lower, zone1, zone2);
    EXPECT_EQ(static_cast<int>(type), 0);
    EXPECT_FALSE(hasDiameter);
    EXPECT_EQ(narrow(upper) + narrow(lower), "");
    EXPECT_THAT(zone1, ElementsAre(0, 0, 0));
    EXPECT_THAT(zone2, ElementsAre(0, 0, 0));

    QOBOstPMIDatum datum = nth(firstView().GetDatumIterator(), 0);
    auto targets = datum.GetDatumTargetIterator();
    // Walked by hand because the order counts too: the ids must come in the order of
    // datumTargetIds, followed by the end, with the unresolved one kept in its place.
    ASSERT_TRUE(targets.Next());
    EXPECT_EQ(narrow(targets.Current().GetID()), "target-0-1");
    ASSERT_TRUE(targets.Next());
    EXPECT_EQ(narrow(targets.Current().GetID()), "target-elsewhere");  // known by id only
    EXPECT_EQ(narrow(targets.Current().GetLabel()), "");
    EXPECT_FALSE(targets.Next());
}

TEST_F(PmiReadOut, CapturesHandOutCameraTypeHiddenFlagsAndTheirAnnotations) {
    const model::PmiAnnotationSet& file = m_model.parts[0].pmi.sets[0];
    QOBOstPMIAnnotationSet set = nth(m_part.GetPMIData().GetSetIterator(), 0);
    for (std::size_t c = 0; c < file.captures.size(); ++c) {
        SCOPED_TRACE(c);
        const model::PmiCapture& expected = file.captures[c];
        QOBOstPMICapture capture = nth(set.GetCaptureIterator(), c);
        // Both flags start as the negation of what is expected, so leaving either unwritten fails
        // the checks below.
        bool captureHidden = !expected.attributes.captureHidden, current = !expected.attributes.current;
        QOBOstWString text;
        capture.GetAttributes(captureHidden, current, text);
        // IsHidden answers for the capture as an object and is separate from the captureHidden
        // attribute, so each is compared with its own field of the model.
        EXPECT_EQ(capture.IsHidden(), expected.hidden);
        EXPECT_EQ(captureHidden, expected.attributes.captureHidden);
        EXPECT_EQ(current, expected.attributes.current);
        QOBOstWString name;
        std::int32_t type = -1;
        float eye[3], target[3], up[3], angle = 0, zoom = 0;
        capture.GetCamera(name, type, eye, target, up, angle, zoom);
        EXPECT_EQ(type, expected.camera.type);
        EXPECT_EQ(zoom, expected.camera.orthographicZoomFactor);
        float origin[3] = {7, 7, 7}, normal[3] = {7, 7, 7};
        // The getters for the clipping plane and the hide-show flag answer whether the file has
        // the value, so the result is compared with has_value() and both kinds of capture pass
        // through the same loop.
        EXPECT_EQ(capture.GetClippingPlane(origin, normal), expected.clippingPlane.has_value());
        bool manage = false;
        EXPECT_EQ(capture.GetManageHideShowBodyFlag(manage), expected.manageHideShow.has_value());
        std::vector<std::string> names;
        auto annotations = capture.GetAnnotationIterator();
        while (annotations.Next()) names.push_back(narrow(annotations.Current().GetName()));
        EXPECT_THAT(names, ElementsAre("Annotation note-0-0", "Annotation gdt-0-0"));
    }
    // The generator makes a capture hidden as an object while its attribute flag is off.
    EXPECT_TRUE(file.captures[0].hidden && !file.captures[0].attributes.captureHidden);
}

TEST_F(PmiReadOut, RoughnessFieldsComeByIndexEmptyOnesToo) {
    QOBOstPMIRoughness roughness = nth(firstView().GetRoughnessIterator(), 0);
    std::vector<std::string> fields;
    for (std::int32_t i = 0; i < roughness.GetRoughnessFieldCount(); ++i)
        fields.push_back(narrow(roughness.GetRoughnessFieldAt(i)));
    // Empty fields keep their index: "N7" is found at 3, where dropping the two empty ones would
    // move it to 1.
    EXPECT_THAT(fields, ElementsAre("Ra 1.6", "", "", "N7"));
    // With four fields the valid indexes are 0 to 3, so these are the nearest ones outside at
    // either end; both must raise 2006 instead of giving an empty text.
    for (std::int32_t outside : {-1, 4}) {
        EXPECT_EQ(raisedBy([&] { roughness.GetRoughnessFieldAt(outside); }).GetErrorId(), 2006) << outside;
    }
    QOBOstPMILeader leader = nth(roughness.GetLeaderIterator(), 0);
    float point[2];
    // The point count is itself the first index past the end, so this holds for a leader of any
    // length.
    EXPECT_EQ(raisedBy([&] { leader.GetPoint(leader.GetPointCount(), point); }).GetErrorId(), 2006);
}

TEST_F(PmiReadOut, NotesAndPositionsCarryTheFilesValues) {
    const model::PmiNote& expected = modelView().notes[0];
    QOBOstPMINote note = nth(firstView().GetNoteIterator(), 0);
    EXPECT_EQ(note.IsFlagNote(), expected.flagNote);
    EXPECT_EQ(note.IsNOA(), expected.noa);
    // Takes the second run, which also shows that the iterator moves on and does not repeat the
    // first run's values.
    QOBOstPMINote::Text run = nth(note.GetTextIterator(), 1);
    EXPECT_EQ(narrow(run.text), expected.texts[1].text);  // escapes left in
    EXPECT_EQ(run.fontType, expected.texts[1].fontType);
    EXPECT_EQ(run.italic, expected.texts[1].italic);
    EXPECT_EQ(run.slant, expected.texts[1].slant);
    EXPECT_EQ(run.blue, expected.texts[1].rgba[2]);
    float position[2] = {7, 7}, angle = 7, depth = 7;
    QOBOstPMIOrientation orientation{};
    // The expectation follows the generated model, so the test holds whether or not the note has a
    // position; without one, depth must keep its starting 7.
    EXPECT_EQ(note.GetPositioning(position, orientation, angle, depth), expected.positioning.has_value());
    if (expected.positioning) {
        EXPECT_EQ(depth, expected.positioning->zDepth);
    } else {
        EXPECT_EQ(depth, 7);
    }
}

// Follows a link from the note to the kernel face it stands for, then ends the face's life while
// the handle is still held.
TEST_F(PmiReadOut, LinkedElementsResolveToThePartsEntitiesWhileTheyLive) {
    QOBOstPMINote note = nth(firstView().GetNoteIterator(), 0);
    QOBOstEntity linked = nth(note.GetLinkedElementIterator(), 0);
    EXPECT_EQ(static_cast<int>(linked.GetEntityType()), model::KernelEntity);
    QOBOstTeskEntity kernel;
    ASSERT_TRUE(linked.GetPartEntity(kernel));
    ENTITY* face = kernel.GetTeskEntity();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(is_FACE(face));
    QOBOstTeskSystem::ReleasePartEntities(m_entities);
    // The handle has to notice the release and answer null. The raw pointer in face cannot notice
    // it, so it must not be used from here on.
    EXPECT_EQ(kernel.GetTeskEntity(), nullptr);
}

TEST_F(PmiReadOut, ReadOutsCountWhileAnyHandleLivesAndKeepTheirModel) {
    // The part and root results already exist at this point, so holding a result does not count as
    // a read-out; the count rises once GetPMIData has been called.
    EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
    // Declared outside the block so that it outlives the data, set and view handles it was reached
    // through, and optional so that its own end can be timed.
    std::optional<QOBOstPMIDimension> dimension;
    {
        QOBOstPMIData pmi = m_part.GetPMIData();
        EXPECT_GT(ostrel::testing::liveReadOuts(), 0u);
        dimension = nth(nth(nth(pmi.GetSetIterator(), 0).GetViewIterator(), 0).GetDimensionIterator(), 0);
    }
    m_part = {};
    m_document.reset();
    m_structure = {};
    EXPECT_GT(ostrel::testing::liveReadOuts(), 0u);
    // The part, document and structure are gone, yet the dimension still answers with the file's
    // value, so the one remaining handle must keep what it reads alive.
    EXPECT_EQ(dimension->IsDriving(), modelView().dimensions[0].driving);
    dimension.reset();
    EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
    // A default-made handle has no model behind it and raises 2006, unlike the empty PMI data,
    // which answers with an empty iterator.
    EXPECT_EQ(raisedBy([] { QOBOstPMIDimension().IsDriving(); }).GetErrorId(), 2006);
}

}  // namespace
