// Conversions of one model file per "Representation": entities, assembly models, materials,
// referenced files, the header, real kernel files and broken input.
#include "connect_test_support.h"
#include "ostrel/quarn/visu_data.h"

#include <tesk/attributes.h>

#include <array>
#include <map>

namespace connect_test {
namespace {

// Adds a kernel file writer to the per-test folder, so that tests can put real kernel input beside
// the model files they write there.
class Conversion : public ConnectFolder {
protected:
    // A real kernel file holding two boxes.
    fs::path writeTwoBoxKernelFile(const std::string& name) const {
        ENTITY_LIST boxes;
        boxes.add(tesk::testing::makeBox(1));
        boxes.add(tesk::testing::makeBox(2));
        std::vector<unsigned char> bytes;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this helper
        // returns a path.
        EXPECT_TRUE(api_save_entity_list_to_buffer(boxes, bytes).ok());
        // The boxes are deleted once they are in the buffer, so tests that compare live entity
        // counts afterwards start from an unchanged number.
        api_del_entity_list(boxes);
        return writeBytes(m_folder / name, std::string(bytes.begin(), bytes.end()));
    }
};

// One row of options with the counts they must give. Flattened, the sample model has three Bolt
// copies (two in Sub, one hidden in Top) and one Plate: 3 * 2 + 1 = 7 bodies and 3 groups. Without
// the hidden bolt that is 2 * 2 + 1 = 5 and 2; without the plate as well, 4 and 2.
struct EntityCase {
    const char* name;
    bool flatten;
    bool hidden;      // TranslateHiddenEntities
    bool suppressed;  // TranslateSuppressedEntities
    int bodies;
    int materialGroups;
};

// A Bolt copy brings 2 bodies and its material group (with 2 property entities), a Plate 1 body.
const EntityCase kEntityCases[] = {
    {"each part once", false, true, true, 3, 1},
    {"each part once, hidden left out: the bolt is still placed in Sub", false, false, true, 3, 1},
    {"each part once, suppressed left out", false, true, false, 2, 1},
    {"one copy per instance", true, true, true, 7, 3},
    {"one copy per instance, hidden left out", true, false, true, 5, 2},
    {"one copy per instance, suppressed left out", true, true, false, 6, 3},
    {"one copy per instance, neither", true, false, false, 4, 2},
};

TEST_F(Conversion, BRepGivesThePartsEntitiesPerFlattenAndTheHiddenAndSuppressedOptions) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    for (const EntityCase& test : kEntityCases) {
        SCOPED_TRACE(test.name);
        QOBIOptions options = optionsOf("BRep");
        options.Add(QOBIOptionName("Flatten"), QOBIValue(test.flatten));
        options.Add(QOBIOptionName("TranslateHiddenEntities"), QOBIValue(test.hidden));
        options.Add(QOBIOptionName("TranslateSuppressedEntities"), QOBIValue(test.suppressed));
        // A new target for each row, so that no entities of the previous conversion are counted.
        // `handed` is declared after it and therefore deletes its entities first.
        QOBITeskDocument target;
        ASSERT_TRUE(convert(file, options, target).IsSuccess());
        HandedEntities handed;
        ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
        ASSERT_NE(handed.list, nullptr);
        int bodies = 0;
        int groups = 0;
        int properties = 0;
        for (ENTITY* entity : *handed.list) {
            if (is_BODY(entity)) ++bodies;
            if (is_QOBCOLLECTION(entity)) ++groups;
            if (is_QOBGROUP(entity)) ++properties;
        }
        EXPECT_EQ(bodies, test.bodies);
        EXPECT_EQ(groups, test.materialGroups);
        // Steel sets two properties, density and Poisson's ratio, so each copy of its group brings
        // two property entities.
        EXPECT_EQ(properties, 2 * test.materialGroups);
    }
}

// Leaving out the hidden bolt and the suppressed plate keeps just the two bolts inside Sub, whose
// positions depend on two nested transforms.
TEST_F(Conversion, FlattenedCopiesArePlacedByTheirInstancesTransforms) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    QOBIOptions options = optionsOf("BRep");
    options.Add(QOBIOptionName("Flatten"), QOBIValue(true));
    options.Add(QOBIOptionName("TranslateHiddenEntities"), QOBIValue(false));
    options.Add(QOBIOptionName("TranslateSuppressedEntities"), QOBIValue(false));
    QOBITeskDocument target;
    ASSERT_TRUE(convert(file, options, target).IsSuccess());
    HandedEntities handed;
    ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
    std::vector<double> xs;
    for (ENTITY* entity : *handed.list) {
        // The list also holds the material groups and their properties, which the cast to BODY
        // below must not reach.
        if (!is_BODY(entity)) continue;
        const TRANSFORM* placement = static_cast<BODY*>(entity)->transform();
        ASSERT_NE(placement, nullptr);
        xs.push_back(placement->transform().translation().x());
    }
    // Sub at 10 places the bolts at 1 and 2: each of the bolt's two bodies, per copy.
    EXPECT_EQ(xs, (std::vector<double>{11, 11, 12, 12}));
}

