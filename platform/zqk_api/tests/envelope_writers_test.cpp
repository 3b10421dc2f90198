// The envelope text written straight from a record is the text of the record's JSON value,
// character for character: hand-made records at the edges, every class filled and fresh,
// and many generated records. A value JSON cannot carry is refused by both writers.
#include "test_records.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/testing/document_envelope.h"
#include "zqk_api/testing/generated_records.h"
#include "zqk_api/testing/record_filler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace zqk {
namespace {

using testing::writeEnvelopeBothWays;

// Makes wide text readable in a failure message. Printable ASCII passes through, and each other
// character becomes \x{N} with its code in decimal, so U+00E9 shows as \x{233}. A backslash in the
// text is not doubled, so the result is for reading and can't be turned back.
std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else out += "\\x{" + std::to_string(static_cast<std::uint32_t>(c)) + "}";
    }
    return out;
}

// Where two texts part, with a little of each around that place.
std::string whereTheyDiffer(const std::wstring& fromRecord, const std::wstring& fromDocument) {
    // Stops at the first unequal character or, when one text is the start of the other, at the
    // length of the shorter one.
    std::size_t at = 0;
    while (at < fromRecord.size() && at < fromDocument.size() && fromRecord[at] == fromDocument[at]) ++at;
    // Steps back up to 40 characters, so a difference at 100 shows characters 60 to 139. The start
    // never lies beyond the end of either text, which substr needs in order not to throw.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "texts part at " + std::to_string(at) + "\n  from the record:   " + narrow(fromRecord.substr(from, 80)) +
           "\n  from the document: " + narrow(fromDocument.substr(from, 80));
}

// Writes the record by both writers and compares the two texts. The ASSERT macros leave only this
// function, so a caller's loop goes on after a failure unless it checks for one itself.
void expectSameText(const std::shared_ptr<IExchangeObject>& record, const std::string& what) {
    const auto texts = writeEnvelopeBothWays(record);
    // Both results are checked for a value before they are dereferenced below.
    ASSERT_TRUE(texts.fromDocument.has_value()) << what << ": the document writer refused the record";
    ASSERT_TRUE(texts.fromRecord.has_value()) << what << ": the text writer refused what the document writer wrote";
    // Compared by hand rather than with EXPECT_EQ, so a failure shows the short stretch around the
    // difference and not two whole envelopes.
    if (*texts.fromRecord != *texts.fromDocument) {
        ADD_FAILURE() << what << ": " << whereTheyDiffer(*texts.fromRecord, *texts.fromDocument);
    }
}

// ---------------------------------------------------------------------------------------
// Hand-made records.

const std::wstring kAwkwardText = std::wstring(L"\"quoted\" back\\slash /slash ") + L'\0' + L"\x01\t\n\r\x1f\x7f" +
                                  L"\u00e9\u00ff \u20ac \u6f22\u5b57 \U0001D11E " + static_cast<wchar_t>(0xD800) +
                                  static_cast<wchar_t>(0x110000) + static_cast<wchar_t>(-1);

// Each number goes through every annotation kind below. Negative zero must keep its sign, the
// largest and the subnormal values use the ends of the exponent range, 9007199254740993 is 2^53 +
// 1 and so is stored as its neighbour 9007199254740992, and 0.1 + 0.2 needs 17 digits to be told
// from 0.3.
const std::vector<double> kExtremeNumbers = {
    0.0,
    -0.0,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    1e21,
    1e-7,
    9007199254740993.0,
    0.1 + 0.2,
    -1.0 / 3.0,
};

// An entity with its path filled in. The subentity id is the largest 64-bit value,
// 18446744073709551615, which fits neither a signed integer nor, exactly, a double, so a writer
// that takes either detour gives other digits.
std::shared_ptr<ExcEntity> entityAt(const std::wstring& id) {
    auto path = std::make_shared<ExcFullSubentPath>();
    path->setRefs({id, kAwkwardText});
    path->setSubentId(std::numeric_limits<std::uint64_t>::max());
    path->setSubentType(ExcFullSubentPath::ESubentType::Edge);
    auto entity = std::make_shared<ExcEntity>();
    entity->setType(ExcEntity::EType::Path);
    entity->setId(id);
    entity->setFsp(path);
    return entity;
}

