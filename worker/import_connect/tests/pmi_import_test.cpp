// importPmi on kernel entities: which entities carry PMI, one view per display plane, what
// is sent and what is logged.
#include "pmi_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace zqk::ostrel::connect::testing {
namespace {

using ::testing::ElementsAre;

using PmiImport = PmiFixture;

// Runs importPmi and collectPmiEntities over kernel entities made by the test builders and checks
// which carriers are found, how they are grouped into views, and what is sent and logged. The
// usual path hangs an attribute on a body or a part of it, lists the body, and lets runSet answer
// the one set sent; the view ids show the order and the numbering of the views. Two more tests
// compare the plane hash with a second implementation and two runs with each other.
std::vector<std::wstring> viewIds(const ExcPMIAnnotationSet& set) {
    std::vector<std::wstring> ids;
    for (const auto& view : set.views()) ids.push_back(view.get()->id());
    return ids;
}

TEST_F(PmiImport, ANullListLogsNothingAndAnEmptyListLogsThatItFoundNone) {
    std::uint64_t counter = 1;
    // Called directly, since run takes the list by reference and could not pass null.
    importPmi(counter, nullptr, 7);
    EXPECT_EQ(log.count(4, "PMI"), 0u);
    ENTITY_LIST empty;
    EXPECT_TRUE(run(empty, 42).empty());
    EXPECT_EQ(log.count(4, "No PMI attributes found in entity list for block 42"), 1u);
}

TEST_F(PmiImport, AFaceOfABodyCarriesItsNoteIntoTheViewOfItsPlane) {
    BODY* body = box();
    auto* text = addText(body->faces()[2]);
    // The first vector is the normal, the second the direction. U is the direction y and V is x ×
    // y = z, so (5, 7, 9) lies at 7 along U and 9 along V.
    text->data().display = displayAt(QOBposition(5, 7, 9), QOBvector(1, 0, 0), QOBvector(0, 1, 0));
    ENTITY_LIST list;
    list.add(body);
    const auto set = runSet(list);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->name(), L"Default");
    EXPECT_EQ(set->blockId(), 7u);
    ASSERT_THAT(viewIds(*set), ElementsAre(L"view_0"));
    const ExcPMIAnnotationView& view = *set->views()[0];
    EXPECT_EQ(view.name(), L"View_0");
    EXPECT_EQ(view.vectorU().y(), 1);
    EXPECT_EQ(view.vectorV().z(), 1);
    ASSERT_EQ(view.notes().size(), 1u);
    EXPECT_EQ(view.notes()[0]->position().x(), 7);
    EXPECT_EQ(log.count(4, "Found 1 entities with PMI data for block 7"), 1u);
    EXPECT_EQ(log.count(4, "Sent PMI data for block 7 (1 views, 0 captures)"), 1u);
}

TEST_F(PmiImport, CarriersSharingAPlaneShareAViewAndEachCarrierStaysInItsFirstAttributesView) {
    BODY* body = box();
    addText(body->faces()[0]);  // plane z
    auto* tilted = addText(body->faces()[1]);
    tilted->data().display = displayAt(QOBposition(), QOBvector(1, 0, 0), QOBvector(0, 1, 0));
    // A carrier's first attribute picks the view for all of its attributes. This one lies in the
    // plane of view_0 but follows the tilted text into view_1.
    auto* second = addRoughness(body->faces()[1]);  // plane z, but after the tilted text
    (void)second;
    addGeomTol(body->edges()[0]);  // plane z
    ENTITY_LIST list;
    list.add(body);
    const auto set = runSet(list);
    ASSERT_TRUE(set);
    ASSERT_THAT(viewIds(*set), ElementsAre(L"view_0", L"view_1"));
    EXPECT_EQ(set->views()[0]->notes().size(), 1u);
    EXPECT_EQ(set->views()[0]->gdts().size(), 1u);
    EXPECT_EQ(set->views()[1]->notes().size(), 1u);
    EXPECT_EQ(set->views()[1]->roughnesses().size(), 1u);
}