// The call succeeds and gives a real list with nothing in it. A null list would mean something
// else, as GetEntities leaves null for a planned failure.
TEST_F(Conversion, WithoutBRepTheEntityListIsEmpty) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    QOBITeskDocument target;
    ASSERT_TRUE(convert(file, optionsOf("Assembly"), target).IsSuccess());
    HandedEntities handed;
    ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
    ASSERT_NE(handed.list, nullptr);
    EXPECT_EQ(handed.list->count(), 0);
}

// The document's visualization: the saved root-assembly one, else the part the file stands
// for; the read-out outlives the documents and counts as one read-out while it lives.
TEST_F(Conversion, VisualizationFillsTheSameReadOutFromTheModel) {
    // The saved visualization has units 9 while the model itself has 7, so the unit read back
    // shows which of the two was used.
    om::Model saved = sampleModel();
    saved.rootVisualization.emplace();
    saved.rootVisualization->units = 9;
    saved.rootVisualization->scene.emplace_back();
    saved.rootVisualization->scene.back().groupName = "saved";
    om::Model lonePart = sampleModel();
    // The root is now the Bolt itself, so the file stands for one part. parts.front() is the
    // Bolt's entry in sampleModel(), which gets units 5 and one scene root.
    lonePart.structure.roots = {placed(3, 0, 0, 0)};
    lonePart.parts.front().visualization.units = 5;
    lonePart.parts.front().visualization.scene.emplace_back();
    lonePart.parts.front().visualization.scene.back().groupName = "bolt";
    struct VisualizationCase {
        const char* name;
        fs::path file;
        const char* representation;
        QOBOstLengthUnitType units;
        std::vector<std::string> roots;
    };
    // The files are written while this array is built, before the first conversion. The last two
    // rows have no visualization to offer and must still succeed, with millimetres and no scene
    // roots.
    const VisualizationCase cases[] = {
        {"the saved root visualization",
         writeModel("saved.kvt", saved),
         "BRep+Visualization+Assembly",
         static_cast<QOBOstLengthUnitType>(9),
         {"saved"}},
        {"the part a lone-part file stands for",
         writeModel("bolt.kvt", lonePart),
         "Visualization",
         static_cast<QOBOstLengthUnitType>(5),
         {"bolt"}},
        {"an assembly without saved visualization",
         writeModel("top.kvt", sampleModel()),
         "Visualization",
         QOBOstLengthUnitType::Millimetre,
         {}},
        {"a kernel file", writeTwoBoxKernelFile("boxes.kvb"), "Visualization", QOBOstLengthUnitType::Millimetre, {}},
    };
    for (const VisualizationCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Declared outside the inner block, so everything below reads it after the target
        // document, and the source inside convert(), are gone.
        QOBOstVisuData data;
        {
            QOBITeskDocument target;
            ASSERT_TRUE(convert(test.file, optionsOf(test.representation), target).IsSuccess());
            ASSERT_TRUE(target.GetVisualizationData(data).IsSuccess());
        }
        EXPECT_EQ(data.GetLengthUnit(), test.units);
        std::vector<std::string> roots;
        // Next() comes before the first Current(), so a scene without roots runs the loop zero
        // times.
        for (QOBOstVisuChildIter it = data.GetSceneRootIterator(); it.Next();) {
            const std::wstring name = it.Current().GetGroupName().ToWChar();
            // Narrowing each wide character to a char keeps the names whole because they are plain
            // ASCII here.
            roots.emplace_back(name.begin(), name.end());
        }
        EXPECT_EQ(roots, test.roots);
        // Assigning an empty read-out drops the one being held; the live count must then be back
        // at zero, which also shows that an empty one is not counted.
        data = QOBOstVisuData();
        EXPECT_EQ(ostrel::testing::liveReadOuts(), 0u);
    }
}

