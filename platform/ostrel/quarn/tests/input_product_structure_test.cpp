/*
 * Checks that a product structure imported from a file answers its getters with the values of the
 * model the file was written from. A test builds or generates a Model, makes its changes in
 * memory, writes it out and imports the file with an empty policy; the returned structure and the
 * reference and instance handles taken from it are then compared with what went in. Several tests
 * rely on the ids and vector positions that threeLevels sets up. The last ones cover requests that
 * must fail, the lifetime of handles and a model the importer must reject.
 */
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "quarn_test_support.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace quarn_test;
using ostrel::model::Instance;
using ostrel::model::LineKind;
using ostrel::model::Model;
using ostrel::model::Reference;

Instance placing(std::uint32_t target, std::string name = {}) {
    Instance instance;
    instance.target = target;
    instance.name = std::move(name);
    return instance;
}

Reference reference(std::uint32_t id, std::string name, bool part, std::vector<Instance> instances = {}) {
    Reference ref;
    ref.id = id;
    ref.name = std::move(name);
    ref.part = part;
    ref.instances = std::move(instances);
    return ref;
}

// Three levels: the root assembly 10 holds assembly 20 and part 30; 20 holds 30 again and
// part 40. Listed out of walk order, and with a reference no root reaches (50), so neither the
// file's order nor the post-order of blocks passes for first discovery.
Model threeLevels() {
    Model model;
    model.signature = ostrel::model::makeSignature(LineKind::VelkorV5Product);
    // The discovery-order test expects this to read back as Inch, so the two change together.
    model.units = 8;
    ostrel::model::Structure& s = model.structure;
    s.productName = "Gearbox";
    s.productConfigurationName = "Default";
    // Tests change these entries by position: 0 is id 40, 1 is 30, 2 is 20, 3 is 10 and 4 is 50. A
    // new reference belongs at the end, or those indexes would hit other entries.
    s.references.push_back(reference(40, "Nut", true));
    s.references.push_back(reference(30, "Bolt", true));
    s.references.push_back(reference(20, "Housing", false, {placing(30, "Bolt.2"), placing(40)}));
    s.references.push_back(reference(10, "Gearbox", false, {placing(20, "Housing.1"), placing(30, "Bolt.1")}));
    s.references.push_back(reference(50, "Spare", true));
    s.roots.push_back(placing(10, "Gearbox.1"));
    return model;
}

class InputProductStructure : public EngineFolder {
protected:
    // The document, importer and policy are gone when the structure is returned, so the getters
    // have to work without them. An import error leaves as an exception and no structure comes
    // back; a test that needs to look at it afterwards makes these calls itself.
    QOBOstInputProductStructure import(const fs::path& file) {
        QOBOstDocument document(wide(file));
        QOBOstInputProductStructure structure;
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
        return structure;
    }
    static std::vector<std::uint32_t> uniqueIds(const QOBOstInputProductStructure& structure) {
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i)
            ids.push_back(structure.GetUniqueReference(i).GetUniqueID());
        return ids;
    }
};

TEST_F(InputProductStructure, ListsUniqueReferencesInFirstDiscoveryOrderAcrossThreeLevels) {
    const QOBOstInputProductStructure structure = import(writeModel("gearbox.vlkproduct", threeLevels()));
    // From root 10 the walk meets 20, then 30 and 40, and the second use of 30 adds nothing. The
    // file's order would start with 40, a post-order walk with 30.
    EXPECT_EQ(uniqueIds(structure), (std::vector<std::uint32_t>{10, 20, 30, 40}));
    EXPECT_EQ(narrow(structure.GetProductName()), "Gearbox");
    EXPECT_EQ(narrow(structure.GetProductConfigurationName()), "Default");
    EXPECT_EQ(structure.GetUnits(), QOBOstLengthUnitType::Inch);
    ASSERT_EQ(structure.GetRootInstancesCount(), 1u);

    // The shared part is one reference, reached through both of its instances.
    const QOBOstInputPSReference root = structure.GetRootInstance(0).GetReference();
    const QOBOstInputPSReference housing = root.GetInstance(0).GetReference();
    EXPECT_EQ(root.GetInstance(1).GetReference().GetUniqueID(), 30u);
    EXPECT_EQ(housing.GetInstance(0).GetReference().GetUniqueID(), 30u);
    EXPECT_EQ(narrow(housing.GetInstance(0).GetInstanceName()), "Bolt.2");
    EXPECT_FALSE(housing.IsPart());
    // Reference 50 isn't in the unique list, yet it's found by id: the lookup also covers
    // references that no root reaches.
    EXPECT_TRUE(structure.GetReferenceFromId(50).IsPart());
    EXPECT_EQ(narrow(structure.GetReferenceFromId(50).GetReferenceName()), "Spare");
}