TEST_F(PmiImport, AnAttributeWithoutDisplayPropertiesOrWithANormalAlongItsDirectionGetsTheKeyedAxesView) {
    BODY* body = box();
    addText(body)->data().display.reset();
    // Normal and direction are parallel, so their cross product is zero and spans no plane. The
    // axes view takes over, and (5, 7, 9) splits into the position (5, 7) and the depth 9.
    addText(body->faces()[0])->data().display = displayAt(QOBposition(5, 7, 9), QOBvector(0, 0, 1), QOBvector(0, 0, 3));
    ENTITY_LIST list;
    list.add(body);
    const auto set = runSet(list);
    ASSERT_TRUE(set);
    ASSERT_THAT(viewIds(*set), ElementsAre(L"view_0"));
    EXPECT_EQ(set->views()[0]->vectorU().x(), 1);
    EXPECT_EQ(set->views()[0]->vectorV().y(), 1);
    ASSERT_EQ(set->views()[0]->notes().size(), 2u);
    EXPECT_EQ(set->views()[0]->notes()[1]->position().x(), 5);
    EXPECT_EQ(set->views()[0]->notes()[1]->position().y(), 7);
    EXPECT_EQ(set->views()[0]->notes()[1]->zDepth(), 9);
}

TEST_F(PmiImport, ALoneCaptureIsSentAndABodyListedTwiceIsCollectedOnce) {
    QOBXPMI_CAPTURE* capture = keep(makeCapture());
    ENTITY_LIST list;
    list.add(capture);
    const auto set = runSet(list);
    ASSERT_TRUE(set);
    // A set with a capture and no view still goes out, whereas a run that yields neither sends
    // nothing.
    EXPECT_TRUE(set->views().empty());
    EXPECT_EQ(set->captures().size(), 1u);
    EXPECT_EQ(log.count(4, "Sent PMI data for block 7 (0 views, 1 captures)"), 1u);

    BODY* body = box();
    addText(body);
    ENTITY_LIST twice;
    ENTITY_LIST carriers;
    twice.add(body);
    twice.add(body);  // refused: the list holds each entity once
    collectPmiEntities(twice, carriers);
    // carriers already holds the body from the first call, so collecting again adds nothing.
    collectPmiEntities(twice, carriers);
    EXPECT_EQ(carriers.count(), 1);
}

TEST_F(PmiImport, AFaceStandingAloneInTheListIsNotCollectedButGroupsAndCollectionsAre) {
    BODY* body = box();
    addText(body->faces()[0]);
    QOBGROUP* group = keep(tesk::testing::makeGroup({}));
    addText(group);
    // Carries no PMI attribute and is left out, unlike the group with its text. The dimension is
    // PMI itself and needs no attribute to be collected.
    QOBCOLLECTION* bare = keep(tesk::testing::makeCollection({}));
    QOBXPMI_DIMENSION* dimension = keep(makeDimension());
    ENTITY_LIST list;
    for (ENTITY* e : {static_cast<ENTITY*>(body->faces()[0]), static_cast<ENTITY*>(group), static_cast<ENTITY*>(bare),
                      static_cast<ENTITY*>(dimension)})
        list.add(e);
    ENTITY_LIST carriers;
    collectPmiEntities(list, carriers);
    ASSERT_EQ(carriers.count(), 2);
    EXPECT_EQ(carriers[0], group);
    EXPECT_EQ(carriers[1], dimension);
}

TEST_F(PmiImport, AFailingSubEntityQueryLeavesTheBodyAlone) {
    BODY* body = box();
    addText(body);
    addText(body->faces()[0]);
    ENTITY_LIST list;
    list.add(body);
    ENTITY_LIST carriers;
    // The query for the faces fails, so the text on the face is not found; the body's own text is
    // still enough to collect the body. The hook is reset right after, so that the failure does
    // not reach later calls.
    tesk::testing::failCall("api_get_entities");
    collectPmiEntities(list, carriers);
    tesk::testing::reset();
    ASSERT_EQ(carriers.count(), 1);
    EXPECT_EQ(carriers[0], body);
}