// Uses one target for two conversions, to show that the second replaces what the first left, even
// where it makes no visualization of its own.
TEST_F(Conversion, VisualizationDataFailsForAConversionWithoutTheVisualizationRepresentation) {
    om::Model saved = sampleModel();
    saved.rootVisualization.emplace();
    saved.rootVisualization->units = 9;
    const fs::path file = writeModel("top.kvt", saved);
    QOBITeskDocument target;
    ASSERT_TRUE(convert(file, optionsOf("BRep+Visualization"), target).IsSuccess());
    QOBOstVisuData data;
    ASSERT_TRUE(target.GetVisualizationData(data).IsSuccess());
    // Converting again without it forgets the visualization; the failure leaves `data` alone.
    ASSERT_TRUE(convert(file, optionsOf("BRep"), target).IsSuccess());
    const QOBIResult result = target.GetVisualizationData(data);
    EXPECT_TRUE(result.IsDeterminedFailure());
    // The message must name the representation that was missing, so a caller can tell which option
    // to add.
    EXPECT_NE(std::string(result.GetMessage()).find("Visualization representation"), std::string::npos);
    // Still the 9 from the first read: GetVisualizationData returns its failure before it assigns
    // `data`.
    EXPECT_EQ(data.GetLengthUnit(), static_cast<QOBOstLengthUnitType>(9));
    // A document that was not converted at all takes the same failing path, since its
    // visualization is unset too.
    QOBITeskDocument never;
    EXPECT_TRUE(never.GetVisualizationData(data).IsDeterminedFailure());
}

// Follows the one group of the sample model from its attributes to its members. Without Flatten
// the Bolt is converted once, so a single group with two bodies is expected.
TEST_F(Conversion, MaterialGroupsCarryTheNameTheBodiesAndOneEntityPerProperty) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    QOBITeskDocument target;
    ASSERT_TRUE(convert(file, optionsOf("BRep"), target).IsSuccess());
    HandedEntities handed;
    ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
    QOBCOLLECTION* group = nullptr;
    for (ENTITY* entity : *handed.list) {
        // The loop keeps the last group it meets, which is enough because the Plate has no
        // material and the Bolt's group appears once.
        if (is_QOBCOLLECTION(entity)) group = static_cast<QOBCOLLECTION*>(entity);
    }
    ASSERT_NE(group, nullptr);
    ATTRIB_GEN_NAME* type = nullptr;
    ASSERT_TRUE(api_find_named_attribute(group, "ATTRIB_XTESK_GROUP_TYPE", type).ok());
    // The lookup answers with the base type. The dynamic_cast proves the concrete type first, and
    // also fails on null, so the static_cast in the next check is valid.
    ASSERT_NE(dynamic_cast<ATTRIB_GEN_INTEGER*>(type), nullptr);
    EXPECT_EQ(static_cast<ATTRIB_GEN_INTEGER*>(type)->value(), 7);
    ATTRIB_GEN_NAME* name = nullptr;
    ASSERT_TRUE(api_find_named_attribute(group, "QOBATTRIB_MATERIAL_NAME", name).ok());
    ASSERT_NE(dynamic_cast<ATTRIB_GEN_WSTRING*>(name), nullptr);
    // The umlaut checks that the UTF-8 name of the model arrives as wide text rather than as
    // single bytes.
    EXPECT_EQ(std::wstring(static_cast<ATTRIB_GEN_WSTRING*>(name)->value()), L"Stähl");

    // Keyed by property name, so the order in which the group lists its members does not matter.
    std::map<std::string, std::pair<double, std::string>> properties;
    int bodies = 0;
    for (ENTITY* member : group->members()) {
        // Whatever is not a body is taken for a property entity, and it must then carry a name, a
        // value and a unit.
        if (is_BODY(member)) {
            ++bodies;
            continue;
        }
        ATTRIB_GEN_NAME* found = nullptr;
        api_find_named_attribute(member, "ATTRIB_XTESK_NAME", found);
        ATTRIB_GEN_NAME* value = nullptr;
        api_find_named_attribute(member, "QOBATTRIB_VALUE", value);
        ATTRIB_GEN_NAME* unit = nullptr;
        api_find_named_attribute(member, "QOBATTRIB_UNIT", unit);
        // The lookups' outcomes are not checked by themselves: a missing attribute leaves its
        // pointer null, and the cast of null fails the assertion here.
        ASSERT_NE(dynamic_cast<ATTRIB_GEN_STRING*>(found), nullptr);
        ASSERT_NE(dynamic_cast<ATTRIB_GEN_REAL*>(value), nullptr);
        ASSERT_NE(dynamic_cast<ATTRIB_GEN_STRING*>(unit), nullptr);
        properties[static_cast<ATTRIB_GEN_STRING*>(found)->value()] = {static_cast<ATTRIB_GEN_REAL*>(value)->value(),
                                                                       static_cast<ATTRIB_GEN_STRING*>(unit)->value()};
    }
    EXPECT_EQ(bodies, 2);
    using Property = std::pair<double, std::string>;
    // Comparing whole maps also catches surplus properties. Poisson's ratio has no unit, yet its
    // unit attribute must exist and hold an empty string. The values compare exactly because they
    // should pass through unchanged.
    EXPECT_EQ(properties, (std::map<std::string, Property>{{"QOBATTRIB_MATERIAL_DENSITY", {7850, "kg/m3"}},
                                                           {"QOBATTRIB_MATERIAL_POISSON_RATIO", {0.3, ""}}}));
}

