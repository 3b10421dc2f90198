// The E-BOM the older engine writes: the XML the worker's reader reads, and the part files
// beside it that the part tasks restore.
#include "ebom_test_support.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>

namespace connect_test {
namespace {

// The sample model with a product name, a second use of "Sub", a GUID, and user-defined
// attributes on the part "Plate" and on the hidden use of "Bolt".
om::Model attributedModel() {
    // The indexes below depend on the order in sampleModel: references[0] is "Top" and
    // references[3] is "Plate". A change to that order moves the attributes to other blocks.
    om::Model model = sampleModel();
    model.structure.productName = "Sample product";
    om::Reference& top = model.structure.references[0];
    top.instances[0].guid = "6f1c2a9e-0001";
    // Appending keeps the earlier indexes, so instances[1] below is still the hidden use of "Bolt"
    // and the new use of "Sub" becomes the last child of "Top".
    top.instances.push_back(placed(2, 20, 0, 0));
    om::StructureMiscData shop;
    // The number in the middle of each property comes back as the ValueType of its Param, so
    // "Finish" is read as type 3 and "Batch" as type 1. The group "Empty" has no properties and
    // must still be written.
    shop.userProperties = {{"Shop", {{"Finish", 3, "anodised"}, {"Batch", 1, "42"}}}, {"Empty", {}}};
    model.structure.references[3].misc = shop;
    om::StructureMiscData note;
    note.userProperties = {{"Note", {{"Reason", 3, "spare"}}}};
    top.instances[1].misc = note;
    return model;
}

using EbomWriting = EbomFolder;

// The tree has one line per Child, indented by two spaces for each level. The two bolts of "Sub"
// stand under its first use only; the second use, the last line, has no children. The colour
// #00FF00 stays with the first use as well, since it belongs to the use and not to the block.
TEST_F(EbomWriting, TheChildTreeFollowsTheStructureListingEachBlocksComponentsOnce) {
    ASSERT_TRUE(toEbom(writeModel("top.kvt", attributedModel())).IsSuccess());
    const auto* ebom = readEbom();
    ASSERT_NE(ebom, nullptr);
    EXPECT_EQ(childTree(ebom), (std::vector<std::string>{
                                   "use of 1 -> Top",
                                   "  use of 2 -> Sub #00FF00",
                                   "    use of 3 -> Bolt [part] #FF0000",
                                   "    use of 3 -> Bolt [part]",
                                   "  use of 3 -> Bolt [part] hidden",
                                   "  use of 4 -> Plate [part] suppressed",
                                   "  use of 2 -> Sub",
                               }));
    const auto* structure = structureOf(ebom);
    // The seven uses in the tree refer to four blocks, so a Reference written per use would give
    // more than four.
    EXPECT_EQ(childrenNamed(structure, "Reference").size(), 4u) << "one Reference per block";
    const auto* root = structure->FirstChildElement("Root");
    EXPECT_EQ(attributeOf(root, "Name"), "Sample product");
    EXPECT_EQ(attributeOf(root, "Unit"), "METER");
    // The first Child under Root is "Top", and its own first Child is the use of "Sub" that was
    // given the GUID.
    EXPECT_EQ(attributeOf(root->FirstChildElement("Child")->FirstChildElement("Child"), "Identifier"), "6f1c2a9e-0001");
}

// A Document stands for a file or a block, not for a use: "Bolt" is used three times and has one
// Document and one part file.
TEST_F(EbomWriting, EveryBlockHasADocumentAndEveryPartOneAbsoluteFileBesideTheEbom) {
    const fs::path source = writeModel("top.kvt", attributedModel());
    ASSERT_TRUE(toEbom(source).IsSuccess());
    const auto* ebom = readEbom();
    ASSERT_NE(ebom, nullptr);
    const auto documents = childrenNamed(ebom, "Document");
    // One Document for the converted file itself and one for each of the four blocks make five.
    // The ASSERT guards the access to documents[0].
    ASSERT_EQ(documents.size(), 5u);
    EXPECT_EQ(attributeOf(documents[0], "Type"), "Assembly");
    EXPECT_EQ(fs::path(attributeOf(documents[0], "FilePath")), fs::absolute(source));
    std::set<std::string> partFiles;
    for (const char* part : {"Bolt", "Plate"}) {
        const auto* document = documentOf(ebom, part);
        ASSERT_NE(document, nullptr) << part;
        EXPECT_EQ(attributeOf(document, "Type"), "Part");
        const fs::path file = attributeOf(document, "FilePath");
        EXPECT_TRUE(file.is_absolute()) << file;
        // Equality with m_out rules out a subfolder as well as a path relative to the working
        // directory.
        EXPECT_EQ(file.parent_path(), m_out) << file;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        // The set drops duplicates, so two parts sharing one file would leave a size of 1 in the
        // check below.
        partFiles.insert(file.string());
    }
    EXPECT_EQ(partFiles.size(), 2u);
    for (const char* assembly : {"Top", "Sub"}) {
        const auto* document = documentOf(ebom, assembly);
        ASSERT_NE(document, nullptr) << assembly;
        // The attribute has to be missing, not empty: an assembly has no file of its own, and its
        // Document says so by leaving FilePath out.
        EXPECT_EQ(document->Attribute("FilePath"), nullptr) << assembly;
    }
    // Counting the directory entries also catches a temporary or surplus file that no Document
    // mentions.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_out), fs::directory_iterator()), 3) << "the E-BOM and two parts";
}

// Attributes of a block are looked up on its Document and those of an instance on its Child, which
// is why one renderer serves both kinds of element.
TEST_F(EbomWriting, UserDefinedAttributesOfBlocksAndInstancesAreWrittenAsGroupsOfParams) {
    ASSERT_TRUE(toEbom(writeModel("top.kvt", attributedModel())).IsSuccess());
    const auto* ebom = readEbom();
    ASSERT_NE(ebom, nullptr);
    const auto render = [](const tinyxml2::XMLElement* owner) {
        std::vector<std::string> lines;
        const auto* attributes = owner->FirstChildElement("UserDefinedAttributes");
        // An owner without the element gives an empty list, which is what the checks on "Bolt" and
        // on the first use of "Sub" expect.
        if (attributes == nullptr) return lines;
        for (const auto* group : childrenNamed(attributes, "UserDefinedAttribute")) {
            lines.push_back(attributeOf(group, "Name"));
            for (const auto* param : childrenNamed(group, "Param")) {
                lines.push_back("  " + attributeOf(param, "Name") + "=" + attributeOf(param, "Value") + " (" +
                                attributeOf(param, "ValueType") + ")");
            }
        }
        return lines;
    };
    // Groups and params keep the order of the model, and "Empty" appears as a bare name with no
    // param lines under it.
    EXPECT_EQ(render(documentOf(ebom, "Plate")),
              (std::vector<std::string>{"Shop", "  Finish=anodised (3)", "  Batch=42 (1)", "Empty"}));
    // The note was put on one use of "Bolt", so it must not turn up on the Document of the block,
    // which the other uses share.
    EXPECT_TRUE(render(documentOf(ebom, "Bolt")).empty());
    const auto topChildren = childrenNamed(structureOf(ebom)->FirstChildElement("Root")->FirstChildElement("Child"),
                                           "Child");
    // "Top" has the uses of "Sub", "Bolt" and "Plate" and the added second use of "Sub", in that
    // order, so index 1 is the hidden bolt.
    ASSERT_EQ(topChildren.size(), 4u);
    EXPECT_EQ(render(topChildren[1]), (std::vector<std::string>{"Note", "  Reason=spare (3)"}));
    EXPECT_TRUE(render(topChildren[0]).empty());
}

// Hidden and suppressed are states of a use, not of a block. With hidden uses left out, the bolt
// directly under "Top" goes while the two bolts under "Sub" stay.
TEST_F(EbomWriting, HiddenAndSuppressedInstancesAreLeftOutWhenTheOptionsSaySo) {
    const fs::path source = writeModel("top.kvt", sampleModel());
    struct Case {
        const char* option;
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        {"TranslateHiddenEntities",
         {"use of 1 -> Top", "  use of 2 -> Sub #00FF00", "    use of 3 -> Bolt [part] #FF0000",
          "    use of 3 -> Bolt [part]", "  use of 4 -> Plate [part] suppressed"}},
        {"TranslateSuppressedEntities",
         {"use of 1 -> Top", "  use of 2 -> Sub #00FF00", "    use of 3 -> Bolt [part] #FF0000",
          "    use of 3 -> Bolt [part]", "  use of 3 -> Bolt [part] hidden"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.option);
        QOBIOptions options = optionsOf("BRep+Assembly");
        // The option has to be given as false to drop the uses; the tree test above runs without
        // setting it and finds both the hidden and the suppressed one.
        options.Add(QOBIOptionName(test.option), QOBIValue(false));
        ASSERT_TRUE(toEbom(source, options).IsSuccess());
        const auto* ebom = readEbom();
        ASSERT_NE(ebom, nullptr);
        EXPECT_EQ(childTree(ebom), test.tree);
    }
}

// The values are chosen to break a careless conversion to text: 5e-324 and -2.5e-310 are
// subnormal, 1e308 is close to the largest double, -0.0 differs from 0.0 only in its sign, and
// 0.30000000000000004 needs 17 significant digits.
TEST_F(EbomWriting, PositionsReadBackToTheSameDoubles) {
    const std::array<double, 12> values{0.1,  1.0 / 3,  -2.5e-310,           1e308,    123456789.12345678,
                                        -0.0, 5e-324,   0.30000000000000004, -2.0 / 3, 1e-7,
                                        4.35, 299792458};
    om::Model model = sampleModel();
    om::Instance& root = model.structure.roots[0];
    // The first nine values fill the matrix and the last three the translation, so V9 reads back
    // as -2.0 / 3 and T1 as 1e-7. The names array further down follows the same order.
    std::copy(values.begin(), values.begin() + 9, root.matrix.begin());
    std::copy(values.begin() + 9, values.end(), root.translation.begin());
    ASSERT_TRUE(toEbom(writeModel("top.kvt", model)).IsSuccess());
    const auto* ebom = readEbom();
    ASSERT_NE(ebom, nullptr);
    const auto* position = structureOf(ebom)->FirstChildElement("Root")->FirstChildElement("Child")->FirstChildElement(
        "Position");
    ASSERT_NE(position, nullptr);
    const char* names[] = {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "T1", "T2", "T3"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto* element = position->FirstChildElement(names[i]);
        ASSERT_NE(element, nullptr) << names[i];
        const char* text = element->GetText();
        ASSERT_NE(text, nullptr) << names[i];
        char* end = nullptr;
        const double read = std::strtod(text, &end);
        // strtod stops at the first character it cannot use, so this check makes sure that the
        // whole text was the number.
        EXPECT_EQ(*end, '\0') << names[i] << ": " << text;
        // The bytes are compared because == would take 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&read, &values[i], sizeof read), 0) << names[i] << ": " << text;
    }
}

TEST_F(EbomWriting, PartFilesRestoreToTheBodiesTheirColoursAndTheMaterialCollections) {
    // The count is taken before the conversion and compared twice: once after writing and once
    // after both part files have been restored. Entities left behind by either side would raise
    // it.
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    ASSERT_TRUE(toEbom(writeModel("top.kvt", modelWithColouredBolt())).IsSuccess());
    EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesBefore) << "the writer keeps no entity";
    const auto* ebom = readEbom();
    ASSERT_NE(ebom, nullptr);
    const RestoredPart bolt = restorePartFile(attributeOf(documentOf(ebom, "Bolt"), "FilePath"));
    EXPECT_EQ(bolt.bodies, 3);
    EXPECT_EQ(bolt.colouredBodies, 1);
    // The umlaut checks that a material name outside ASCII survives the way through the part file.
    EXPECT_EQ(bolt.materials, std::vector<std::wstring>{L"Stähl"});
    EXPECT_EQ(bolt.listedBodies, 3);
    const RestoredPart plate = restorePartFile(attributeOf(documentOf(ebom, "Plate"), "FilePath"));
    EXPECT_EQ(plate.bodies, 1);
    EXPECT_EQ(plate.colouredBodies, 0);
    // The material belongs to the bolt's file alone; a list carried over from one part file to the
    // next would show up here.
    EXPECT_TRUE(plate.materials.empty());
    EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesBefore);
}

// With no assembly above it, the part is a single Child named QOBXFreeParts, where the children of
// an assembly read "use of" and a number.
TEST_F(EbomWriting, ALonePartStandsUnderTheFreePartsChildOfTheRoot) {
    const fs::path source = writeModel("bracket.kvt", lonePartModel(5, "Bracket", 2));
    ASSERT_TRUE(toEbom(source).IsSuccess());
    const auto* ebom = readEbom();
    ASSERT_NE(ebom, nullptr);
    EXPECT_EQ(childTree(ebom), std::vector<std::string>{"QOBXFreeParts -> Bracket [part]"});
    // The reader names the lone block after the first Document's file: the converted one.
    EXPECT_EQ(fs::path(attributeOf(ebom->FirstChildElement("Document"), "FilePath")).filename(), "bracket.kvt");
    EXPECT_EQ(restorePartFile(attributeOf(documentOf(ebom, "Bracket"), "FilePath")).bodies, 1);
}

// The four cases fail in different places: at the target's name, at a part file form, by script,
// and by the callback. In each the message must contain the reason, and the output folder must be
// as empty as before.
TEST_F(EbomWriting, AFailedConversionLeavesNothingInTheFolder) {
    om::Model unknownForm = sampleModel();
    unknownForm.script.emplace();
    // The 3 is the number that "Bolt" has in the tree, and "truncated" is a form the writer does
    // not know, so the failure arises while the parts are written.
    unknownForm.script->partFiles = {{3, "truncated", std::nullopt}};
    om::Model scriptedFailure = sampleModel();
    scriptedFailure.script.emplace();
    om::ScriptFailure failure;
    failure.call = "QOBIConverter::Convert";
    failure.diagnostic = "the engine gave up";
    scriptedFailure.script->failures = {failure};
    struct Case {
        const char* name;
        om::Model model;
        const char* target;
        bool abort;
        const char* reason;
    };
    const Case cases[] = {
        {"a target not named ebom.xml", sampleModel(), "structure.xml", false, "ebom.xml"},
        {"an unknown part file form", unknownForm, "ebom.xml", false, "truncated"},
        {"a scripted failure", scriptedFailure, "ebom.xml", false, "the engine gave up"},
        {"an abort from the callback", sampleModel(), "ebom.xml", true, "conversion aborted"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path source = writeModel("top.kvt", test.model);
        QOBIDocument from(wide(source).c_str());
        QOBIDocument to((m_out / test.target).string().c_str());
        QOBIConverter converter;
        converter.SetOptions(optionsOf("BRep+Assembly"));
        // The callback lets steps up to 0.9 pass, so the abort comes late, when there may already
        // be output to remove.
        if (test.abort) converter.SetProgressCallback([](double fraction, bool& abort) { abort = fraction > 0.9; });
        const QOBIResult result = converter.Convert(from, to);
        EXPECT_FALSE(result.IsSuccess());
        EXPECT_NE(std::string(result.GetMessage()).find(test.reason), std::string::npos) << result.GetMessage();
        // The folder is shared by all cases and not emptied between them, so what one case leaves
        // behind makes the later ones fail too.
        EXPECT_TRUE(fs::is_empty(m_out));
    }
}

// Neither source can be read as a model: the first is a real kernel file holding one box, the
// second does not exist. The message has to contain "part.kvb" or "absent.kvt".
TEST_F(EbomWriting, AKernelFileOrAnUnreadableSourceFailsNamingTheFile) {
    ENTITY_LIST list;
    list.add(tesk::testing::makeBox(1));
    std::vector<unsigned char> bytes;
    api_save_entity_list_to_buffer(list, bytes);
    // The bytes are already in the buffer, so the box can be deleted before the conversions run.
    api_del_entity_list(list);
    const fs::path kernel = writeBytes(m_folder / "part.kvb", std::string(bytes.begin(), bytes.end()));
    for (const fs::path& source : {kernel, m_folder / "absent.kvt"}) {
        const QOBIResult result = toEbom(source);
        EXPECT_FALSE(result.IsSuccess());
        EXPECT_NE(std::string(result.GetMessage()).find(source.filename().string()), std::string::npos)
            << result.GetMessage();
        EXPECT_TRUE(fs::is_empty(m_out));
    }
}

}  // namespace
}  // namespace connect_test