// Texts widen from UTF-8 whether they are plain ASCII, start with ASCII or not, or hold
// characters of two, three and four bytes.
TEST_F(InputProductStructure, TextGettersWidenEveryUtf8Text) {
    // One literal is split after \xA9 because a hex escape takes in all hex digits that follow,
    // and the c of crou is one. The four-byte case expects \U0001F600, which holds whether wchar_t
    // has two bytes or four.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"Bolt M8", L"Bolt M8"},
        {"", L""},
        {"Bolt \xC3\xA9"
         "crou",
         L"Bolt \u00E9crou"},
        {"\xE6\x97\xA5\xE6\x9C\xAC part", L"\u65E5\u672C part"},
        {"Gear \xF0\x9F\x98\x80 end", L"Gear \U0001F600 end"},
    };
    Model model = threeLevels();
    // These get ids 100 to 104 and are placed by no instance, so they have to be read through
    // GetReferenceFromId.
    for (std::size_t i = 0; i < cases.size(); ++i)
        model.structure.references.push_back(reference(static_cast<std::uint32_t>(100 + i), cases[i].first, true));
    const QOBOstInputProductStructure structure = import(writeModel("names.vlkproduct", model));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(std::wstring(
                      structure.GetReferenceFromId(static_cast<std::uint32_t>(100 + i)).GetReferenceName().ToWChar()),
                  cases[i].second);
    }
}