// Gives the instances placed directly in a model, in the kernel's order, which the tests index by
// position. The pointers lead into the model tree, so the HandedModels that holds it must still be
// in scope.
std::vector<ASM_MODEL_REF*> refsOf(asm_model* model) {
    entity_handle_list handles;
    EXPECT_TRUE(asmi_model_get_model_refs(model, handles).ok());
    std::vector<ASM_MODEL_REF*> refs;
    for (entity_handle* handle : handles) refs.push_back(static_cast<ASM_MODEL_REF*>(handle->entity_ptr()));
    return refs;
}

std::wstring nameOf(asm_model* model) { return model->model_info().get_model_name(); }

// Counts bodies and skips other entities a part model may hold, such as material groups, so the
// result compares directly with the part's body count.
int bodiesOf(asm_model* part) {
    entity_handle_list held;
    EXPECT_TRUE(asmi_model_get_entities(part, held).ok());
    int bodies = 0;
    for (entity_handle* handle : held) bodies += is_BODY(handle->entity_ptr()) ? 1 : 0;
    return bodies;
}

// Walks down from the root model: Top has three references, Sub has two, and both levels lead to
// the same Bolt model.
TEST_F(Conversion, AssemblyGivesTheModelTreeWithTransformsColoursAndASharedPartOnce) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    QOBITeskDocument target;
    ASSERT_TRUE(convert(file, optionsOf("BRep+Assembly"), target).IsSuccess());
    HandedModels handed;
    ASSERT_TRUE(target.GetModels(handed.list).IsSuccess());
    ASSERT_NE(handed.list, nullptr);
    ASSERT_EQ(handed.list->count(), 1);  // the root only
    asm_model* top = (*handed.list)[0];
    EXPECT_EQ(nameOf(top), L"Top");
    EXPECT_TRUE(top->model_info().model_has_asm());
    const std::vector<ASM_MODEL_REF*> topRefs = refsOf(top);
    // No hidden or suppressed option is given, and the hidden bolt and the suppressed plate are
    // both here: by default they are translated.
    ASSERT_EQ(topRefs.size(), 3u);
    EXPECT_EQ(nameOf(topRefs[0]->model()), L"Sub");
    ASSERT_NE(topRefs[0]->transform(), nullptr);
    EXPECT_EQ(topRefs[0]->transform()->transform().translation().x(), 10);
    rgb_color colour;
    int found = 0;
    ASSERT_TRUE(api_rh_get_entity_rgb(topRefs[0], colour, 0, found).ok());
    EXPECT_EQ(found, 1);
    // The 16-bit channel value 65535 becomes 1.0 on the kernel's scale. `found` was checked first,
    // as the colour means nothing without it.
    EXPECT_EQ(colour.green(), 1.0);
    ASSERT_TRUE(api_rh_get_entity_rgb(topRefs[1], colour, 0, found).ok());
    EXPECT_EQ(found, 0);  // the hidden bolt has no colour of its own

    const std::vector<ASM_MODEL_REF*> subRefs = refsOf(topRefs[0]->model());
    ASSERT_EQ(subRefs.size(), 2u);
    // Comparing pointers, not names, shows that the two uses share one model instead of having
    // equal copies.
    EXPECT_EQ(subRefs[0]->model(), subRefs[1]->model());
    EXPECT_EQ(subRefs[0]->model(), topRefs[1]->model());  // one model for the shared part
    ASSERT_TRUE(api_rh_get_entity_rgb(subRefs[0], colour, 0, found).ok());
    EXPECT_EQ(colour.red(), 1.0);
    // The transform is relative to Sub: 2, where the flattened body of the same instance stands at
    // 12.
    EXPECT_EQ(subRefs[1]->transform()->transform().translation().x(), 2);

    asm_model* bolt = subRefs[0]->model();
    EXPECT_FALSE(bolt->model_info().model_has_asm());
    EXPECT_EQ(bodiesOf(bolt), 2);
}

// With both options off, Top keeps one of its three references. In BRep terms the Bolt would still
// be converted through Sub, but its hidden use directly under Top must go.
TEST_F(Conversion, HiddenAndSuppressedInstancesLeaveNoReference) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    QOBIOptions options = optionsOf("Assembly");
    options.Add(QOBIOptionName("TranslateHiddenEntities"), QOBIValue(false));
    options.Add(QOBIOptionName("TranslateSuppressedEntities"), QOBIValue(false));
    QOBITeskDocument target;
    ASSERT_TRUE(convert(file, options, target).IsSuccess());
    HandedModels handed;
    ASSERT_TRUE(target.GetModels(handed.list).IsSuccess());
    const std::vector<ASM_MODEL_REF*> topRefs = refsOf((*handed.list)[0]);
    ASSERT_EQ(topRefs.size(), 1u);
    EXPECT_EQ(nameOf(topRefs[0]->model()), L"Sub");
}

