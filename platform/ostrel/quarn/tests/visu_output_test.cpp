// The visualization output: what the part, reference and root are given comes back through
// the engine's own import of the written file; what cannot be drawn is refused and leaves the
// data as it was; the scripted calls fail and wait as planned.
#include "visu_output_test_support.h"

#include <chrono>
#include <functional>
#include <limits>

namespace quarn_test {
namespace {

using namespace std::chrono_literals;

using VisuOutput = ExportFolder;

// The import result lives until the end of this expression, and ReadBack::of copies what it reads,
// so the returned data does not depend on the result.
om::VisuData readBackOf(const QOBOstInputPSReference& reference) {
    return ReadBack::of(QOBOstVisualizationImporter().Import(reference.GetDocument()).GetVisualizationData());
}

TEST_F(VisuOutput, PartReferenceAndRootVisualizationComeBackThroughTheEnginesImport) {
    SampleStructure sample(boxes({1}));
    // Part, reference and root each get their own tag, so a visualization that ends up in the
    // wrong place shows as different names and not as a match.
    QOBOstVisuOutputData bolt;
    fillEveryKind(bolt, L" bolt");
    sample.boltPart.SetVisualizationOutputData(bolt);
    QOBOstVisuOutputData top;
    fillEveryKind(top, L" top");
    sample.top->SetOutputVisualization(top);
    QOBOstVisuOutputData root;
    fillEveryKind(root, L" root");
    sample.structure.SetRootOutputVisualization(root);
    ASSERT_TRUE(QOBOstProductStructureExporter()
                    .ExportWithPolicy(QOBOstPolicy(), sample.structure, target("sample.vlkproduct"))
                    .IsSuccess());

    QOBOstDocument document(target("sample.vlkproduct"));
    QOBOstInputProductStructure structure;
    QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    const QOBOstInputPSReference topReference = structure.GetRootInstance(0).GetReference();
    // Reads the reference's own visualization. The next line goes one level deeper, through the
    // first instance, to the data given to the part.
    EXPECT_EQ(differences(everyKind(" top"), readBackOf(topReference)), "");
    EXPECT_EQ(differences(everyKind(" bolt"), readBackOf(topReference.GetInstance(0).GetReference())), "");
    EXPECT_EQ(differences(om::VisuData{}, readBackOf(topReference.GetInstance(2).GetReference())), "")
        << "Sub was given none";
    // The root visualization belongs to no reference, so it is read through the saved
    // visualization of the whole structure.
    QOBOstVisuData saved;
    ASSERT_TRUE(QOBOstVisualizationProductStructureImporter()
                    .ImportSavedVisualization(QOBOstPolicy(), structure)
                    .GetVisualizationData(saved));
    EXPECT_EQ(differences(everyKind(" root"), ReadBack::of(saved)), "");
}

TEST_F(VisuOutput, TheFileKeepsWhatTheReadOutDoesNotHandOut) {
    QOBOstTeskOutputPart part;
    part.SetPartEntities(boxes({2}));
    QOBOstVisuOutputData data;
    fillEveryKind(data);
    // fillEveryKind has added two scene roots, so this one is the third, at index 2. Keeping the
    // additions under a root of their own lets the first two be compared with the shared
    // expectation.
    QOBOstVisuOutputNode extra = data.AddSceneRoot();
    QOBOstVisuOutputMesh ownPoints = extra.AddChild(static_cast<QOBOstVisuNodeType>(5)).AddMesh();
    // Gives the mesh itself two points, apart from those of its faces and edges; they are expected
    // in the file as the first six floats of kQuad.
    ownPoints.SetPoints(2, kQuad);
    QOBOstVisuOutputPoints named = extra.AddChild(static_cast<QOBOstVisuNodeType>(9)).AddPointSet().AddPoints();
    nameElement(named, L"group");
    QOBOstVisuOutputEdge namedEdge = ownPoints.AddEdge();
    nameElement(namedEdge, L"edge");
    // Handed over last, after the additions are complete, because changes made to the data
    // afterwards do not reach the part.
    part.SetVisualizationOutputData(data);
    ASSERT_TRUE(QOBOstPartExporter().ExportWithPolicy(QOBOstPolicy(), part, target("bolt.kvb")).IsSuccess());

    // Read with the model's own reader and not through the engine, which makes names visible that
    // the engine's read-out leaves out.
    const om::Model model = om::readModelFile(path("bolt.kvb"));
    EXPECT_FALSE(model.rootVisualization.has_value()) << "a lone part has no root visualization";
    ASSERT_EQ(model.parts.size(), 1u);
    const om::VisuData& written = model.parts[0].visualization;
    ASSERT_EQ(written.scene.size(), 3u);
    // A copy without the third root, to match an expectation of two. The original stays whole, so
    // the third root can be checked from it below.
    om::VisuData firstTwo = written;
    firstTwo.scene.pop_back();
    EXPECT_EQ(differences(everyKindAsWritten(), firstTwo), "") << "names never given stay out of the file";
    const om::VisuNode& second = written.scene[2];
    // Two points of three floats each, hence the first six values of kQuad.
    EXPECT_EQ(second.children.at(0).leaf->points, floatsOf(kQuad, 6));
    EXPECT_EQ(second.children[0].leaf->edges.at(0).names.displayName, "edge");
    const om::VisuPoints& group = second.children.at(1).leaf->pointSets.at(0);
    EXPECT_EQ(group.names.displayName, "group");
    EXPECT_EQ(group.names.id, "id-group");
    EXPECT_EQ(group.names.mechanicalId, "mech-group");

    // The lone part is the file's root instance: its import gives the tree back.
    QOBOstDocument document(target("bolt.kvb"));
    const om::VisuData back = ReadBack::of(QOBOstVisualizationImporter().Import(document).GetVisualizationData());
    ASSERT_EQ(back.scene.size(), 3u);
    // The same cut for the engine's read-out, compared this time with everyKind, which lacks the
    // names of faces and edges.
    om::VisuData readTwo = back;
    readTwo.scene.pop_back();
    EXPECT_EQ(differences(everyKind(), readTwo), "");
}

TEST_F(VisuOutput, ALaterVisualizationReplacesTheEarlierWholeAndLaterChangesStayOut) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference assembly(structure, 3);
    assembly.SetDefined(true);
    // Never set as defined nor added to the root, yet it is given a visualization below; the last
    // check expects no part for it in the file.
    QOBOstOutputPSReference undefined(structure, 4);
    structure.AddToRoot(QOBOstOutputPSInstance(assembly));
    QOBOstVisuOutputData first;
    fillEveryKind(first);
    assembly.SetOutputVisualization(first);
    structure.SetRootOutputVisualization(first);
    undefined.SetOutputVisualization(first);
    QOBOstVisuOutputData second;
    second.SetUnits(QOBOstLengthUnitType::Metre);
    // The second visualization has little in it on purpose: anything left over from the first,
    // such as fonts, meshes or views, would show as a difference.
    second.AddSceneRoot().AddChild(static_cast<QOBOstVisuNodeType>(3));
    assembly.SetOutputVisualization(second);
    structure.SetRootOutputVisualization(second);
    // Made after the data was handed over. If the structure or the reference kept a link to second
    // instead of its state at that time, the file would have a view and another unit.
    second.AddView();
    second.SetUnits(QOBOstLengthUnitType::Foot);
    // Makes the next call of this name fail. That call passes first, so storing the argument
    // before failing would bring the first visualization back into the file.
    ostrel::testing::failCall("QOBOstOutputPSReference::SetOutputVisualization");
    EXPECT_THROW(assembly.SetOutputVisualization(first), QOBOstTeskError) << "a failed call keeps the earlier one";
    ASSERT_TRUE(
        QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")).IsSuccess());

    om::VisuData expected;
    // The model's number for Metre, as set on second before it was handed over; the later Foot
    // must not appear.
    expected.units = 7;
    expected.scene.emplace_back().children.emplace_back().type = 3;
    const om::Model model = om::readModelFile(path("a.kvb"));
    ASSERT_NE(partOf(model, 3), nullptr);
    EXPECT_EQ(differences(expected, partOf(model, 3)->visualization), "");
    ASSERT_TRUE(model.rootVisualization.has_value());
    EXPECT_EQ(differences(expected, *model.rootVisualization), "");
    EXPECT_EQ(partOf(model, 4), nullptr) << "a reference not defined is written with its name only";
}

TEST_F(VisuOutput, AWriterRefusesAReferenceWithItsOwnVisualizationBesideItsParts) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference reference(structure, 1);
    reference.SetName(L"Both");
    reference.SetDefined(true);
    structure.AddToRoot(QOBOstOutputPSInstance(reference));
    QOBOstTeskOutputPart part;
    QOBOstVisuOutputData visualization;
    visualization.AddSceneRoot();
    part.SetVisualizationOutputData(visualization);
    reference.SetOutputPartData(part);
    // Neither setter raises an error. The clash is found at export, when the part's visualization
    // and the reference's own would go into one file.
    reference.SetOutputVisualization(visualization);
    const QOBOstTeskError error = raisedBy(
        [&] { QOBOstProductStructureExporter().ExportWithPolicy(QOBOstPolicy(), structure, target("a.kvb")); });
    EXPECT_EQ(error.GetErrorId(), ostrel::kExportRefusedId);
    EXPECT_EQ(narrow(error.GetDiagnostic()),
              "Both (reference 1): a visualization of its own beside its part's; a file holds one");
    // A refused export leaves no file in the folder, not even a partial one.
    EXPECT_TRUE(entries().empty());
}

// A little of every kind, each call of the refusals below aimed at it.
struct Drawable {
    // Members are initialized in the order they are declared, so data has to stay first and each
    // handle after the one it is made from.
    QOBOstVisuOutputData data;
    QOBOstVisuOutputNode root = data.AddSceneRoot();
    QOBOstVisuOutputTransform transform = root.AddTransform();
    QOBOstVisuOutputFont font = root.AddAttributes().AddFont();
    QOBOstVisuOutputNode meshNode = root.AddChild(static_cast<QOBOstVisuNodeType>(5));
    QOBOstVisuOutputMesh mesh = meshNode.AddMesh();
    QOBOstVisuOutputFace face = mesh.AddFace();
    QOBOstVisuOutputPolygon polygon = face.AddPolygon(1);
    QOBOstVisuOutputEdge edge = mesh.AddEdge();
    QOBOstVisuOutputPoints points = root.AddChild(static_cast<QOBOstVisuNodeType>(9)).AddPointSet().AddPoints();
    QOBOstVisuOutputText text = root.AddChild(static_cast<QOBOstVisuNodeType>(20)).AddPMI().AddText();
    QOBOstVisuOutputView view = data.AddView();