// Fills what all annotation kinds share, so each kind meets the same edges through its own writing
// code. The number is used with both signs: for 0.0 the position becomes (0.0, -0.0).
void setCommonParts(ExcPMIAnnotation& annotation, const std::wstring& id, double number) {
    annotation.setId(id);
    annotation.setName(kAwkwardText);
    annotation.setPosition(ExcVector2d(number, -number));
    annotation.setAngle(number);
    annotation.setZDepth(-number);
    annotation.addLinkedElement(entityAt(id));
    // A null between real list members: the writers must agree on how the gap looks, not just
    // avoid following the pointer.
    annotation.addLinkedElement(nullptr);
    auto leader = std::make_shared<ExcPMILeader>();
    leader->addPoint(ExcVector2d(1, 2));
    leader->addPoint(ExcVector2d(number, 0.5));
    annotation.addLeader(leader);
    // A leader without points beside one with two, so an empty inner list is written as well.
    annotation.addLeader(std::make_shared<ExcPMILeader>());
}

// Sets the string below to empty on purpose and puts a plus-minus sign, which is outside ASCII,
// before the one above.
std::shared_ptr<ExcPMIText> pmiText(const std::wstring& text) {
    auto texts = std::make_shared<ExcPMIText>();
    texts->setAfterString(text);
    texts->setBelowString(L"");
    texts->setUpperString(L"\u00b1" + text);
    return texts;
}

// One view holding every annotation kind, each with its values at an edge.
std::shared_ptr<ExcPMIAnnotationView> viewWithEveryKind(double number) {
    // The annotations carry the ids pmi_1 to pmi_6. The datum's target list and the tolerance
    // frame's modified datum name other annotations by these ids, and the capture built further
    // down names pmi_1.
    auto view = std::make_shared<ExcPMIAnnotationView>();
    view->setName(L"View_0");
    view->setId(L"view_0");
    view->setVectorU(ExcVector3d(number, 0, 1));

    auto note = std::make_shared<ExcPMINote>();
    setCommonParts(*note, L"pmi_1", number);
    ExcPMINote::Text run;
    run.setLabel(kAwkwardText);
    run.setHeight(number);
    run.setRGBA(0, 0.5, number, 1);
    note->addText(run);
    // A default run after the filled one, so untouched members are compared too.
    note->addText(ExcPMINote::Text());
    note->setFlagNote(true);
    view->addNote(note);

    auto datum = std::make_shared<ExcPMIDatum>();
    setCommonParts(*datum, L"pmi_2", number);
    datum->setLabel(L"A");
    datum->addTargetId(L"pmi_3");
    datum->addTargetId(L"");
    view->addDatum(datum);

    auto target = std::make_shared<ExcPMIDatumTarget>();
    setCommonParts(*target, L"pmi_3", number);
    // The smallest 32-bit integer as an enumeration value makes both writers put out a negative
    // number where small positive ones are usual.
    target->setTargetType(static_cast<ExcPMIDatumTarget::EType>(std::numeric_limits<std::int32_t>::min()));
    target->setZonePoint1(ExcVector3d(number, number, number));
    view->addDatumTarget(target);

    auto gdt = std::make_shared<ExcPMIGDT>();
    setCommonParts(*gdt, L"pmi_4", number);
    gdt->setNote(pmiText(kAwkwardText));
    ExcPMIGDT::Row row;
    // One modifier is added without a value and the next with one, since the two forms may be
    // written differently.
    row.addZoneModifier(static_cast<ExcPMIGDT::EToleranceModifier>(2));
    row.addZoneModifier(static_cast<ExcPMIGDT::EToleranceModifier>(5), number);
    row.setToleranceValue(number);
    auto frame = std::make_shared<ExcPMIGDT::Frame>();
    ExcPMIGDT::DatumRef withText;
    withText.setLabel(L"A");
    withText.setText(pmiText(L"MMC"));
    ExcPMIGDT::ModifiedDatum modified;
    modified.setDatumId(L"pmi_2");
    modified.addZoneModifier(static_cast<ExcPMIGDT::EToleranceModifier>(5));
    withText.addModifiedDatum(modified);
    frame->addDatumRef(withText);
    // A reference without text or modified datums follows the full one, and likewise a default row
    // follows the full row below.
    frame->addDatumRef(ExcPMIGDT::DatumRef());
    row.setReferenceFrame(frame);
    gdt->addGdtRow(row);
    gdt->addGdtRow(ExcPMIGDT::Row());
    view->addGdt(gdt);

    auto dimension = std::make_shared<ExcPMIDimension>();
    setCommonParts(*dimension, L"pmi_5", number);
    dimension->setValue(number);
    // The two precisions take the opposite ends of the 32-bit range, -2147483648 and 2147483647.
    dimension->setValuePrecision(std::numeric_limits<std::int32_t>::min());
    dimension->setTolerancePrecisionValue(std::numeric_limits<std::int32_t>::max());
    dimension->setNumericalToleranceUpper(number);
    dimension->setAlphanumericalToleranceLower(kAwkwardText);
    dimension->setLineStart(ExcVector2d(number, 0));
    view->addDimension(dimension);
    // A dimension with nothing set, not even the common parts, shows that the writers agree on its
    // defaults.
    view->addDimension(std::make_shared<ExcPMIDimension>());

    auto roughness = std::make_shared<ExcPMIRoughness>();
    setCommonParts(*roughness, L"pmi_6", number);
    roughness->addField(L"Ra 0.8");
    // An empty string in the middle of the list must keep its place between its neighbours.
    roughness->addField(L"");
    roughness->addField(kAwkwardText);
    view->addRoughness(roughness);
    return view;
}