TEST_F(Conversion, AfterTheCallersCleanUpTheKernelIsBackWhereItStarted) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    // Taken after the file is written, as building the sample model makes and deletes boxes of its
    // own. The checks below compare with these numbers, not with zero.
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    const std::size_t modelsBefore = tesk::testing::liveModelCount();
    {
        // Destruction runs backwards: the handed lists delete their entities and models first,
        // then the target releases whatever it still holds.
        QOBITeskDocument target;
        ASSERT_TRUE(convert(file, optionsOf("BRep+Assembly"), target).IsSuccess());
        HandedEntities entities;
        HandedModels models;
        ASSERT_TRUE(target.GetEntities(entities.list).IsSuccess());
        ASSERT_TRUE(target.GetModels(models.list).IsSuccess());
        // Handed out once: a second call finds nothing, so nothing is freed twice.
        HandedEntities again;
        ASSERT_TRUE(target.GetEntities(again.list).IsSuccess());
        // An empty list rather than null: GetEntities makes a new list on each call, but the
        // entities moved out with the first.
        EXPECT_EQ(again.list->count(), 0);
    }
    EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesBefore);
    EXPECT_EQ(tesk::testing::liveModelCount(), modelsBefore);
    {
        QOBITeskDocument kept;  // what it never handed out dies with it
        ASSERT_TRUE(convert(file, optionsOf("BRep+Assembly"), kept).IsSuccess());
    }
    EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesBefore);
    EXPECT_EQ(tesk::testing::liveModelCount(), modelsBefore);
    // All documents of this test, including the sources inside convert(), are gone by now.
    EXPECT_EQ(ostrel::testing::liveDocuments(), 0u);
    // The last recorded deletion is that of `kept`, which ended on the thread running the test.
    EXPECT_EQ(ostrel::testing::documentDeletionThreads().back(), "main");
}

// Asks the source document directly, with no converter involved, so the getters have to read the
// file themselves.
TEST_F(Conversion, TheHeaderGivesUnitsFileNameAndActiveConfiguration) {
    const fs::path file = writeModel("top.kvt", sampleModel());
    // This uses the narrow path constructor, whereas convert() goes through the wide one.
    QOBIDocument document(file.string().c_str());
    QOBIUnit unit;
    ASSERT_TRUE(document.GetUnit(unit).IsSuccess());
    // The sample model's units value of 7 reads back as metres.
    EXPECT_EQ(unit.GetValue(), QOBIUnitValue::Metre);
    QOBIDocumentHeaderInfo header;
    ASSERT_TRUE(document.GetHeaderInfo(header).IsSuccess());
    QOBIValue value;
    ASSERT_TRUE(header.GetFileName(value).IsSuccess());
    EXPECT_EQ(value.GetType(), QOBIValue::kTypeString);
    EXPECT_EQ(value.GetString(), "C:\\models\\top.kvt");
    ASSERT_TRUE(header.GetActiveConfiguration(value).IsSuccess());
    EXPECT_EQ(value.GetString(), "Default");
    ASSERT_TRUE(document.SetUnit(QOBIUnit(QOBIUnitValue::Inch)).IsSuccess());
    ASSERT_TRUE(document.GetUnit(unit).IsSuccess());
    // A unit given by SetUnit takes precedence over the one in the file, which was metres a moment
    // ago.
    EXPECT_EQ(unit.GetValue(), QOBIUnitValue::Inch);
}

// A part whose content lives in a file of its own.
om::Model modelWithPartFile() {
    om::Model model = sampleModel();
    // Index 3 is the Plate and pop_back() removes its part, the last in the list, so its bodies
    // can come from the file alone. Both depend on the order in which sampleModel() builds its
    // lists.
    model.structure.references[3].file = om::FileName{"plate.kvt"};
    model.parts.pop_back();
    return model;
}

// The reference id here is 9 while the input calls its plate 4: the two files are joined by file
// name, and their ids need not agree.
om::Model plateFile(double size) { return lonePartModel(9, "Plate", size); }

