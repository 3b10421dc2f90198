// The export side's output objects and its two writers: what a written file holds, read back
// through the model reader and the engine's own import; what the objects refuse.
#include "export_test_support.h"

#include <tesk/topology.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

namespace quarn_test {
namespace {

// The largest coordinate of the boxes a part's kernel data holds, one per body.
std::vector<double> boxSizes(const om::Part& part) {
    // Sizes come out in the order of the part's bodies, so a test can compare them directly with
    // the list it gave to boxes(): {2, 5} in, {2, 5} back.
    std::vector<double> sizes;
    for (const om::Body& body : part.bodies) {
        // A list per body keeps the measurements apart; with one shared list, the largest box so
        // far would hide the smaller ones after it.
        ENTITY_LIST restored;
        EXPECT_TRUE(
            api_restore_entity_list_from_buffer(body.kernel.bytes.data(), body.kernel.bytes.size(), restored).ok());
        // The search starts at 0, so a body without vertices, or with negative coordinates only,
        // counts as size 0.
        double largest = 0;
        for (ENTITY* entity : restored) {
            // The cast below holds only for a BODY, so other restored entities are passed over
            // first.
            if (!is_BODY(entity)) continue;
            for (const VERTEX* vertex : static_cast<BODY*>(entity)->vertices()) {
                largest = std::max({largest, vertex->position().x(), vertex->position().y(), vertex->position().z()});
            }
        }
        sizes.push_back(largest);
        // The restored entities are ours to delete, and only after the last vertex has been read.
        api_del_entity_list(restored);
    }
    return sizes;
}

using OutputStructure = ExportFolder;

// One export of a fully filled structure, then a field by field reading of the file. The
// assertions follow the references in id order: the assembly 7, its sub-assembly 9, the part 20,
// and last the root and the record of the writing call. ASSERT is used for sizes and optionals
// that a later line indexes or dereferences, EXPECT for the plain values.
TEST_F(OutputStructure, TheWrittenFileHoldsEverythingSetOnTheStructure) {
    // Two boxes of sizes 2 and 5; the same two numbers are expected back from the kernel data
    // further down.
    ENTITY_LIST entities = boxes({2, 5});
    // Entities that are no bodies are not written.
    entities.add(static_cast<BODY*>(entities[0])->vertices()[0]);
    // The list already holds the stray vertex here, so the part receives three entities of which
    // two are bodies.
    SampleStructure sample(entities);
    const QOBOstResult result = QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), sample.structure,
                                                                                  target("sample.akvb"));
    ASSERT_TRUE(result.IsSuccess());

    const om::Model model = om::readModelFile(path("sample.akvb"));
    EXPECT_EQ(model.signature.kind, om::LineKind::Tesk);
    EXPECT_EQ(model.structure.productName, "Sample");
    // An empty optional means that no record was written, which differs from a record with nothing
    // in it.
    EXPECT_FALSE(model.structure.misc.has_value()) << "no root misc data was set";
    ASSERT_EQ(model.structure.references.size(), 3u);
    EXPECT_EQ(model.structure.references[0].id, 7u) << "references are written in id order";
    EXPECT_EQ(model.structure.references[1].id, 9u);
    EXPECT_EQ(model.structure.references[2].id, 20u);