// A capture with camera, clipping plane, annotation id and body. The number reaches it in three
// places: the eye, the zoom factor and the plane.
std::shared_ptr<ExcPMICapture> capture(double number) {
    auto capture = std::make_shared<ExcPMICapture>();
    capture->setId(L"pmi_7");
    capture->setName(kAwkwardText);
    ExcCamera camera;
    camera.setType(ExcCamera::EType::Orthographic);
    camera.setEye(ExcVector3d(number, 1, 2));
    camera.setOrthographicZoomFactor(number);
    capture->setCamera(camera);
    auto plane = std::make_shared<ExcClippingPlane>();
    // Only the coefficient at index 3 is set; the others stay as the plane was built.
    plane->setCoefficient(3, number);
    capture->setClippingPlane(plane);
    capture->addAnnotationId(L"pmi_1");
    capture->addBody(entityAt(L"body"));
    return capture;
}

// Puts PMI data into the block record that the envelope is written from. A null argument is a case
// of its own: the block then has no PMI. The block id is again the largest 64-bit value.
std::shared_ptr<IExchangeObject> mechanicalData(std::shared_ptr<ExcPMIData> pmi) {
    auto data = std::make_shared<ExcBlockMechanicalData>();
    data->setBlockId(std::numeric_limits<std::uint64_t>::max());
    data->setPMIData(std::move(pmi));
    data->setLogFile(kAwkwardText);
    return data;
}

std::shared_ptr<ExcPMIData> pmiWithSet(std::shared_ptr<ExcPMIAnnotationSet> set) {
    auto data = std::make_shared<ExcPMIData>();
    data->addAnnotationSet(std::move(set));
    return data;
}

// Manufacturing and material parts that write themselves: patterns through a link to their
// base, hole features with their hole record, unit components.
std::shared_ptr<IExchangeObject> manufacturingAndMaterials() {
    auto mfg = std::make_shared<ExcMfgData>();
    auto feature = std::make_shared<ExcMfgFeatureUnclassified>();
    auto pattern = std::make_shared<ExcMfgPatternCircular>();
    // Negative zero, a large and a small number in one vector, so their forms are checked here
    // too, outside the annotations.
    pattern->setAnchorPoint(ExcVector3d(-0.0, 1e21, 1e-7));
    feature->setPattern(pattern);
    mfg->addUnclassifiedFeature(feature);
    // A feature without a pattern, the absent counterpart of the link set above.
    mfg->addUnclassifiedFeature(std::make_shared<ExcMfgFeatureUnclassified>());
    auto hole = std::make_shared<ExcMfgFeatureHoleType<ExcMfgCounterBoreHole>>();
    auto bore = std::make_shared<ExcMfgCounterBoreHole>();
    bore->setDiameter(std::numeric_limits<double>::denorm_min());
    hole->setHole(bore);
    mfg->addCounterBoreHole(hole);
    // A hole feature whose hole record was never set, next to one that has it.
    mfg->addCounterBoreHole(std::make_shared<ExcMfgFeatureHoleType<ExcMfgCounterBoreHole>>());

    auto misc = std::make_shared<ExcMechanicalMiscData>();
    auto material = std::make_shared<ExcMiscMaterial>();
    auto density = std::make_shared<ExcMiscMaterialProperty>();
    density->setValue(7.85e-6);
    ExcMiscMaterialProperty::Unit unit;
    auto mass = std::make_shared<ExcUnitComponent<EMassUnitType>>();
    mass->setDimension(std::numeric_limits<std::int32_t>::min());
    unit.setMass(mass);
    density->setUnit(unit);
    material->set(ExcMiscMaterial::EProperty::Density, density);
    // Stores a property that is present by key but null, beside the filled density.
    material->set(ExcMiscMaterial::EProperty::ShearModulus, nullptr);
    misc->addMaterial(material);

    auto data = std::make_shared<ExcBlockMechanicalData>();
    data->setManufacturingData(mfg);
    data->setMiscData(misc);
    return data;
}