// Plates of different sizes stand in the candidate folders, so the size that comes back tells
// which file was chosen.
TEST_F(Conversion, ReferencedFilesAreFoundThroughTheSearchPathInOrderThenBesideTheInput) {
    const fs::path file = writeModel("top.kvt", modelWithPartFile());
    const fs::path first = m_folder / "first";
    const fs::path second = m_folder / "second";
    fs::create_directories(first);
    // A plate of size 5 in "second", 6 beside the input; "first" is searched before both.
    writeBytes(second / "plate.kvt", om::writeModel(plateFile(5)));
    writeBytes(m_folder / "plate.kvt", om::writeModel(plateFile(6)));
    // Returns the largest vertex x among the bodies. The Bolt's boxes have sizes 1 and 2, so with
    // plates of 4 to 6 this is the plate's size.
    const auto plateVertexX = [&](const std::wstring& searchPath) {
        QOBIOptions options = optionsOf("BRep");
        options.Add(QOBIOptionName("AssemblySearchPath"), QOBIValue(searchPath.c_str()));
        QOBITeskDocument target;
        // EXPECT again, because the lambda returns a double and ASSERT would need a void function.
        EXPECT_TRUE(convert(file, options, target).IsSuccess());
        HandedEntities handed;
        target.GetEntities(handed.list);
        double largest = 0;
        for (ENTITY* entity : *handed.list) {
            if (!is_BODY(entity)) continue;
            for (VERTEX* vertex : static_cast<BODY*>(entity)->vertices())
                largest = std::max(largest, vertex->position().x());
        }
        return largest;
    };
    // "first" exists but has no plate yet, so the search goes on to "second" and finds size 5
    // before it gets to the input's folder.
    EXPECT_EQ(plateVertexX(wide(first) + L";" + wide(second)), 5);
    // With "second" off the search path, the plate beside the input is the one left, size 6.
    EXPECT_EQ(plateVertexX(wide(first)), 6);
    writeBytes(first / "plate.kvt", om::writeModel(plateFile(4)));
    // Now all three places have a plate, and the first folder of the path wins with size 4.
    EXPECT_EQ(plateVertexX(wide(first) + L";" + wide(second)), 4);

    fs::remove(first / "plate.kvt");
    fs::remove(second / "plate.kvt");
    fs::remove(m_folder / "plate.kvt");
    QOBITeskDocument target;
    // With every plate gone the conversion fails as a whole instead of leaving the part out, and
    // the message names the file.
    const QOBIResult missing = convert(file, optionsOf("BRep"), target);
    EXPECT_TRUE(missing.IsDeterminedFailure());
    EXPECT_NE(std::string(missing.GetMessage()).find("plate.kvt"), std::string::npos) << missing.GetMessage();
}

// "Sub" and "Plate" live in files of their own; "sub.kvt" places a "Pin" of its own twice and
// the same "plate.kvt" the input names.
om::Model modelWithSubassemblyFile() {
    om::Model model = modelWithPartFile();
    // Index 1 is Sub. Its own instances are cleared so that whatever appears below it must come
    // from sub.kvt.
    model.structure.references[1].file = om::FileName{"sub.kvt"};
    model.structure.references[1].instances.clear();
    return model;
}

// The plate's file name is a parameter so that the failure test can make this file name a missing
// file, itself or the input.
om::Model subassemblyFile(const char* plateName = "plate.kvt") {
    om::Model sub;
    om::Reference pin;
    pin.id = 5;
    pin.name = "Pin";
    om::Reference plate;
    plate.id = 6;
    plate.name = "Plate";
    plate.file = om::FileName{plateName};
    sub.structure.references = {pin, plate};
    om::Instance redPin = placed(5, 1, 0, 0);
    redPin.rgb = om::Rgb16{65535, 0, 0};
    // These roots take the place of Sub's instances: a pin at x = 1 ends at 11 once Sub is placed
    // at 10.
    sub.structure.roots = {redPin, placed(5, 2, 0, 0), placed(6, 0, 0, 3)};
    om::Part pinPart;
    pinPart.reference = 5;
    pinPart.bodies = {boxBody(4)};
    sub.parts = {pinPart};
    return sub;
}

int bodyCount(const ENTITY_LIST& list) {
    int bodies = 0;
    for (ENTITY* entity : list) bodies += is_BODY(entity) ? 1 : 0;
    return bodies;
}