    const om::Reference& top = referenceWithId(model, 7);
    EXPECT_EQ(top.name, "Top");
    EXPECT_FALSE(top.part);
    // The same value is read back through the engine's import in the next test, where
    // GetWorldOrientation also yields 2.
    EXPECT_EQ(top.worldOrientation, 2);
    ASSERT_TRUE(top.misc.has_value());
    ASSERT_EQ(top.misc->bimProperties.size(), 1u);
    EXPECT_EQ(top.misc->bimProperties[0].name, "Pset_Top");
    ASSERT_EQ(top.misc->bimProperties[0].properties.size(), 1u);
    EXPECT_EQ(top.misc->bimProperties[0].properties[0].name, "Area");
    // Type and value are stored separately: the type is a number, while the value stays text, here
    // "12.5".
    EXPECT_EQ(top.misc->bimProperties[0].properties[0].type, 2);
    EXPECT_EQ(top.misc->bimProperties[0].properties[0].value, "12.5");
    ASSERT_EQ(top.instances.size(), 3u);
    const om::Instance& left = top.instances[0];
    EXPECT_EQ(left.name, "Bolt_1");
    // An instance refers to what it places by reference id and not by position: 20 is the third
    // reference in the file.
    EXPECT_EQ(left.target, 20u);
    // The nine numbers are stored row by row: the 1 at index 1 is what the engine's import returns
    // as matrix[0][1].
    EXPECT_EQ(left.matrix, (std::array<double, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(left.translation, (om::Vec3d{1, 2, 3}));
    EXPECT_EQ(left.rgb, (om::Rgb16{65535, 0, 0}));
    // Colour and alpha are 16-bit values with 65535 as the largest, so 32768 is about half.
    EXPECT_EQ(left.alpha, 32768);
    EXPECT_FALSE(left.hidden);
    EXPECT_TRUE(top.instances[1].hidden);
    // Colour and alpha that are absent stay absent; no default colour is filled in that a reader
    // could take for a chosen one.
    EXPECT_FALSE(top.instances[1].rgb.has_value());
    EXPECT_FALSE(top.instances[1].alpha.has_value());
    EXPECT_EQ(top.instances[1].matrix, om::kIdentity3d);
    EXPECT_EQ(top.instances[2].name, "Sub_G7");
    EXPECT_EQ(top.instances[2].target, 9u);
    const om::Reference& sub = referenceWithId(model, 9);
    ASSERT_EQ(sub.instances.size(), 1u);
    EXPECT_EQ(sub.instances[0].name, "Washer");
    // Suppressed and hidden are separate flags, checked on different instances, so mixing them up
    // in the writer would show.
    EXPECT_TRUE(sub.instances[0].suppressed);
    EXPECT_FALSE(sub.misc.has_value());

    const om::Reference& bolt = referenceWithId(model, 20);
    EXPECT_TRUE(bolt.part);
    ASSERT_EQ(model.parts.size(), 1u);
    // partOf returns a pointer that is null when no part carries the reference id, hence the count
    // of parts is asserted before the dereference.
    const om::Part& part = *partOf(model, 20);
    // Exactly two sizes also proves that the vertex in the entity list did not become a third
    // body.
    EXPECT_EQ(boxSizes(part), (std::vector<double>{2, 5}));
    ASSERT_TRUE(part.misc.has_value());
    ASSERT_EQ(part.misc->userProperties.size(), 1u);
    EXPECT_EQ(part.misc->userProperties[0].name, "Design");
    // The last two bytes are the UTF-8 form of one accented letter, so text outside ASCII must
    // come through in that encoding.
    EXPECT_EQ(part.misc->userProperties[0].properties[0].value, "Ana \xc3\xa9");
    ASSERT_EQ(part.misc->coordinateSystems.size(), 1u);
    const om::Wcs& wcs = part.misc->coordinateSystems[0];
    EXPECT_EQ(wcs.name, "Work");
    // The axis is optional in the model and has to be present before its vectors can be compared.
    ASSERT_TRUE(wcs.axis.has_value());
    EXPECT_EQ(wcs.axis->origin, (om::Vec3d{1, 2, 3}));
    EXPECT_EQ(wcs.axis->x, (om::Vec3d{0, 1, 0}));
    EXPECT_EQ(wcs.axis->y, (om::Vec3d{-1, 0, 0}));
    EXPECT_EQ(wcs.color, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
    // Active and shown are expected to differ, so a writer that swapped the two flags would fail
    // here.
    EXPECT_TRUE(wcs.active);
    EXPECT_FALSE(wcs.shown);
    EXPECT_EQ(wcs.layer, 7);

    ASSERT_EQ(model.structure.roots.size(), 1u);
    // The root instance has a name of its own, "Top_1", apart from the name "Top" of the reference
    // it places.
    EXPECT_EQ(model.structure.roots[0].name, "Top_1");
    EXPECT_EQ(model.structure.roots[0].target, 7u);
    ASSERT_TRUE(model.written.has_value());
    // The file records which call wrote it, as class and method; the part exporter's test expects
    // its own name in the same field.
    EXPECT_EQ(model.written->call, "QOBOstProductStructureExporter::ExportWithPolicy");
    // Only the target is left in the folder, so no helper file of the writer remains after a
    // successful export.
    EXPECT_EQ(entries(), std::vector<std::string>{"sample.akvb"});
}

// The counterpart of the test above: the same sample, read through the public import classes
// instead of the model reader. The walk goes from the root instance to its reference, from there
// to an instance, and from that to the part's document, which the part importer then restores.
TEST_F(OutputStructure, TheEnginesOwnImportReadsTheWrittenFileBack) {
    SampleStructure sample(boxes({1}));
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), sample.structure, target("sample.vlkproduct"))
                    .IsSuccess());
    // The document only names the file to the importer, which fills the structure given as the
    // last argument.
    QOBOstDocument document(target("sample.vlkproduct"));
    QOBOstInputProductStructure structure;
    QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    EXPECT_EQ(narrow(structure.GetProductName()), "Sample");
    ASSERT_EQ(structure.GetRootInstancesCount(), 1u);
    const QOBOstInputPSReference top = structure.GetRootInstance(0).GetReference();
    EXPECT_EQ(narrow(top.GetReferenceName()), "Top");
    ASSERT_EQ(top.GetInstancesCount(), 3u);
    const QOBOstInputPSInstance left = top.GetInstance(0);
    EXPECT_EQ(narrow(left.GetInstanceName()), "Bolt_1");
    // The call fills both arrays and reports by its return value whether it did, so they are read
    // only after the assertion.
    double matrix[3][3];
    double translation[3];
    ASSERT_TRUE(left.GetInstancePositionMatrix(matrix, translation));
    EXPECT_EQ(matrix[0][1], 1.0);
    // Third component of the translation {1, 2, 3} that the model reader sees on the same
    // instance.
    EXPECT_EQ(translation[2], 3.0);
    EXPECT_TRUE(left.GetReference().IsPart());
    std::int32_t orientation = 0;
    EXPECT_TRUE(top.GetWorldOrientation(orientation));
    EXPECT_EQ(orientation, 2);
    QOBOstTeskPartImporter parts;
    ENTITY_LIST restored;
    parts.ImportWithPolicy(QOBOstPolicy(), left.GetReference().GetDocument(), restored);
    // The 1 in boxes({1}) is a size; the list has one element, so one entity is restored.
    EXPECT_EQ(restored.count(), 1);
    // Entities from a part import go back through the engine's own release and not through
    // api_del_entity_list, which boxSizes uses for entities it restored itself.
    QOBOstTeskSystem::ReleasePartEntities(restored);
}