std::shared_ptr<IExchangeObject> probeRecord() {
    auto probe = std::make_shared<test::ProbeRecord>();
    probe->label = kAwkwardText;
    probe->count = -3;
    return probe;
}

// A named recipe. The record is built only when the case runs, so a failure while building it is
// reported under the case's name.
struct HandMadeCase {
    std::string name;
    std::function<std::shared_ptr<IExchangeObject>()> make;
};

// Collects three groups: small records with missing or empty parts, one full record for each
// extreme number, and a fresh and a filled object of each class the factory knows. A class newly
// registered there is covered without a change here.
std::vector<HandMadeCase> handMadeCases() {
    std::vector<HandMadeCase> cases = {
        {"mechanical data without PMI", [] { return mechanicalData(nullptr); }},
        {"PMI without annotation sets", [] { return mechanicalData(std::make_shared<ExcPMIData>()); }},
        {"annotation set with empty lists",
         [] { return mechanicalData(pmiWithSet(std::make_shared<ExcPMIAnnotationSet>())); }},
        {"view with empty lists and a null view",
         [] {
             auto set = std::make_shared<ExcPMIAnnotationSet>();
             set->addView(std::make_shared<ExcPMIAnnotationView>());
             set->addView(nullptr);
             set->addCapture(nullptr);
             return mechanicalData(pmiWithSet(set));
         }},
        {"manufacturing parts and materials", manufacturingAndMaterials},
        {"record that writes itself", probeRecord},
    };
    // The case name carries the index into kExtremeNumbers instead of the value, so "number 1" is
    // negative zero. The lambda copies the number because it runs after this loop has ended.
    for (std::size_t i = 0; i < kExtremeNumbers.size(); ++i) {
        const double number = kExtremeNumbers[i];
        cases.push_back({"every annotation kind, number " + std::to_string(i), [number] {
                             auto set = std::make_shared<ExcPMIAnnotationSet>();
                             set->setName(L"Default");
                             set->setStandart(kAwkwardText);
                             set->addView(viewWithEveryKind(number));
                             // The same view with the sign turned, so positive entries of the list
                             // are also tried as negative ones and the reverse.
                             set->addView(viewWithEveryKind(-number));
                             set->addCapture(capture(number));
                             set->addConstructedGeometry(entityAt(L"geometry"));
                             return mechanicalData(pmiWithSet(set));
                         }});
    }
    for (const std::wstring& name : ExchangeObjectFactory::instance().classNames()) {
        // Copies character by character, which suits class names in plain ASCII.
        const std::string narrowName(name.begin(), name.end());
        cases.push_back({"fresh " + narrowName, [name] { return ExchangeObjectFactory::instance().create(name); }});
        cases.push_back({"filled " + narrowName, [name] { return testing::makeFilledObject(name); }});
    }
    return cases;
}

TEST(EnvelopeWriters, HandMadeRecordsGiveTheDocumentsText) {
    for (const auto& c : handMadeCases()) {
        SCOPED_TRACE(c.name);
        auto record = c.make();
        // A null record ends the whole test, while a difference in the texts is noted and the next
        // case still runs.
        ASSERT_NE(record, nullptr);
        expectSameText(record, c.name);
    }
}

// ---------------------------------------------------------------------------------------
// Generated records.