// sub.kvt is in the library folder and plate.kvt beside the input, so both places are searched.
// The plate that sub.kvt names is found beside the input too, not beside sub.kvt.
TEST_F(Conversion, SubassembliesInFilesOfTheirOwnGiveEntitiesAndModelsAsTheirFilesSay) {
    const fs::path file = writeModel("top.kvt", modelWithSubassemblyFile());
    const fs::path library = m_folder / "library";
    writeBytes(library / "sub.kvt", om::writeModel(subassemblyFile()));
    writeBytes(m_folder / "plate.kvt", om::writeModel(plateFile(6)));
    const auto withLibrary = [&](const char* representation, bool flatten) {
        QOBIOptions options = optionsOf(representation);
        options.Add(QOBIOptionName("AssemblySearchPath"), QOBIValue(wide(library).c_str()));
        options.Add(QOBIOptionName("Flatten"), QOBIValue(flatten));
        return options;
    };

    // Unflattened, each part counts once: 2 + 1 + 1 = 4 bodies. Flattened, the hidden Bolt gives
    // 2, the two pins 2, and the plate 2, being placed by both files.
    struct FlattenCase {
        bool flatten;
        int bodies;  // Bolt 2 (hidden, in the input), Pin 1, Plate 1 (named by both files)
    };
    for (const FlattenCase test : {FlattenCase{false, 4}, FlattenCase{true, 6}}) {
        SCOPED_TRACE(test.flatten);
        QOBITeskDocument target;
        ASSERT_TRUE(convert(file, withLibrary("BRep", test.flatten), target).IsSuccess());
        HandedEntities handed;
        ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
        EXPECT_EQ(bodyCount(*handed.list), test.bodies);
        // Placements are compared for flattened copies, where each body stands for one instance.
        if (!test.flatten) continue;
        // In saved order: two pins and the plate of sub.kvt inside Sub at (10,0,0), the hidden
        // bolt's two bodies, the input's own plate at (0,0,7).
        std::vector<std::array<double, 3>> placements;
        for (ENTITY* entity : *handed.list) {
            if (!is_BODY(entity)) continue;
            const QOBvector at = static_cast<BODY*>(entity)->transform()->transform().translation();
            placements.push_back({at.x(), at.y(), at.z()});
        }
        // The comparison includes the order. The Bolt's position appears twice because it has two
        // bodies, and (10, 0, 3) is Sub's 10 in x with the plate's own 3 in z.
        const std::vector<std::array<double, 3>> expected{{11, 0, 0}, {12, 0, 0}, {10, 0, 3},
                                                          {0, 5, 0},  {0, 5, 0},  {0, 0, 7}};
        EXPECT_EQ(placements, expected);
    }

    // The same files once more, as a model tree: sub.kvt must appear as the model of the Sub
    // reference, not as an extra level below it.
    QOBITeskDocument target;
    ASSERT_TRUE(convert(file, withLibrary("Assembly", false), target).IsSuccess());
    HandedModels handed;
    ASSERT_TRUE(target.GetModels(handed.list).IsSuccess());
    ASSERT_EQ(handed.list->count(), 1);
    const std::vector<ASM_MODEL_REF*> topRefs = refsOf((*handed.list)[0]);
    ASSERT_EQ(topRefs.size(), 3u);
    asm_model* sub = topRefs[0]->model();
    EXPECT_EQ(nameOf(sub), L"Sub");
    EXPECT_TRUE(sub->model_info().model_has_asm());
    const std::vector<ASM_MODEL_REF*> subRefs = refsOf(sub);
    ASSERT_EQ(subRefs.size(), 3u);
    EXPECT_EQ(nameOf(subRefs[0]->model()), L"Pin");
    EXPECT_EQ(subRefs[0]->model(), subRefs[1]->model());
    EXPECT_EQ(subRefs[2]->model(), topRefs[2]->model());  // one model for the one plate file
    // Relative to Sub, so z is 3 as sub.kvt says; the input's own use of the same plate model has
    // a transform of its own.
    EXPECT_EQ(subRefs[2]->transform()->transform().translation().z(), 3);
    rgb_color colour;
    int found = 0;
    ASSERT_TRUE(api_rh_get_entity_rgb(subRefs[0], colour, 0, found).ok());
    EXPECT_EQ(found, 1);
    // The red set on an instance in sub.kvt survives the step from one file to the other.
    EXPECT_EQ(colour.red(), 1.0);
}

// Each bad file is tried in four combinations of representation and flattening. Besides the
// message, each attempt must leave the kernel's entity and model counts as they were.
TEST_F(Conversion, ASubassemblyFileMissingOrContainingItselfFailsNamingIt) {
    const fs::path file = writeModel("top.kvt", modelWithSubassemblyFile());
    // The plate that the input names itself is present, so a failure can come from sub.kvt alone.
    writeBytes(m_folder / "plate.kvt", om::writeModel(plateFile(6)));
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    const std::size_t modelsBefore = tesk::testing::liveModelCount();
    struct BadSubCase {
        const char* name;
        const char* subPlate;  // what sub.kvt names instead of the plate; none: no sub.kvt
        const char* named;
    };
    const BadSubCase cases[] = {
        {"missing", nullptr, "sub.kvt"},
        {"naming a missing part file", "bracket.kvt", "bracket.kvt"},
        {"naming itself", "sub.kvt", "Plate (sub.kvt): the assembly contains itself"},
        {"naming the input", "top.kvt", "contains itself"},
    };
    for (const BadSubCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Removes the sub.kvt of the previous case; in the first round there is none, which
        // remove() accepts without an error.
        fs::remove(m_folder / "sub.kvt");
        if (test.subPlate != nullptr) {
            om::Model sub = subassemblyFile(test.subPlate);
            // Plate stays a part for bracket.kvt. For sub.kvt and top.kvt it becomes an assembly,
            // because those files are assemblies, and following them leads back to a file already
            // being read.
            sub.structure.references[1].part = std::string(test.subPlate) == "bracket.kvt";
            writeModel("sub.kvt", sub);
        }
        for (const auto& [representation, flatten] : {std::pair{"BRep", false}, std::pair{"BRep", true},
                                                      std::pair{"Assembly", false}, std::pair{"BRep+Assembly", true}}) {
            SCOPED_TRACE(std::string(representation) + (flatten ? ", flattened" : ""));
            QOBIOptions options = optionsOf(representation);
            options.Add(QOBIOptionName("Flatten"), QOBIValue(flatten));
            QOBITeskDocument target;
            const QOBIResult result = convert(file, options, target);
            ASSERT_TRUE(result.IsDeterminedFailure());
            EXPECT_NE(std::string(result.GetMessage()).find(test.named), std::string::npos) << result.GetMessage();
            // Checked while `target` still lives: a failed conversion must hold nothing, rather
            // than leave it for the destructor to delete.
            EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesBefore);
            EXPECT_EQ(tesk::testing::liveModelCount(), modelsBefore);
        }
    }
}