// The file name's ending alone picks the format: the calls differ in nothing else. The upper-case
// "a.AKVT" shows that letter case does not matter. An ending outside the table raises an error and
// leaves the folder empty.
TEST_F(OutputStructure, EachEndingGetsItsFormatsSignature) {
    const struct {
        const char* name;
        om::LineKind kind;
    } cases[] = {
        {"a.kvb", om::LineKind::Tesk},
        {"a.AKVT", om::LineKind::Tesk},
        {"a.vlk4", om::LineKind::VelkorV4},
        {"a.vlkpart", om::LineKind::VelkorV5Part},
        {"a.vlkproduct", om::LineKind::VelkorV5Product},
        {"a.x_t", om::LineKind::ParasolidText},
        {"a.x_b", om::LineKind::ParasolidBinary},
        {"a.igs", om::LineKind::Iges},
        {"a.stp", om::LineKind::Step},
        {"a.vda", om::LineKind::VdaFs},
        {"a.xqrm", om::LineKind::Xqrm},
        {"a.pdf", om::LineKind::Pdf3d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sample on each pass keeps the cases independent of what an earlier export did with
        // its structure.
        SampleStructure sample(boxes({1}));
        ASSERT_TRUE(QOBOstProductStructureExporter()
                        .ExportWithPolicy(QOBOstPolicy(), sample.structure, target(c.name))
                        .IsSuccess());
        EXPECT_EQ(om::readModelFile(path(c.name)).signature.kind, c.kind);
        // Removed on each pass so that the empty folder expected at the end speaks for the refused
        // "a.txt" alone.
        fs::remove(path(c.name));
    }
    SampleStructure sample(boxes({1}));
    // The refusal arrives as a thrown error and not as a result whose IsSuccess() is false, so
    // raisedBy is needed to catch it.
    const QOBOstTeskError error = raisedBy(
        [&] { QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), sample.structure, target("a.txt")); });
    EXPECT_EQ(error.GetErrorId(), ostrel::kWriteFailedId);
    // The diagnostic opens with the bare file name and gives no folder.
    EXPECT_EQ(narrow(error.GetDiagnostic()), "a.txt: files of this ending are not written by this engine");
    EXPECT_TRUE(entries().empty());
}