TEST_F(InputProductStructure, OptionalGettersAnswerFalseForAbsentMembersAndLeaveTheirOutValues) {
    Model model = threeLevels();
    // Position 3 is the root assembly 10, and its first instance places 20; its second, Bolt.1,
    // stays bare for comparison. This reference into the vector holds only while nothing is added
    // to it, and the changes must come before writeModel, since the import sees only the file.
    Instance& full = model.structure.references[3].instances[0];
    full.guid = "{8F0C}";
    full.persistentId = "pid-7";
    full.persistentName = "Housing#1";
    full.rgb = ostrel::model::Rgb16{1, 2, 65535};
    // Doesn't fit in 8 bits: a getter that narrowed it to a byte would answer 300 - 256 = 44.
    full.alpha = 300;
    full.hidden = true;
    full.suppressed = true;
    full.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    full.translation = {5, 6, 7};
    model.structure.worldOrientation = 2;
    model.structure.references[2].worldOrientation = 1;
    model.structure.references[2].storageName = "housing.vlkpart";
    const QOBOstInputProductStructure structure = import(writeModel("gearbox.vlkproduct", model));

    const QOBOstInputPSReference root = structure.GetReferenceFromId(10);
    struct Case {
        const char* what;
        QOBOstInputPSInstance instance;
        bool present;
    };
    const Case cases[] = {
        {"every optional member given", root.GetInstance(0), true},
        {"none given", root.GetInstance(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QOBOstWString guid = L"unchanged", pid = L"unchanged", persistentName = L"unchanged";
        std::uint16_t r = 9, g = 9, b = 9, a = 9;
        EXPECT_EQ(c.instance.GetGUID(guid), c.present);
        EXPECT_EQ(c.instance.GetPID(pid), c.present);
        EXPECT_EQ(c.instance.GetPersistentName(persistentName), c.present);
        EXPECT_EQ(c.instance.GetRGBColor(r, g, b), c.present);
        EXPECT_EQ(c.instance.GetAlphaColor(a), c.present);
        EXPECT_EQ(narrow(guid), c.present ? "{8F0C}" : "unchanged");
        EXPECT_EQ(narrow(pid), c.present ? "pid-7" : "unchanged");
        EXPECT_EQ(narrow(persistentName), c.present ? "Housing#1" : "unchanged");
        EXPECT_EQ((std::vector<int>{r, g, b, a}),
                  c.present ? (std::vector<int>{1, 2, 65535, 300}) : (std::vector<int>{9, 9, 9, 9}));
        // These two getters answer true for both instances. Each flag starts as the opposite of
        // the expected value, so answering true without writing it fails; for the bare instance it
        // starts true and must become false.
        bool hidden = !c.present, suppressed = !c.present;
        EXPECT_TRUE(c.instance.GetHidden(hidden));
        EXPECT_TRUE(c.instance.GetSuppressed(suppressed));
        EXPECT_EQ(hidden, c.present);
        EXPECT_EQ(suppressed, c.present);
    }

    // The arrays aren't cleared between the two instances, so the second call has to overwrite the
    // first result: [0][1] goes from 1 to 0 and translation[2] from 7 to 0.
    double matrix[3][3] = {};
    double translation[3] = {};
    root.GetInstance(0).GetInstancePositionMatrix(matrix, translation);
    EXPECT_EQ(matrix[0][1], 1.0);  // rows as the file lists them
    EXPECT_EQ(matrix[1][0], -1.0);
    EXPECT_EQ(translation[2], 7.0);
    root.GetInstance(1).GetInstancePositionMatrix(matrix, translation);
    EXPECT_EQ(matrix[0][0], 1.0);
    EXPECT_EQ(matrix[0][1], 0.0);
    EXPECT_EQ(translation[2], 0.0);

    std::int32_t orientation = -1;
    EXPECT_TRUE(structure.GetWorldOrientation(orientation));
    EXPECT_EQ(orientation, 2);
    EXPECT_TRUE(structure.GetReferenceFromId(20).GetWorldOrientation(orientation));
    EXPECT_EQ(orientation, 1);
    // Reset so that the false answer below can be seen to leave the value alone.
    orientation = -1;
    EXPECT_FALSE(structure.GetReferenceFromId(30).GetWorldOrientation(orientation));
    EXPECT_EQ(orientation, -1);
    EXPECT_EQ(narrow(structure.GetReferenceFromId(20).GetStorageName()), "housing.vlkpart");
    EXPECT_EQ(narrow(structure.GetReferenceFromId(30).GetStorageName()), "");
}

// Every getter against the generated model it reads, over shapes that share parts, nest and
// leave optional members out in places.
TEST_F(InputProductStructure, GettersAnswerWhatTheGeneratedModelHolds) {
    ostrel::model::GeneratorOptions options;
    options.parts = 6;
    options.depth = 4;
    options.sharedUses = 5;
    // Kept as a local object because byId and expected point into its references; it must outlive
    // them and stay unchanged.
    const Model model = ostrel::model::generateSet(options).front().model;
    const QOBOstInputProductStructure structure = import(writeModel("generated.vlkproduct", model));

    std::map<std::uint32_t, const Reference*> byId;
    for (const Reference& ref : model.structure.references) byId[ref.id] = &ref;
    std::set<std::uint32_t> listed;
    for (std::size_t u = 0; u < structure.GetUniqueReferencesCount(); ++u) {
        const QOBOstInputPSReference ref = structure.GetUniqueReference(u);
        const Reference& expected = *byId.at(ref.GetUniqueID());
        SCOPED_TRACE("reference " + std::to_string(expected.id));
        EXPECT_TRUE(listed.insert(expected.id).second) << "listed twice";
        EXPECT_EQ(narrow(ref.GetReferenceName()), expected.name);
        EXPECT_EQ(narrow(ref.GetStorageName()), expected.storageName);
        EXPECT_EQ(ref.IsPart(), expected.part);
        std::int32_t orientation = 0;
        EXPECT_EQ(ref.GetWorldOrientation(orientation), expected.worldOrientation.has_value());
        // Ends the test on a wrong count, since the loop below indexes the handle by the model's
        // count.
        ASSERT_EQ(ref.GetInstancesCount(), expected.instances.size());
        for (std::size_t i = 0; i < expected.instances.size(); ++i) {
            const Instance& want = expected.instances[i];
            const QOBOstInputPSInstance got = ref.GetInstance(i);
            // Shared by the PID and GUID calls, so the PID is compared before GetGUID can
            // overwrite it. For GUID and colour only presence is checked here.
            QOBOstWString text;
            EXPECT_EQ(got.GetPID(text), want.persistentId.has_value());
            if (want.persistentId) {
                EXPECT_EQ(narrow(text), *want.persistentId);
            }
            EXPECT_EQ(got.GetGUID(text), want.guid.has_value());
            std::uint16_t r = 0, g = 0, b = 0;
            EXPECT_EQ(got.GetRGBColor(r, g, b), want.rgb.has_value());
            EXPECT_EQ(narrow(got.GetInstanceName()), want.name);
            EXPECT_EQ(got.GetReference().GetUniqueID(), want.target);
            // Every reference an instance reaches is listed, before or after.
            EXPECT_NO_THROW(structure.GetReferenceFromId(want.target));
        }
        EXPECT_EQ(structure.GetReferenceFromId(expected.id).GetUniqueID(), expected.id);
    }
    // The generated shape reaches every reference it has.
    EXPECT_EQ(listed.size(), model.structure.references.size());
}

TEST_F(InputProductStructure, RequestsItCannotAnswerRaiseAnInvalidRequest) {
    const QOBOstInputProductStructure structure = import(writeModel("gearbox.vlkproduct", threeLevels()));
    const QOBOstInputProductStructure empty;
    // The indexes are the first ones past the end: one root makes 1 invalid, four unique
    // references make 4 invalid, and part 30 has no instances, so even 0 fails. The lambdas refer
    // to structure and empty, which must outlive the table.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"root past the end", [&] { structure.GetRootInstance(1); }},
        {"unique reference past the end", [&] { structure.GetUniqueReference(4); }},
        {"unknown id", [&] { structure.GetReferenceFromId(99); }},
        {"instance past the end", [&] { structure.GetReferenceFromId(30).GetInstance(0); }},
        {"reference of no structure", [] { QOBOstInputPSReference().GetUniqueID(); }},
        {"instance of no structure", [] { QOBOstInputPSInstance().GetReference(); }},
        {"reference of a structure never read", [&] { empty.GetReferenceFromId(10); }},
    };
    for (const auto& [what, call] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(raisedBy(call).GetErrorId(), ostrel::kInvalidRequestId);
    }
    // Counting is allowed on a structure never read and gives 0, while a lookup by id raises.
    EXPECT_EQ(empty.GetRootInstancesCount(), 0u);
    EXPECT_EQ(empty.GetUniqueReferencesCount(), 0u);
}

TEST_F(InputProductStructure, HandlesKeepTheReadStructureAliveAndItGoesWithTheLast) {
    {
        // Declared outside the inner block, so it's the only handle left once structure goes.
        QOBOstInputPSInstance instance;
        {
            const QOBOstInputProductStructure structure = import(writeModel("gearbox.vlkproduct", threeLevels()));
            EXPECT_EQ(ostrel::testing::liveStructures(), 1u);
            instance = structure.GetReferenceFromId(20).GetInstance(1);
        }
        EXPECT_EQ(ostrel::testing::liveStructures(), 1u);
        // The target is resolved after the structure object it came from is gone: instance 1 of
        // reference 20 places 40.
        EXPECT_EQ(instance.GetReference().GetUniqueID(), 40u);
    }
    EXPECT_EQ(ostrel::testing::liveStructures(), 0u);
    EXPECT_EQ(ostrel::testing::liveResults(), 0u);
    EXPECT_EQ(ostrel::testing::liveDocuments(), 0u);
}

TEST_F(InputProductStructure, AModelErrorNamesItsJsonPath) {
    Model model = threeLevels();
    // Position 1 held id 30 and now repeats the 40 of position 0. Instances in 20 and 10 still
    // target 30, which no reference has any more, yet the error must name the repeated id at its
    // second holder, references[1].
    model.structure.references[1].id = 40;  // a second reference with the id
    const fs::path file = writeModel("gearbox.vlkproduct", model);
    // Declared outside the lambda so its state can be checked after the exception.
    QOBOstInputProductStructure structure;
    const QOBOstTeskError error = raisedBy([&] {
        QOBOstDocument document(wide(file));
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    });
    EXPECT_EQ(error.GetErrorId(), ostrel::kMalformedModelId);
    EXPECT_NE(narrow(error.GetDiagnostic()).find("$.structure.references[1].id"), std::string::npos)
        << narrow(error.GetDiagnostic());
    // A failed import must leave the target empty and nothing half-built alive; structure is still
    // in scope when the count is taken.
    EXPECT_TRUE(structure.IsEmpty());
    EXPECT_EQ(ostrel::testing::liveStructures(), 0u);
}

}  // namespace