    // Gives each element valid values that set the limits for the refusals: the face has three
    // points and its polygon uses indices 0 to 2, the edge has two points and uses 0 and 1.
    Drawable() {
        const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // A null translation is accepted beside a matrix, unlike null points or a null text
        // anchor.
        transform.SetData(matrix, nullptr);
        font.SetTextHeight(3);
        face.SetPoints(3, kTriangle);
        polygon.SetIndices(3, kFirstThree);
        edge.SetPoints(2, kQuad);
        edge.SetLineIndices(1, 2, kFirstThree);
        // Counts floats and not points: 9 floats are three points, which the indices 0 to 2 on the
        // next line fully use.
        points.SetPoints(9, kTriangle);
        points.SetPointIndices(3, kFirstThree);
        const float anchor[3] = {1, 2, 3};
        text.SetTextString(L"t", anchor, anchor, anchor);
        view.SetViewAxis(anchor, anchor, anchor);
    }
};

// The file a visualization makes, alone as a lone part's.
std::string writtenBytes(const QOBOstVisuOutputData& data, const fs::path& target) {
    QOBOstTeskOutputPart part;
    part.SetVisualizationOutputData(data);
    // The caller names folders that do not exist yet.
    fs::create_directories(target.parent_path());
    // A function that returns a value cannot use an ASSERT macro, so a failed export is recorded
    // here and the bytes are still read.
    EXPECT_TRUE(QOBOstPartExporter().ExportWithPolicy(QOBOstPolicy(), part, QOBOstWString(wide(target))).IsSuccess());
    return bytesOf(target);
}

TEST_F(VisuOutput, WhatCannotBeDrawnIsRefusedAndLeavesTheDataAsItWas) {
    Drawable drawable;
    // Added before the first file is written, so both files contain it and it does not count as a
    // change.
    QOBOstVisuOutputNode otherNode = drawable.root.AddChild(static_cast<QOBOstVisuNodeType>(5));
    // Separate data with the same make-up, needed to try a handle from one data on a node of
    // another.
    Drawable other;
    // Both files have the same name in different folders, so the second does not overwrite the
    // first and their names cannot account for a difference.
    const std::string before = writtenBytes(drawable.data, path("before/a.kvb"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite[3] = {0, std::numeric_limits<float>::infinity(), 0};
    // One NaN, the y of the second point. It also serves as a matrix in the transform row, as both
    // take nine floats.
    const float nanTriangle[9] = {0, 0, 0, 1, nan, 0, 0, 1, 0};
    // The index 3 is one past the end for three points; the first two are valid, so every index
    // has to be checked.
    const int outside[3] = {0, 1, 3};
    const int negative[1] = {-1};
    const float direction[3] = {1, 0, 0};
    // Several rows miss a limit by one step: 2 face points where index 2 needs 3, 1 edge point
    // where index 1 needs 2, 6 floats (two points) where index 2 needs 9. 8 floats fail earlier,
    // as 8 is not a multiple of 3.
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"a negative point count", [&] { drawable.face.SetPoints(-1, kTriangle); }},
        {"points without an array", [&] { drawable.face.SetPoints(2, nullptr); }},
        {"a point that is not finite", [&] { drawable.face.SetPoints(3, nanTriangle); }},
        {"fewer points than the polygons reach", [&] { drawable.face.SetPoints(2, kTriangle); }},
        {"a polygon index outside the points", [&] { drawable.polygon.SetIndices(3, outside); }},
        {"a negative polygon index", [&] { drawable.polygon.SetIndices(1, negative); }},
        {"a negative index count", [&] { drawable.polygon.SetIndices(-2, kFirstThree); }},
        {"normals without an array", [&] { drawable.face.SetNormals(1, nullptr); }},
        {"an edge index outside its points", [&] { drawable.edge.SetLineIndices(1, 3, kFirstThree); }},
        {"fewer edge points than its indices reach", [&] { drawable.edge.SetPoints(1, kTriangle); }},
        {"a float count of no whole number of points", [&] { drawable.points.SetPoints(8, kTriangle); }},
        {"a points index outside", [&] { drawable.points.SetPointIndices(3, outside); }},
        {"fewer floats than the point indices reach", [&] { drawable.points.SetPoints(6, kTriangle); }},
        {"a text without its anchor", [&] { drawable.text.SetTextString(L"x", nullptr, direction, direction); }},
        {"a view axis that is not finite", [&] { drawable.view.SetViewAxis(direction, infinite, direction); }},
        {"a transform that is not finite", [&] { drawable.transform.SetData(nanTriangle, nullptr); }},
        {"a font height that is not finite", [&] { drawable.font.SetTextHeight(nan); }},
        {"a second leaf on one node", [&] { drawable.meshNode.AddWire(); }},
        {"a face of another node", [&] { otherNode.SetFaceAttributes(drawable.face, QOBOstVisuOutputAttributes()); }},
        {"an edge of another data",
         [&] { other.meshNode.SetEdgeAttributes(drawable.edge, QOBOstVisuOutputAttributes()); }},
        {"a handle no data handed out", [&] { QOBOstVisuOutputNode().AddChild(static_cast<QOBOstVisuNodeType>(1)); }},
    };
    // The rows work on the same data one after another, so each relies on the refusals before it
    // having changed nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raisedBy(c.call).GetErrorId(), ostrel::kInvalidRequestId);
    }
    // One comparison covers all rows: byte for byte the same file means that none of the refused
    // calls left a trace in drawable. It does not tell which row did, should it fail.
    EXPECT_EQ(writtenBytes(drawable.data, path("after/a.kvb")), before);
}