TEST_F(PmiImport, ViewsThatYieldNothingAreCountedInTheLogButNotSent) {
    BODY* body = box();
    // A datum attribute without its object yields nothing, in the axes view.
    new ATTRIB_QOBXPMI_DATUM(body->faces()[0], nullptr);
    auto* text = addText(body->faces()[1]);
    text->data().display = displayAt(QOBposition(), QOBvector(0, 1, 0), QOBvector(1, 0, 0));
    ENTITY_LIST list;
    list.add(body);
    const auto set = runSet(list);
    ASSERT_TRUE(set);
    // The datum's view takes number 0 and is dropped when it turns out empty; the text's view
    // keeps number 1. The log still counts both.
    EXPECT_THAT(viewIds(*set), ElementsAre(L"view_1"));
    EXPECT_EQ(log.count(4, "Sent PMI data for block 7 (2 views, 0 captures)"), 1u);

    ENTITY_LIST nothing;
    BODY* empty = box();
    new ATTRIB_QOBXPMI_DATUM(empty, nullptr);
    nothing.add(empty);
    EXPECT_TRUE(run(nothing).empty());
    // The log keeps the lines of both runs, so a count of 1 means that the second run added none.
    EXPECT_EQ(log.count(4, "Sent PMI data"), 1u);
}

// FNV-1a 64 over the four bytes of each truncated coordinate, written out independently.
std::uint64_t independentHash(const double (&c)[6]) {
    std::uint64_t result = 0;
    for (int i = 0; i < 6; ++i) {
        // Truncation goes towards zero: -0.123456 gives -1234, where rounding down would give
        // -1235, and 0.99999 gives 9999.
        const std::int32_t k = static_cast<std::int32_t>(std::trunc(c[i] * 10000.0));
        unsigned char bytes[4];
        std::memcpy(bytes, &k, 4);  // little-endian here
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
        // XOR alone ignores order, so each coordinate's hash is shifted by its index; otherwise
        // swapping the normal and the direction would give the same result.
        result ^= h << i;
    }
    return result;
}

TEST_F(PmiImport, TheDisplayPlaneHashIsFnv1a64OverTheTruncatedCoordinates) {
    const double planes[][6] = {
        {1, 0, 0, 0, 1, 0}, {0.6, -0.8, 0, 0, 0, -1}, {0.70710678, 0.70710678, 0, -0.123456, 0.5, 0.99999}};
    for (const auto& c : planes) {
        EXPECT_EQ(hashDisplayPlane({QOBvector(c[0], c[1], c[2]), QOBvector(c[3], c[4], c[5])}), independentHash(c));
    }
}

TEST_F(PmiImport, TwoRunsGiveTheSameStreamAndTheRecordReadsBackEqual) {
    BODY* body = box();
    nameNarrow(addText(body), "N\xE9");
    auto* target = addDatumTarget(body->faces()[0]);
    addDatum(body->faces()[1], target->get_datum_target());
    addGeomTol(body->edges()[0]);
    // The zero normal here and the parallel vectors of the roughness below span no plane.
    // Normalising their cross product would divide zero by zero, and the search for nan at the end
    // checks that no such value reaches the record.
    addFlagNote(body->vertices()[0])->data().display = displayAt(QOBposition(1, 2, 3), QOBvector(), QOBvector(1, 0, 0));
    addRoughness(body->faces()[3])->data().display = displayAt(QOBposition(1, 2, 3), QOBvector(0, 0, 1),
                                                               QOBvector(0, 0, 1));
    QOBXPMI_DIMENSION* dimension = keep(makeDimension());
    QOBXPMI_CAPTURE* capture = keep(makeCapture());
    capture->add_member(dimension);
    ENTITY_LIST list;
    for (ENTITY* e : {static_cast<ENTITY*>(body), static_cast<ENTITY*>(dimension), static_cast<ENTITY*>(capture)})
        list.add(e);
    const auto first = run(list);
    // run starts its counter at 1 each time, so the two records can agree down to the text.
    const auto second = run(list);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const std::wstring text = envelopeText(first[0]);
    EXPECT_EQ(envelopeText(second[0]), text);
    EXPECT_EQ(envelopeText(readEnvelope(text, false)), text);
    for (const wchar_t* bad : {L"nan", L"NaN", L"inf", L"Inf"}) EXPECT_EQ(text.find(bad), std::wstring::npos) << bad;
    EXPECT_NE(text.find(L"N\u00e9"), std::wstring::npos);
}

}  // namespace
}  // namespace zqk::ostrel::connect::testing