// Units turn up in several places that are easy to confuse. With a centimetre modeller and inch as
// export unit, the file's units and both units of the writing record are 5, the modeller's, while
// the inch shows up only as the value 8 in the recorded options.
TEST_F(OutputStructure, ThePolicysValuesAndModellerUnitsAreRecorded) {
    QOBOstPolicy policy;
    // Options are fetched as an object, changed, and handed back with SetOptions; the number of
    // records expected below matches the two classes handed back here.
    QOBOstExportOptionsTesk tesk = policy.GetOptions<QOBOstExportOptionsTesk>();
    tesk.SetExportVersion(QOBOstExportVersionTypeTesk{5});
    tesk.SetExportUnits(QOBOstLengthUnitType::Inch);
    policy.SetOptions(tesk);
    QOBOstModelerOptionsTesk modeler = policy.GetOptions<QOBOstModelerOptionsTesk>();
    modeler.SetModelerUnits(QOBOstLengthUnitType::Centimetre);
    policy.SetOptions(modeler);

    SampleStructure sample(boxes({1}));
    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(policy, sample.structure, target("a.kvb")).IsSuccess());
    const om::Model model = om::readModelFile(path("a.kvb"));
    EXPECT_EQ(model.units, 5) << "the data is written as given, in the modeller's units";
    ASSERT_TRUE(model.written.has_value());
    EXPECT_EQ(model.written->units, 5);
    // Equal source and written units say that no scaling took place between the modeller's data
    // and the file.
    EXPECT_EQ(model.written->sourceUnits, 5);
    // The record is looked up by class name, so the test does not depend on the order in which
    // option classes are stored.
    const auto found = std::find_if(
        model.written->options.begin(), model.written->options.end(),
        [](const om::OptionsObject& o) { return o.className == "QOBOstExportOptionsTesk"; });
    // Guards the dereferences below; without it a missing record would mean reading past the end
    // of the list.
    ASSERT_NE(found, model.written->options.end());
    ASSERT_EQ(found->values.size(), 2u);
    EXPECT_EQ(found->values[0].name, "exportVersion");
    // Option values are recorded as text, enumerations by their number: version 5 becomes "5".
    EXPECT_EQ(found->values[0].value, "5");
    EXPECT_EQ(found->values[1].name, "exportUnits");
    EXPECT_EQ(found->values[1].value, "8");
    EXPECT_EQ(model.written->options.size(), 2u) << "one record per class written into the policy";
    // A translation is left as it was given: the engine does not convert.
    EXPECT_EQ(referenceWithId(model, 7).instances[0].translation, (om::Vec3d{1, 2, 3}));
}