TEST_F(VisuOutput, TheScriptedCallsFailAndWaitAsPlanned) {
    QOBOstOutputProductStructure structure;
    QOBOstOutputPSReference reference(structure, 5);
    QOBOstOutputPSReference another(structure, 6);
    QOBOstTeskOutputPart part;
    QOBOstVisuOutputData data;
    QOBOstVisuOutputNode node = data.AddSceneRoot();
    // A node holds one leaf and each row runs its call three times, so every run needs a new node;
    // otherwise the second run would be refused for its leaf and not for the planned reason.
    const auto freshNode = [&] { return node.AddChild(static_cast<QOBOstVisuNodeType>(5)); };
    const struct {
        const char* call;
        std::function<void()> make;
    } cases[] = {
        {"QOBOstOutputProductStructure::SetRootOutputVisualization",
         [&] { structure.SetRootOutputVisualization(data); }},
        {"QOBOstOutputPart::SetVisualizationOutputData", [&] { part.SetVisualizationOutputData(data); }},
        {"QOBOstOutputPSReference::SetOutputVisualization", [&] { reference.SetOutputVisualization(data); }},
        {"QOBOstVisuOutputData::AddSceneRoot", [&] { data.AddSceneRoot(); }},
        {"QOBOstVisuOutputData::AddView", [&] { data.AddView(); }},
        {"QOBOstVisuOutputNode::AddChild", [&] { freshNode(); }},
        {"QOBOstVisuOutputNode::AddMesh", [&] { freshNode().AddMesh(); }},
        {"QOBOstVisuOutputNode::AddWire", [&] { freshNode().AddWire(); }},
        {"QOBOstVisuOutputNode::AddPointSet", [&] { freshNode().AddPointSet(); }},
        {"QOBOstVisuOutputNode::AddPMI", [&] { freshNode().AddPMI(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Each row goes through three runs: the scripted failure with 3101, a normal run once the
        // script is cleared, and the failure planned by failCall with its own ID.
        scriptFailures({failureAt(c.call)});
        const QOBOstTeskError error = raisedBy(c.make);
        EXPECT_EQ(error.GetErrorId(), 3101);
        EXPECT_EQ(narrow(error.GetDiagnostic()), std::string("scripted at ") + c.call);
        ostrel::testing::clearExportScript();
        // Shows that the failure came from the script alone: the same call on the same objects now
        // goes through.
        EXPECT_NO_THROW(c.make());
        ostrel::testing::failCall(c.call);
        EXPECT_EQ(raisedBy(c.make).GetErrorId(), ostrel::kInjectedFailureId);
    }

    om::ScriptFailure onFive = failureAt("QOBOstOutputPSReference::SetOutputVisualization");
    // Narrows the failure to reference 5, so the same call on reference 6 passes while the script
    // is in force.
    onFive.reference = 5;
    scriptFailures({onFive});
    EXPECT_NO_THROW(another.SetOutputVisualization(data));
    EXPECT_EQ(raisedBy([&] { reference.SetOutputVisualization(data); }).GetErrorId(), 3101);

    // The calls made per face or polygon are counted and fail as a test plans, not as the
    // script says.
    QOBOstVisuOutputFace face = freshNode().AddMesh().AddFace();
    // The script names this call, yet the next line expects it to pass.
    scriptFailures({failureAt("QOBOstVisuOutputFace::SetPoints")});
    EXPECT_NO_THROW(face.SetPoints(3, kTriangle));
    ostrel::testing::failCall("QOBOstVisuOutputFace::SetPoints");
    EXPECT_EQ(raisedBy([&] { face.SetPoints(3, kTriangle); }).GetErrorId(), ostrel::kInjectedFailureId);
    // Both calls count, the accepted one and the one that failed.
    EXPECT_EQ(ostrel::testing::callCount("QOBOstVisuOutputFace::SetPoints"), 2u);
    ostrel::testing::clearExportScript();

    om::Script script;
    om::ScriptCall held;
    held.call = "QOBOstOutputProductStructure::SetRootOutputVisualization";
    held.delayMs = 150;
    script.calls.push_back(held);
    ostrel::testing::setExportScript(script);
    // A steady clock does not jump when the system time is set. Only the lower bound is checked,
    // since a busy machine may take longer than the 150 ms.
    const auto started = std::chrono::steady_clock::now();
    structure.SetRootOutputVisualization(data);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
}

}  // namespace
}  // namespace quarn_test
