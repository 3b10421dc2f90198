/*
 * Writes models to text, reads them back and requires both the same model and, on a second write,
 * the same bytes. The input ranges from generated models of each kind to models built by hand with
 * values at the edges of their types. The rest checks the two tools this relies on: the writer,
 * which must refuse what the reader could not take back, and the comparison, which must name each
 * difference by its path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"

namespace ostrel::model {
namespace {

// Three parts at depth three give the comparison test the entries it changes by index, up to
// parts[2] and references[1].
GeneratorOptions everySection(LineKind kind) {
    GeneratorOptions o;
    o.kind = kind;
    o.parts = 3;
    o.depth = 3;
    return withEverySection(o);
}

// The two checks cover for each other. Comparing models finds data lost on the way, and comparing
// bytes finds a change that the comparison itself fails to notice.
void expectStableRoundTrip(const Model& model, const std::string& what) {
    const std::string written = writeModel(model);
    const Model back = readModel(written);
    const auto differences = compareModels(model, back);
    EXPECT_TRUE(differences.empty()) << what << ": first difference at "
                                     << (differences.empty() ? "" : differences[0].path);
    EXPECT_EQ(writeModel(back), written) << what;
}

TEST(ModelRoundTrip, DefaultModelWritesTheDocumentedDefaults) {
    // The length is given because the signature line is nine bytes, control character and newline
    // included. Optional members that are not set, such as the script, do not appear in the text
    // at all.
    EXPECT_EQ(writeModel(Model{}),
              std::string("TESKKVB\x1A\n", 9) +
                  R"({"version":1,"units":4,"document":{"fileName":""},)"
                  R"("structure":{"productName":"","productConfigurationName":"","references":[],"roots":[],)"
                  R"("configurations":[],"missingFiles":[]},"parts":[],"rootPmi":{"sets":[]},"rootLog":[]})");
}

TEST(ModelRoundTrip, GeneratedModelsOfEveryKindAndSectionReadBackEqualAndWriteAgainTheSameBytes) {
    for (int k = 0; k < kLineKindCount; ++k) {
        const auto kind = static_cast<LineKind>(k);
        for (bool multiFile : {false, true}) {
            GeneratorOptions options = everySection(kind);
            options.multiFile = multiFile;
            // Each kind gets its own seed, so the kinds do not all repeat one set of generated
            // values.
            options.seed = static_cast<std::uint64_t>(k) + 7;
            for (const GeneratedFile& file : generateSet(options)) {
                expectStableRoundTrip(file.model, std::string(lineKindName(kind)) + " " + file.name);
            }
        }
    }
}

// What an export writer keeps beyond the read-out (element names, a leaf's own points) is left
// out until given, so files without it write as before, and comes back when given.
TEST(ModelRoundTrip, ElementNamesAndLeafPointsAreWrittenOnlyWhenGiven) {
    Model model;
    // The part added next needs a reference to belong to, as the reader refuses part data of no
    // reference. Both are left at their default ids, which agree.
    model.structure.references.push_back({});
    // The reference to the leaf stays good because neither the parts nor the scene list grows
    // after this.
    VisuLeaf& leaf = model.parts.emplace_back().visualization.scene.emplace_back().leaf.emplace();
    leaf.faces.emplace_back();
    leaf.edges.emplace_back();
    leaf.pointSets.emplace_back();
    const std::string bare = writeModel(model);
    EXPECT_NE(
        bare.find(R"("faces":[{"vertices":[],"normals":[],"polygons":[]}],)"
                  R"("edges":[{"points":[],"lineType":0,"indices":[]}],"pointSets":[{"points":[],"indices":[]}])"),
        std::string::npos)
        << bare;
    // The closing brace right after linkedElements shows that nothing follows it; the leaf's own
    // points would otherwise be written there.
    EXPECT_NE(bare.find(R"("linkedElements":[]})"), std::string::npos) << "no points of the leaf's own";

    leaf.faces[0].names = {"Face", "face-1", "mech-face-1"};
    // Just one of the names is set, to check further down that the others come back absent and not
    // as empty texts.
    leaf.edges[0].names.mechanicalId = "mech-edge-1";
    leaf.pointSets[0].names.id = "points-1";
    leaf.points = std::vector<float>{1, 2, 3};
    expectStableRoundTrip(model, "element names");
    const Model read = readModel(writeModel(model));
    const VisuLeaf& back = *read.parts[0].visualization.scene[0].leaf;
    EXPECT_EQ(back.faces[0].names.mechanicalId, "mech-face-1");
    EXPECT_EQ(back.edges[0].names.mechanicalId, "mech-edge-1");
    EXPECT_FALSE(back.edges[0].names.id.has_value());
    EXPECT_EQ(back.pointSets[0].names.id, "points-1");
    EXPECT_EQ(back.points, (std::vector<float>{1, 2, 3}));
}

TEST(ModelRoundTrip, NumbersAndTextsAtTheirEdgesComeBackBitForBit) {
    Model model;
    Part part;
    part.reference = 1;
    VisuFace face;
    // 16777217 is 2^24 + 1, which a 32-bit float cannot hold, so the list really contains
    // 16777216. The values 0.1 and one third have no exact decimal form of few digits and show
    // whether enough digits are written.
    face.vertices = {0.1f,
                     -0.0f,
                     std::numeric_limits<float>::denorm_min(),
                     std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::lowest(),
                     1.0f / 3.0f,
                     16777217.0f};
    part.visualization.scene.emplace_back();
    part.visualization.scene[0].leaf.emplace().faces.push_back(face);
    model.structure.references.push_back({});
    model.parts.push_back(part);
    Instance root;
    root.target = 1;
    root.translation = {0.1, std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::max()};
    // The NUL is added as a character, because inside the literal it would end the text. The last
    // part has the look of an escape but is ordinary text here, and must come back with its
    // backslashes and not as the letter é.
    root.name = std::string("quote \" back \\ tab \t nul ") + '\0' + " \xC3\xA9 \\X2\\00E9\\X0\\";
    // The top of the 16-bit range; the reader refuses 65536.
    root.alpha = 65535;
    model.structure.roots.push_back(root);
    model.structure.worldOrientation = std::numeric_limits<std::int32_t>::min();
    expectStableRoundTrip(model, "edge values");
    const Model back = readModel(writeModel(model));
    // Minus zero equals zero in a comparison, so the sign has to be checked on its own.
    EXPECT_TRUE(std::signbit(back.parts[0].visualization.scene[0].leaf->faces[0].vertices[1]));
    EXPECT_EQ(back.structure.roots[0].name, root.name);
}

TEST(ModelRoundTrip, WriterRefusesWhatCouldNotReadBack) {
    Model nan;
    nan.structure.roots.push_back({});
    nan.structure.roots[0].translation[1] = std::nan("");
    try {
        writeModel(nan);
        ADD_FAILURE() << "NaN written";
    } catch (const ModelWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("$.structure.roots[0].translation[1]"), std::string::npos) << e.what();
    }
    Model infinite;
    infinite.rootVisualization.emplace().scene.emplace_back().transform.emplace().translation = Vec3f{0, INFINITY, 0};
    EXPECT_THROW(writeModel(infinite), ModelWriteError);

    Model badUtf8;
    // The byte FF occurs nowhere in valid UTF-8.
    badUtf8.structure.productName = "\xFF";
    EXPECT_THROW(writeModel(badUtf8), ModelWriteError);

    Model wrongLine;
    // A line the reader accepts for another kind, so it is the mismatch with the Step kind that is
    // refused.
    wrongLine.signature = Signature{LineKind::Step, "VELKOR-V4"};
    EXPECT_THROW(writeModel(wrongLine), ModelWriteError);
    // This line starts correctly, but its newline would end the signature early and leave "more"
    // at the head of the document when read.
    wrongLine.signature = Signature{LineKind::Step, "ISO-10303-21;\nmore"};
    EXPECT_THROW(writeModel(wrongLine), ModelWriteError);

    Model deep;
    VisuNode* node = &deep.rootVisualization.emplace().scene.emplace_back();
    // Each new child becomes the node to extend, and no list grows a second time, so the pointer
    // stays good. With the four containers above, 60 levels of two make 124.
    for (int i = 0; i < 60; ++i) node = &node->children.emplace_back();
    EXPECT_THROW(writeModel(deep), ModelWriteError);
}

TEST(ModelRoundTrip, ComparisonListsEachDifferenceByMemberPath) {
    const Model left = generateSet(everySection(LineKind::Jt)).front().model;
    Model right = left;
    right.structure.references[1].name += "x";
    right.structure.roots[0].hidden = !right.structure.roots[0].hidden;
    right.parts[0].visualization.scene[0].children[0].leaf->faces[0].vertices[2] += 1.0f;
    // Dropping a whole section is reported once, at the section itself, and not for each member it
    // had.
    right.parts[1].misc.reset();
    // Lists of different length likewise give a single entry, with the two sizes as its values.
    right.parts[2].manufacturing->simpleHoles.pop_back();
    // The kind stays the same and just the text gains a space, so the entry is for the line. It is
    // changed last here but listed first, because differences come in the order of the model's
    // members.
    right.signature = makeSignature(LineKind::Jt);
    right.signature.line += " ";
    const auto differences = compareModels(left, right);
    std::vector<std::string> paths;
    for (const auto& d : differences) paths.push_back(d.path);
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "signature.line",
                         "$.structure.references[1].name",
                         "$.structure.roots[0].hidden",
                         "$.parts[0].visualization.scene[0].children[0].leaf.faces[0].vertices[2]",
                         "$.parts[1].misc",
                         "$.parts[2].manufacturing.simpleHoles",
                     }));
    EXPECT_EQ(differences[5].left, "2 elements");
    EXPECT_EQ(differences[5].right, "1 elements");
    EXPECT_EQ(differences[4].right, "absent");
}

TEST(ModelRoundTrip, ScriptFileWritesAndReadsBack) {
    ScriptFile script;
    // Fails with an exception if the generator made no script, so the test cannot pass on an empty
    // one.
    script.script = generateSet(everySection(LineKind::Step)).front().model.script.value();
    const std::string written = writeScriptFile(script);
    // One byte more than the line is taken, so the newline after it is checked too.
    EXPECT_EQ(written.substr(0, kScriptFileLine.size() + 1), std::string(kScriptFileLine) + "\n");
    const ScriptFile back = readScriptFile(written);
    EXPECT_TRUE(compareScripts(script.script, back.script).empty());
    EXPECT_EQ(writeScriptFile(back), written);
}

}  // namespace
}  // namespace ostrel::model