// A part exported alone still yields a complete structure: one reference marked as a part, one
// root that places it, and one part record. The caller gives no name, so "Bracket" is taken from
// "Bracket.kvb" without the ending, for both the product and the reference.
TEST_F(OutputStructure, APartExporterWritesTheLonePartNamedAfterTheFile) {
    QOBOstTeskOutputPart part;
    part.SetPartEntities(boxes({3, 4}));
    QOBOstMiscOutputPartData misc;
    // AddWCS returns a handle to an entry inside misc, so the name set on this temporary ends up
    // in the misc data.
    misc.AddWCS().SetName(L"Origin");
    // Given only once the WCS is in it; for assemblies a later test shows that additions after the
    // handover are not written.
    part.SetOutputMiscData(misc);
    ASSERT_TRUE(QOBOstPartExporter().ExportWithPolicy(QOBOstPolicy(), part, target("Bracket.kvb")).IsSuccess());

    const om::Model model = om::readModelFile(path("Bracket.kvb"));
    EXPECT_EQ(model.structure.productName, "Bracket");
    ASSERT_EQ(model.structure.references.size(), 1u);
    EXPECT_EQ(model.structure.references[0].name, "Bracket");
    EXPECT_TRUE(model.structure.references[0].part);
    ASSERT_EQ(model.structure.roots.size(), 1u);
    // The caller never chose an id, so the root's target is compared with the reference's actual
    // id and not with a fixed number.
    EXPECT_EQ(model.structure.roots[0].target, model.structure.references[0].id);
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(boxSizes(model.parts[0]), (std::vector<double>{3, 4}));
    ASSERT_TRUE(model.parts[0].misc.has_value());
    ASSERT_EQ(model.parts[0].misc->coordinateSystems.size(), 1u);
    EXPECT_TRUE(model.parts[0].misc->coordinateSystems[0].shown) << "a WCS is shown until made invisible";
    EXPECT_FALSE(model.parts[0].misc->coordinateSystems[0].active);
    EXPECT_EQ(model.written->call, "QOBOstPartExporter::ExportWithPolicy");
}

// Tells two cases apart that look alike in use: reference 1 gets misc data with nothing in it and
// must have an empty record, reference 2 gets none and must have no record. The same rule is
// checked for the part and for the structure itself.
TEST_F(OutputStructure, MiscDataGivenEmptyIsARecordAndNeverGivenIsNone) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference given(structure, 1);
    given.SetOutputSubAsmLevelMiscData(QOBOstMiscOutputAsmData());
    given.SetDefined(true);
    QOBOstOutputPSReference never(structure, 2);
    never.SetDefined(true);
    // A part without misc data set writes none.
    QOBOstTeskOutputPart part;
    // The part data comes after SetDefined here, while other tests give it before; both orders are
    // accepted. The part has no entities either, yet a part record is expected below.
    never.SetOutputPartData(part);
    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")).IsSuccess());
    const om::Model model = om::readModelFile(path("a.kvb"));
    // has_value() is the point of the test; the empty list checked next is what was given.
    ASSERT_TRUE(referenceWithId(model, 1).misc.has_value());
    EXPECT_TRUE(referenceWithId(model, 1).misc->userProperties.empty());
    EXPECT_FALSE(referenceWithId(model, 2).misc.has_value());
    // The part must exist first, otherwise its missing misc data would prove nothing.
    ASSERT_NE(partOf(model, 2), nullptr);
    EXPECT_FALSE(partOf(model, 2)->misc.has_value());
    EXPECT_FALSE(model.structure.misc.has_value());
}