TEST(EnvelopeWriters, GeneratedRecordsOfEveryClassGiveTheDocumentsText) {
    constexpr int kRecordsPerClass = 150;
    for (const std::wstring& name : testing::filledClassNames()) {
        for (int seed = 0; seed < kRecordsPerClass; ++seed) {
            // The bits depend only on the seed and the length of the class name, so a reported
            // failure can be repeated. Seed 2 with a name of 10 characters gives 2 * 7919 + 10 =
            // 15848.
            testing::RandomBits bits(static_cast<std::uint64_t>(seed) * 7919 + name.size());
            auto record = testing::makeGeneratedObject(name, bits);
            ASSERT_NE(record, nullptr);
            expectSameText(record, std::string(name.begin(), name.end()) + " seed " + std::to_string(seed));
            // Stops at the first bad record, as one fault in a writer could otherwise fail 150
            // times for a class. The leading colons are needed because plain testing means
            // zqk::testing here.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Values JSON cannot carry.

std::shared_ptr<IExchangeObject> noteAt(double x) {
    // Starts from a view that is finite throughout and then replaces only the note's position, so
    // a refusal can come from no other number.
    auto set = std::make_shared<ExcPMIAnnotationSet>();
    set->addView(viewWithEveryKind(1.5));
    set->views().back()->notes().back()->setPosition(ExcVector2d(x, 0));
    return mechanicalData(pmiWithSet(set));
}

// Takes the bad number down to a face's vertex list, where it is a float and not a double. A
// finite value stands before it, so the list has already been begun when the bad one is met.
std::shared_ptr<IExchangeObject> meshVertexAt(float x) {
    auto face = std::make_shared<ExcVisuFace>();
    face->setVertices({0.0f, x});
    auto mesh = std::make_shared<ExcVisuMesh>();
    mesh->setFaces({face});
    auto node = std::make_shared<ExcVisuNode>();
    node->setMesh(mesh);
    auto data = std::make_shared<ExcVisualizationData>();
    data->setSceneRootNodes({node});
    auto visualization = std::make_shared<ExcBlockVisualization>();
    visualization->setVisualizationData(data);
    return visualization;
}

// Places the number in the last component of a pattern's anchor, reached through the manufacturing
// data instead of the PMI.
std::shared_ptr<IExchangeObject> patternAnchorAt(double x) {
    auto pattern = std::make_shared<ExcMfgPatternRectangular>();
    pattern->setAnchorPoint(ExcVector3d(0, 0, x));
    auto feature = std::make_shared<ExcMfgFeatureUnclassified>();
    feature->setPattern(pattern);
    auto mfg = std::make_shared<ExcMfgData>();
    mfg->addUnclassifiedFeature(feature);
    auto data = std::make_shared<ExcBlockMechanicalData>();
    data->setManufacturingData(mfg);
    return data;
}

TEST(EnvelopeWriters, BothRefuseNaNAndInfinitiesWhereverTheyStand) {
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // NaN and the infinities stay what they are in the cast to float, so all three records
        // carry the same kind of bad value.
        for (const auto& record : {noteAt(bad), meshVertexAt(static_cast<float>(bad)), patternAnchorAt(bad)}) {
            const auto texts = writeEnvelopeBothWays(record);
            // If the text was written after all, the message shows it; value_or keeps the message
            // valid when there is none.
            EXPECT_FALSE(texts.fromRecord.has_value()) << "written: " << narrow(texts.fromRecord.value_or(L""));
            EXPECT_FALSE(texts.fromDocument.has_value());
        }
    }
    // The same records with a finite number are written, so the refusal is the number's.
    for (const auto& record : {noteAt(2.5), meshVertexAt(2.5f), patternAnchorAt(2.5)}) expectSameText(record, "finite");
}

TEST(EnvelopeWriters, GeneratedRecordsWithNonFiniteNumbersAreRefusedByBothOrWrittenAlike) {
    testing::GeneratedValues values;
    // Lets the generator produce NaN and infinities, though a given record need not hold one. That
    // is why the test demands equal decisions and not a refusal each time.
    values.nonFiniteNumbers = true;
    int refused = 0;
    for (int seed = 0; seed < 300; ++seed) {
        testing::RandomBits bits(static_cast<std::uint64_t>(seed));
        auto record = testing::makeGeneratedObject(L"ExcBlockMechanicalData", bits, values);
        const auto texts = writeEnvelopeBothWays(record);
        // Must come before the comparison below: once both decisions are known to be equal, a text
        // from the record means that the document's text can be dereferenced too.
        ASSERT_EQ(texts.fromRecord.has_value(), texts.fromDocument.has_value()) << "seed " << seed;
        if (!texts.fromRecord) ++refused;
        else EXPECT_EQ(*texts.fromRecord, *texts.fromDocument) << "seed " << seed;
    }
    // Without a single refusal the loop would have compared only ordinary records and proved
    // nothing about bad numbers.
    EXPECT_GT(refused, 0) << "no generated record held a NaN or an infinity";
}

TEST(EnvelopeWriters, StreamWriterWritesTheSameTextOrNothing) {
    auto good = noteAt(0.25);
    // The same wrapper is used for both records, so set has to replace the good one with the one
    // to be refused.
    ExchangeObjectWrapper wrapper;
    wrapper.set(good);
    std::wostringstream out;
    wrapper.writeObject(out);
    EXPECT_EQ(out.str(), testing::documentEnvelopeText(good));

    wrapper.set(noteAt(std::nan("")));
    std::wostringstream refused;
    EXPECT_THROW(wrapper.writeObject(refused), JsonWriteError);
    // The refusal has to come before anything reaches the stream, so a caller who catches the
    // error is not left with half an envelope.
    EXPECT_TRUE(refused.str().empty());
}

}  // namespace
}  // namespace zqk