// A kernel file has no structure to read, so the conversion has to supply a model that holds its
// bodies.
TEST_F(Conversion, AKernelFileAsAnAssemblyIsOnePartModelOfWhatItHolds) {
    const fs::path file = writeTwoBoxKernelFile("bracket.kvb");
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    const std::size_t modelsBefore = tesk::testing::liveModelCount();
    {
        QOBITeskDocument target;
        ASSERT_TRUE(convert(file, optionsOf("BRep+Assembly"), target).IsSuccess());
        HandedModels models;
        ASSERT_TRUE(target.GetModels(models.list).IsSuccess());
        ASSERT_EQ(models.list->count(), 1);
        asm_model* part = (*models.list)[0];
        // The model takes the file's name without its ending.
        EXPECT_EQ(nameOf(part), L"bracket");
        EXPECT_FALSE(part->model_info().model_has_asm());
        EXPECT_EQ(bodiesOf(part), 2);
        HandedEntities entities;  // a copy of their own
        ASSERT_TRUE(target.GetEntities(entities.list).IsSuccess());
        // Entities and model each have two bodies and each side deletes its own, which is why the
        // counts below can match again.
        EXPECT_EQ(bodyCount(*entities.list), 2);
    }
    EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesBefore);
    EXPECT_EQ(tesk::testing::liveModelCount(), modelsBefore);
}

TEST_F(Conversion, ARealKernelFileIsRestoredThroughTheKernelWithoutOptions) {
    const fs::path file = writeTwoBoxKernelFile("part.kvb");

    QOBIDocument source(wide(file).c_str());
    QOBITeskDocument target;
    // SetOptions is not called, so this also fixes the default: the entities are converted.
    QOBIConverter fallback;  // no options, no callback
    ASSERT_TRUE(fallback.Convert(source, target).IsSuccess());
    HandedEntities handed;
    ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
    // Counts all entities, not just bodies: the two saved boxes come back with nothing added.
    EXPECT_EQ(handed.list->count(), 2);
}

// One bad input: `reason` is the piece of text the failure message must contain along with the
// file name.
struct BrokenCase {
    const char* name;
    const char* fileName;
    std::string bytes;  // nothing written when empty
    const char* reason;
};

TEST_F(Conversion, TruncatedForeignOrMissingInputFailsNamingTheFileAndTheReason) {
    const std::string whole = om::writeModel(sampleModel());
    // Each row stops at a later check than the missing file. The half model keeps its first line,
    // so its format is recognized and the model reader fails with a byte offset. The last row has
    // the signature followed by 0x21 instead of a line feed, so it counts as a kernel file and
    // fails on restoring; its length of 10 is given because the text ends in a zero byte.
    const BrokenCase cases[] = {
        {"missing", "absent.kvt", "", "no such file"},
        {"truncated", "cut.kvt", whole.substr(0, whole.size() / 2), "at byte"},
        {"foreign", "foreign.kvt", "PK\x03\x04 not a model", "no supported format"},
        {"of another format than its name", "other.kvt", "ISO-10303-21;\n{}", "does not announce"},
        {"a kernel file that does not restore", "broken.kvb", std::string("TESKKVB\x1A\x21\x00", 10), "broken.kvb"},
    };
    for (const BrokenCase& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path file = m_folder / test.fileName;
        if (!test.bytes.empty()) writeBytes(file, test.bytes);
        QOBITeskDocument target;
        const QOBIResult result = convert(file, optionsOf("BRep"), target);
        ASSERT_TRUE(result.IsDeterminedFailure());
        const std::string message = result.GetMessage();
        EXPECT_NE(message.find(test.fileName), std::string::npos) << message;
        EXPECT_NE(message.find(test.reason), std::string::npos) << message;
        HandedEntities handed;
        // After a failure the getter still succeeds, and its empty list shows that nothing
        // half-converted is handed out.
        ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
        EXPECT_EQ(handed.list->count(), 0);
    }
}

}  // namespace
}  // namespace connect_test