// SetDefined decides whether a reference's contents are written. Instances and part data set
// earlier are held back and not lost: the second export, from the same objects with only the flags
// changed, writes them. Until then a reference in the file is an id and a name.
TEST_F(OutputStructure, AReferenceNotDefinedIsWrittenWithItsNameOnly) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference bolt(structure, 2);
    bolt.SetName(L"Bolt");
    QOBOstTeskOutputPart part;
    part.SetPartEntities(boxes({1}));
    bolt.SetOutputPartData(part);
    QOBOstOutputPSReference top(structure, 1);
    top.SetName(L"Top");
    // Accepted although neither reference is defined yet; the flag matters at export, not when
    // instances are added.
    top.AddInstance(QOBOstOutputPSInstance(bolt));
    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")).IsSuccess());
    const om::Model model = om::readModelFile(path("a.kvb"));
    EXPECT_EQ(referenceWithId(model, 1).name, "Top");
    EXPECT_TRUE(referenceWithId(model, 1).instances.empty());
    // Null here means that the part record as a whole is left out, not that it is written empty.
    EXPECT_EQ(partOf(model, 2), nullptr);

    // Both flags are needed: the one on top brings out its instance, the one on bolt its part
    // data.
    top.SetDefined(true);
    bolt.SetDefined(true);
    // Written to the same target, so this also replaces the file of the first export.
    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")).IsSuccess());
    const om::Model defined = om::readModelFile(path("a.kvb"));
    EXPECT_EQ(referenceWithId(defined, 1).instances.size(), 1u);
    EXPECT_NE(partOf(defined, 2), nullptr);
}

// Parts and instances are handles to shared objects, read when the export runs, whereas misc data
// is taken as it stands when given. The test changes all three after handing them over and expects
// the first two changes in the file and the third one not.
TEST_F(OutputStructure, HandlesShareTheirObjectSoLaterChangesAreWritten) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference bolt(structure, 2);
    bolt.SetDefined(true);
    QOBOstOutputPSReference top(structure, 1);
    top.SetDefined(true);
    QOBOstTeskOutputPart part;
    // The part is still empty at this point; its box of size 6 arrives only later, through another
    // handle.
    bolt.SetOutputPartData(part);
    QOBOstOutputPSInstance instance(bolt);
    top.AddInstance(instance);
    // After they were handed over: the part's entities and the instance's name still count.
    QOBOstTeskOutputPart sharing = part;
    // Set on the copy and not on the handle that was given to bolt, which shows that copying a
    // handle does not copy the part.
    sharing.SetPartEntities(boxes({6}));
    instance.SetName(L"late");
    // Misc data is copied in when given, so a later change does not count.
    QOBOstMiscOutputAsmData misc;
    top.SetOutputSubAsmLevelMiscData(misc);
    // Changes only the local object; the file must have the record for top but no user properties
    // in it.
    misc.AddUserProperties().SetName(L"after");
    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")).IsSuccess());
    const om::Model model = om::readModelFile(path("a.kvb"));
    EXPECT_EQ(referenceWithId(model, 1).instances[0].name, "late");
    EXPECT_EQ(boxSizes(*partOf(model, 2)), std::vector<double>{6});
    EXPECT_TRUE(referenceWithId(model, 1).misc->userProperties.empty());
}

// Two structures with equal contents, built by calls in opposite order, must give identical files.
// The writer therefore has to put things into an order of its own, such as references by id,
// instead of following the order of creation.
TEST_F(OutputStructure, TheFileDependsOnlyOnWhatWasGivenNotOnTheOrderOfCalls) {
    // The two files share the name x.kvb in separate folders, so a difference in file name cannot
    // cause a difference in bytes.
    fs::create_directories(path("forwards"));
    fs::create_directories(path("backwards"));
    // Both samples share one entity list, so their kernel data comes from the same boxes.
    ENTITY_LIST entities = boxes({2, 3});
    SampleStructure forwards(entities, false);
    SampleStructure backwards(entities, true);
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), forwards.structure, target("forwards/x.kvb"))
                    .IsSuccess());
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), backwards.structure, target("backwards/x.kvb"))
                    .IsSuccess());
    // Raw bytes are compared and not models, so the order of records within the file counts as
    // well.
    EXPECT_EQ(bytesOf(path("forwards/x.kvb")), bytesOf(path("backwards/x.kvb")));
}

// Reference ids are unique within one structure and never 0. A violation is refused by the
// constructor itself, so no second handle comes into being and the first reference keeps its name.
TEST_F(OutputStructure, AnIdInUseOrZeroIsRefusedAndTheFirstReferenceStays) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference first(structure, 0x1234);
    first.SetName(L"first");
    first.SetDefined(true);
    // Diagnostics print ids in decimal: 0x1234 is 4096 + 512 + 48 + 4 = 4660.
    const QOBOstTeskError inUse = raisedBy([&] { QOBOstOutputPSReference again(structure, 0x1234); });
    EXPECT_EQ(inUse.GetErrorId(), ostrel::kIdInUseId);
    EXPECT_EQ(narrow(inUse.GetDiagnostic()), "reference id 4660 is already in use");
    // Zero has an error id of its own, distinct from that of a number already taken.
    EXPECT_EQ(raisedBy([&] { QOBOstOutputPSReference zero(structure, 0); }).GetErrorId(), ostrel::kInvalidRequestId);
    // Another structure has ids of its own.
    QOBOstOutputProductStructure other;
    // No assertion is needed: if this constructor threw, the test would fail.
    QOBOstOutputPSReference elsewhere(other, 0x1234);

    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")).IsSuccess());
    const om::Model model = om::readModelFile(path("a.kvb"));
    // The refused duplicate must not leave a second entry behind.
    ASSERT_EQ(model.structure.references.size(), 1u);
    EXPECT_EQ(model.structure.references[0].name, "first");
}

// An instance may only place a reference of the structure it is added to. Id 2 exists in the other
// structure only, so an accepted instance would point to a reference that this structure's file
// does not contain. Both ways in are covered, under a reference and at the root.
TEST_F(OutputStructure, InstancesOfAnotherStructuresReferencesAreRefused) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference top(structure, 1);
    QOBOstOutputProductStructure other;
    QOBOstOutputPSReference foreign(other, 2);
    EXPECT_EQ(raisedBy([&] { top.AddInstance(QOBOstOutputPSInstance(foreign)); }).GetErrorId(),
              ostrel::kInvalidRequestId);
    EXPECT_EQ(raisedBy([&] { structure.AddToRoot(QOBOstOutputPSInstance(foreign)); }).GetErrorId(),
              ostrel::kInvalidRequestId);
}

// An assembly that reaches itself has no finite tree, so the export refuses it and names the
// reference where the loop closes. For 1 places 2, 2 places 3, 3 places 2, that is R2 and not the
// root's R1. A loop the root does not reach is refused too: of 4 and 5 the lower id is named,
// although 5 comes first in the placements.
TEST_F(OutputStructure, AnAssemblyThatContainsItselfIsRefusedAndNothingIsWritten) {
    const struct {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> placements;  // parent, placed
        const char* diagnostic;
    } cases[] = {
        {"itself", {{1, 1}}, "R1 (reference 1): the assembly contains itself"},
        {"through another", {{1, 2}, {2, 3}, {3, 2}}, "R2 (reference 2): the assembly contains itself"},
        {"unplaced by the root", {{5, 4}, {4, 5}}, "R4 (reference 4): the assembly contains itself"},
    };
    // An older file stands at the target beforehand, so the test can tell that a refused export
    // leaves it as it was.
    std::ofstream(path("a.kvb"), std::ios::binary) << "earlier";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QOBOstOutputProductStructure structure;
        std::map<std::uint32_t, std::shared_ptr<QOBOstOutputPSReference>> references;
        const auto referenceOf = [&](std::uint32_t id) {
            // A reference into the map, so assigning to it stores the new handle. Each id is
            // constructed once only, since a second construction with the same id would be
            // refused.
            auto& made = references[id];
            if (!made) {
                made = std::make_shared<QOBOstOutputPSReference>(structure, id);
                made->SetName(L"R" + std::to_wstring(id));
                // Without this the instances would not count towards the written contents, as an
                // undefined reference is written by name only.
                made->SetDefined(true);
            }
            return made;
        };
        referenceOf(1);
        // The root places R1 in each case; in the last one R1 has no instances, so 4 and 5 hang
        // outside the root's tree.
        structure.AddToRoot(QOBOstOutputPSInstance(*referenceOf(1)));
        for (const auto& [parent, placed] : c.placements) {
            referenceOf(parent)->AddInstance(QOBOstOutputPSInstance(*referenceOf(placed)));
        }
        const QOBOstTeskError error = raisedBy(
            [&] { QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")); });
        EXPECT_EQ(error.GetErrorId(), ostrel::kExportRefusedId);
        EXPECT_EQ(narrow(error.GetDiagnostic()), c.diagnostic);
        EXPECT_EQ(bytesOf(path("a.kvb")), "earlier");
        // No helper file may stay behind after a refusal either.
        EXPECT_EQ(entries(), std::vector<std::string>{"a.kvb"});
    }
}

// Tests both sides of the depth limit: a chain of exactly kAssemblyDepth references is written and
// can be read again, one of a single level more is refused and leaves no file.
TEST_F(OutputStructure, AnAssemblyDeeperThanAFileHoldsIsRefused) {
    // Builds a line of references in which each one places the next; depth 3 gives root, 1, 2, 3.
    const auto chain = [&](std::uint32_t depth) {
        auto structure = std::make_unique<QOBOstOutputProductStructure>();
        std::vector<std::unique_ptr<QOBOstOutputPSReference>> references;
        for (std::uint32_t id = 1; id <= depth; ++id) {
            references.push_back(std::make_unique<QOBOstOutputPSReference>(*structure, id));
            references.back()->SetDefined(true);
            // Reference id sits at index id - 1, so its parent is at id - 2: reference 2 is added
            // to the one at index 0. The first has no parent here and is placed by the root below.
            if (id > 1) references[id - 2]->AddInstance(QOBOstOutputPSInstance(*references.back()));
        }
        structure->AddToRoot(QOBOstOutputPSInstance(*references.front()));
        // The reference handles end with this function; what they set up has to live on in the
        // structure for the export to see it.
        return structure;
    };
    EXPECT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), *chain(om::Limits::kAssemblyDepth), target("deepest.kvb"))
                    .IsSuccess());
    // Reading the file back makes sure that the writer's limit is not looser than the reader's.
    EXPECT_NO_THROW(om::readModelFile(path("deepest.kvb")));
    const QOBOstTeskError error = raisedBy([&] {
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), *chain(om::Limits::kAssemblyDepth + 1),
                                                          target("deeper.kvb"));
    });
    EXPECT_EQ(error.GetErrorId(), ostrel::kExportRefusedId);
    EXPECT_FALSE(fs::exists(path("deeper.kvb")));
}

// A translation that is not a number passes through the building calls and is refused at export,
// before a file appears in the folder.
TEST_F(OutputStructure, ATranslationNoFileCanHoldIsRefused) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference top(structure, 1);
    top.SetDefined(true);
    QOBOstOutputPSInstance root(top);
    // Only x is not a number; one bad component is enough for the refusal.
    place(root, std::numeric_limits<double>::quiet_NaN(), 0, 0);
    structure.AddToRoot(root);
    const QOBOstTeskError error = raisedBy(
        [&] { QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")); });
    EXPECT_EQ(error.GetErrorId(), ostrel::kExportRefusedId);
    EXPECT_TRUE(entries().empty());
}

// Handles made by their default constructor belong to no misc data. Setting something on them
// raises an error, so a value cannot vanish unnoticed; three handle classes are checked, each
// through one of its own calls.
TEST_F(OutputStructure, AHandleNotMadeByAMiscDataIsRefused) {
    EXPECT_EQ(raisedBy([] { QOBOstMiscOutputUserProperties().SetName(L"x"); }).GetErrorId(), ostrel::kInvalidRequestId);
    EXPECT_EQ(raisedBy([] { QOBOstMiscOutputBimProperty().SetValue(L"x"); }).GetErrorId(), ostrel::kInvalidRequestId);
    EXPECT_EQ(raisedBy([] { QOBOstMiscOutputWCS().MakeActive(); }).GetErrorId(), ostrel::kInvalidRequestId);
}

}  // namespace
}  // namespace quarn_test
