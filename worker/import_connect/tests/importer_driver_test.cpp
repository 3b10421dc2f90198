// The older-API driver in process: a generated TESK model converted by the engine and imported
// in modes 0, 1 and 3, checked against what the parent received; and the kernel placement
// turned into an exchange transformation.
#include "core/frame/exceptions.h"
#include "core/frame/testing/test_folder.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_connect/importer.h"
#include "import_connect/transform_conversion.h"
#include "ostrel/model/generator.h"
#include "tesk/geometry.h"
#include "tesk/modeller.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/visualization.h"
#include "zqk_api/format_lists.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <string>
#include <system_error>

namespace zqk::ostrel::connect {
namespace {

namespace om = ::ostrel::model;
using ::testing::ElementsAre;

// A format importer reduced to its mode and representation.
class ModeImporter : public IImporter {
public:
    // Keeps only the pointer to the representation text, so the text must outlive the importer and
    // every copy made by create(). The tests pass string literals, which do.
    ModeImporter(std::int32_t mode, const char* representation) : m_mode(mode), m_representation(representation) {}
    std::wstring name() const override { return L"Mode importer"; }
    FormatList formats() const override { return {}; }
    // Hands the same mode and representation on, so a fresh instance behaves exactly like the one
    // it came from.
    std::shared_ptr<IConverter> create() const override {
        return std::make_shared<ModeImporter>(m_mode, m_representation);
    }
    // Takes nothing from the passed options: the mode and representation given to the constructor
    // decide alone which path an import takes.
    void applyFormatOptions(const ImportOptions&) override {
        textOptions.Add(QOBIOptionName("Representation"), QOBIValue(m_representation));
        importMode = m_mode;
    }

private:
    std::int32_t m_mode;
    const char* m_representation;
};

// One letter an object, in arrival order: S structure, E<n> stage end, G geometry,
// D mechanical data, V visualization, M message; progress is left out of the sequence and kept apart.
struct Received {
    // A one-block entities import reads "SE1GVE2E3E4E5": the structure, the end of stage 1, one
    // geometry, one visualization, then the ends of stages 2 to 5.
    std::string sequence;
    // Stays null when no structure arrived, so tests assert it before they look inside. If several
    // arrived, the last one is kept, while the sequence shows an S for each.
    std::shared_ptr<ExcProductStructure> structure;
    std::vector<std::shared_ptr<ExcBlockGeometry>> geometries;
    std::vector<std::shared_ptr<ExcBlockVisualization>> visualizations;
    std::vector<std::shared_ptr<ExcBlockMechanicalData>> mechanical;
    std::vector<std::wstring> messages;
    std::vector<std::shared_ptr<ExcProgress>> progress;
};

// Tries the types one after another and the first match wins, so each object adds at most one
// entry to the sequence. An object of none of these types is dropped without a trace.
Received classify(const std::vector<std::shared_ptr<IExchangeObject>>& objects) {
    Received received;
    for (const auto& object : objects) {
        if (auto structure = std::dynamic_pointer_cast<ExcProductStructure>(object)) {
            received.structure = structure;
            received.sequence += 'S';
        } else if (auto end = std::dynamic_pointer_cast<ExcStageFinished>(object)) {
            received.sequence += "E" + std::to_string(end->stage());
        } else if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object)) {
            received.geometries.push_back(geometry);
            received.sequence += 'G';
        } else if (auto data = std::dynamic_pointer_cast<ExcBlockMechanicalData>(object)) {
            received.mechanical.push_back(data);
            received.sequence += 'D';
        } else if (auto visualization = std::dynamic_pointer_cast<ExcBlockVisualization>(object)) {
            received.visualizations.push_back(visualization);
            received.sequence += 'V';
        } else if (auto message = std::dynamic_pointer_cast<ExcMessage>(object)) {
            received.messages.push_back(message->message());
            received.sequence += 'M';
        } else if (auto progress = std::dynamic_pointer_cast<ExcProgress>(object)) {
            // No letter is added here, so tests can compare whole sequences without knowing how
            // many progress reports an import makes.
            received.progress.push_back(progress);
        }
    }
    return received;
}

class DriverTest : public ::testing::Test {
protected:
    // Uses the error_code overload because a destructor must not throw: a file that can't be
    // removed leaves the folder behind but doesn't end the test program. The body runs before the
    // members are destroyed, so m_folder is still valid.
    ~DriverTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Generates a set of models, lets the edit change the first one before anything reaches the
    // disk, and returns that first model's path. The stem matters to tests that check names taken
    // from the file. An empty edit is skipped.
    std::filesystem::path write(const om::GeneratorOptions& options, const std::string& stem = "model",
                                const std::function<void(om::Model&)>& edit = {}) {
        auto set = om::generateSet(options, stem);
        if (edit) edit(set.front().model);
        return om::writeSet(set, m_folder).front();
    }
    // Sets the shared uses to zero, so a test that needs a part used twice has to build that
    // itself, as shapeTree does.
    static om::GeneratorOptions tesk(std::size_t parts, std::size_t depth) {
        om::GeneratorOptions options;
        options.kind = om::LineKind::Tesk;
        options.parts = parts;
        options.depth = depth;
        options.sharedUses = 0;
        return options;
    }
    // Runs one import from start to end and returns what the parent got. Tests that import in a
    // loop rely on the drain leaving nothing behind for the next round. When run() throws, the
    // drain is skipped and the objects stay with the parent. The options are a copy, so setting
    // the path doesn't touch the caller's.
    Received import(const std::filesystem::path& file, std::int32_t mode, const char* representation,
                    ImportOptions options = {}) {
        options.setPath(file.wstring());
        {
            // The inner scope destroys the importer before the parent is drained, so anything sent
            // as late as its destruction is still counted.
            ModeImporter importer(mode, representation);
            importer.run(options);
        }
        return classify(task.parent.drain());
    }
    // The import with the parent's stop request arriving while the engine converts.
    Received importInterrupted(const std::filesystem::path& file, std::int32_t mode, const char* representation) {
        // The stop comes from a second thread because import() blocks this one. The 50 ms wait has
        // to fall within the 2000 ms that slowConversion adds to Convert.
        std::thread stopper([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            task.application.requestStop();
        });
        Received received;
        // The expected throw happens before the assignment, so the received value stays empty and
        // isn't what gets returned. The check has to be EXPECT, not ASSERT: leaving early would
        // destroy a joinable thread, which terminates the program.
        EXPECT_THROW(received = import(file, mode, representation), mp::InterruptedException);
        // Joined before the stop is cleared. In the other order a late request could come after
        // the clearing and interrupt the next import.
        stopper.join();
        task.application.clearStop();
        // Picks up whatever was sent before the interruption, since import() never got to its own
        // drain.
        return classify(task.parent.drain());
    }

    // Members are built in this order and destroyed in reverse, so the task exists before the
    // modeller starts and outlives it.
    zqk::testing::InProcessTask task;
    tesk::testing::ModellerScope modeller;
    std::filesystem::path m_folder = mp::testing::testFolder("import_connect_driver");
};

TEST_F(DriverTest, EntitiesModeSendsOneBlockItsGeometryThenTheStages) {
    const auto file = write(tesk(1, 1), "a.b");
    const Received received = import(file, IImporter::kEntities, "BRep");
    // The document visualization (PMI only) closes the mode's own objects.
    EXPECT_EQ(received.sequence, "SE1GVE2E3E4E5");
    ASSERT_TRUE(received.structure);
    ASSERT_EQ(received.structure->blocks().size(), 1U);
    // The product and its root reference carry fixed names, independent of the input "a.b". Only
    // the block's name follows the file.
    EXPECT_EQ(received.structure->productName(), L"QOBXOstPSProductDummyReference");
    EXPECT_EQ(received.structure->blocks()[0]->id(), 1U);
    EXPECT_TRUE(received.structure->blocks()[0]->isPart());
    ASSERT_EQ(received.structure->rootBlockReferences().size(), 1U);
    EXPECT_EQ(received.structure->rootBlockReferences()[0]->name(), L"QOBXOstPSProductDummyInstance");
    ASSERT_EQ(received.geometries.size(), 1U);
    EXPECT_EQ(received.geometries[0]->blockId(), 1U);
    // Without this check the loop below would pass on an import that reported no progress at all.
    ASSERT_FALSE(received.progress.empty());
    for (const auto& progress : received.progress) {
        EXPECT_EQ(progress->progressMax(), 100);
        EXPECT_EQ(progress->stage(), L"Importing...");
    }
}

TEST_F(DriverTest, EntitiesModeSendsTheBlockMaterialsAfterItsGeometry) {
    auto options = tesk(1, 1);
    // Gives the part two material groups. The D they cause comes between the block's geometry and
    // the document's visualization.
    options.misc = 2;
    const Received received = import(write(options), IImporter::kEntities, "BRep");
    EXPECT_EQ(received.sequence, "SE1GDVE2E3E4E5");
    ASSERT_EQ(received.mechanical.size(), 1U);
    EXPECT_EQ(received.mechanical[0]->blockId(), 1U);
    ASSERT_TRUE(received.mechanical[0]->miscData());
    // Both material groups hold the part's one body, and a body stands for its first
    // material group only.
    EXPECT_EQ(received.mechanical[0]->miscData()->materials().size(), 1U);
}

TEST_F(DriverTest, AssemblyModeNumbersPartBlocksAndSendsOneGeometryEach) {
    const auto file = write(tesk(3, 2));
    const Received received = import(file, IImporter::kAssemblyModels, "BRep+Assembly");
    ASSERT_TRUE(received.structure);
    EXPECT_TRUE(received.messages.empty());
    std::size_t parts = 0;
    // The expected number of geometries is counted from the received structure, not from the
    // generator options, so the test holds however the three parts are arranged.
    for (const auto& block : received.structure->blocks()) parts += block->isPart() ? 1 : 0;
    EXPECT_EQ(received.geometries.size(), parts);
    // Keeps the comparison above from passing as zero equals zero.
    EXPECT_GT(parts, 0U);
    EXPECT_EQ(received.sequence.substr(0, 3), "SE1");
    // "E2E3E4E5" is eight characters long. Only the start and the end of the sequence are fixed
    // here; the part between depends on the generated tree. On a sequence shorter than eight the
    // subtraction wraps and substr throws, which also fails the test.
    EXPECT_EQ(received.sequence.substr(received.sequence.size() - 8), "E2E3E4E5");
}

// A -> (B, C), C -> (D, D): D is used twice; B and D are the two generated parts. C's use is coloured (1, .5, 0) and moved.
void shapeTree(om::Model& model) {
    // Needs a model with two parts: at() throws on fewer, and with more, every part other than the
    // first would be named D below.
    const std::uint32_t b = model.parts.at(0).reference;
    const std::uint32_t d = model.parts.at(1).reference;
    std::vector<om::Reference> references;
    for (auto reference : model.structure.references) {
        // Drops the generated assemblies and keeps only the parts, since the tree above them is
        // built anew.
        if (!reference.part) continue;
        reference.name = reference.id == b ? "B" : "D";
        references.push_back(reference);
    }
    om::Instance useB;
    useB.target = b;
    om::Instance useC;
    // Instances point to references by id, so C can be used here before it is defined. The ids 900
    // and 901 must differ from those of the two parts.
    useC.target = 901;
    useC.rgb = om::Rgb16{65535, 32768, 0};
    useC.translation = {1, 2, 3};
    om::Instance useD;
    useD.target = d;
    om::Reference c;
    c.id = 901;
    c.name = "C";
    c.part = false;
    // Two equal uses of one part, which must end as one block with two references.
    c.instances = {useD, useD};
    om::Reference a;
    a.id = 900;
    a.name = "A";
    a.part = false;
    a.instances = {useB, useC};
    references.push_back(a);
    references.push_back(c);
    // Replaces the generated references, and the roots below with them, so no root can still point
    // to a dropped assembly.
    model.structure.references = references;
    om::Instance root;
    root.target = 900;
    model.structure.roots = {root};
}

TEST_F(DriverTest, AssemblyModeNumbersModelsDepthFirstLastListedFirst) {
    auto options = tesk(2, 2);
    const auto file = write(options, "tree", shapeTree);
    const Received received = import(file, IImporter::kAssemblyModels, "BRep+Assembly");
    ASSERT_TRUE(received.structure);
    ASSERT_TRUE(received.messages.empty()) << received.messages.front();
    std::map<std::wstring, std::uint64_t> ids;
    for (const auto& block : received.structure->blocks()) ids[block->name()] = block->id();
    // The numbering starts below the root A, which gets no block. Of its children B and C, the
    // last listed goes first: C is 1, its child D is 2, then B is 3. D's second use takes no new
    // number. Comparing the whole map also proves that no block with another name exists.
    EXPECT_EQ(ids, (std::map<std::wstring, std::uint64_t>{{L"C", 1}, {L"D", 2}, {L"B", 3}}));
    std::vector<std::uint64_t> roots;
    for (const auto& reference : received.structure->rootBlockReferences()) roots.push_back(reference->blockId());
    // The references keep the listed order, B then C, although the numbers were given from the
    // last to the first.
    EXPECT_THAT(roots, ElementsAre(3, 1));
    const auto& colored = received.structure->rootBlockReferences()[1];
    EXPECT_TRUE(colored->color().hasRGB());
    // The 16-bit channels are scaled down to 8 bits and cut off, not rounded: 32768 * 255 / 65535
    // is about 127.502 and gives 127, while 65535 gives 255.
    EXPECT_THAT((std::vector<int>{colored->color()[0], colored->color()[1], colored->color()[2]}),
                ElementsAre(255, 127, 0));
    EXPECT_EQ(colored->transformation().translation(), ExcVector3d(1, 2, 3));
    // The shared D: one block, two references.
    for (const auto& block : received.structure->blocks()) {
        if (block->id() != 1) continue;
        std::vector<std::uint64_t> targets;
        for (const auto& reference : block->blockReferences()) targets.push_back(reference->blockId());
        EXPECT_THAT(targets, ElementsAre(2, 2));
    }
    // One geometry each for the parts B and D. The assembly C has none, and D's second use doesn't
    // send it again.
    EXPECT_EQ(received.geometries.size(), 2U);
    EXPECT_EQ(received.sequence, "SE1GGVE2E3E4E5");
}

TEST_F(DriverTest, AssemblyModeWithoutAssemblyFallsBackToEntitiesAsBlockOne) {
    const auto file = write(tesk(1, 1));
    // Without "Assembly" the engine hands out no models.
    const Received received = import(file, IImporter::kAssemblyModels, "BRep");
    // Asserted because the next check reads the first message.
    ASSERT_EQ(received.messages.size(), 1U);
    EXPECT_EQ(
        received.messages[0].rfind(L"The model can't be imported as an assembly model. It's imported as entities\n", 0),
        0U);
    ASSERT_TRUE(received.structure);
    ASSERT_EQ(received.structure->blocks().size(), 1U);
    EXPECT_EQ(received.structure->blocks()[0]->id(), 1U);
    // The warning comes before the structure. After it the objects arrive as in a plain entities
    // import.
    EXPECT_EQ(received.sequence.substr(0, 5), "MSE1G");
}

TEST_F(DriverTest, VisualizationOnlySendsBlockOneVisualization) {
    const auto file = write(tesk(1, 1));
    const Received received = import(file, IImporter::kVisualizationOnly, "Visualization");
    // No G appears: the block is sent with its visualization alone, yet all five stages still end.
    EXPECT_EQ(received.sequence, "SE1VE2E3E4E5");
    ASSERT_EQ(received.visualizations.size(), 1U);
    EXPECT_EQ(received.visualizations[0]->blockId(), 1U);
}

TEST_F(DriverTest, SinglePartBlockIsNamedAfterTheHeaderFileNameElseTheInputStem) {
    // The name is what follows the last separator, whether backslash or slash, with the ending
    // kept and "%20" left undecoded. With no header name the input's stem is used, and "a.b" shows
    // that only the last ending is cut from the file name.
    const struct {
        const char* headerName;
        const wchar_t* blockName;
    } cases[] = {
        {"C:\\models\\gear.kvb", L"gear.kvb"},
        {"/models/shaft%20x.kvb", L"shaft%20x.kvb"},
        {"", L"a.b"},
    };
    for (const auto& [headerName, blockName] : cases) {
        const auto file = write(tesk(1, 1), "a.b", [&](om::Model& model) { model.document.fileName = headerName; });
        const Received received = import(file, IImporter::kEntities, "BRep");
        ASSERT_TRUE(received.structure);
        ASSERT_EQ(received.structure->blocks().size(), 1U);
        EXPECT_EQ(received.structure->blocks()[0]->name(), blockName) << headerName;
    }
}

TEST_F(DriverTest, EachImportSavesGeometryInItsOwnVersion) {
    const auto file = write(tesk(1, 1));
    const int major = get_major_version();
    // A version above the kernel's own is lowered to it silently: major + 9 saves as major with no
    // message. One below the oldest supported also ends at major, but with a message to the
    // parent.
    const struct {
        std::int32_t asked;
        int saved;
        bool reported;
    } cases[] = {
        {25, 25, false},
        {ImportOptions::kDefaultTeskSaveVersion, ImportOptions::kDefaultTeskSaveVersion, false},
        {major + 9, major, false},
        {tesk::oldest_save_version - 1, major, true},  // refused by the kernel
    };
    for (const auto& [asked, saved, reported] : cases) {
        ImportOptions options;
        options.setTeskSaveVersion(asked);
        const Received received = import(file, IImporter::kEntities, "BRep", options);
        // Reads the kernel setting that the import left behind. As it outlasts an import, the
        // order of cases matters: after 25 was set, the later cases show that an import doesn't
        // just inherit the previous version.
        EXPECT_EQ(get_save_file_major_version(), saved) << asked;
        EXPECT_EQ(received.messages.size(), reported ? 1U : 0U) << asked;
        // The geometry is sent in every case, so a refused version doesn't make the import fail.
        EXPECT_EQ(received.geometries.size(), 1U);
    }
}

// The engine's conversion runs a while, so that the stop request comes inside Convert.
void slowConversion(om::Model& model) {
    om::Script script;
    om::ScriptCall convert;
    convert.call = "QOBIConverter::Convert";
    convert.progress = {0.0, 1.0};
    // Much longer than the 50 ms after which importInterrupted asks for the stop, which leaves
    // room for a slow start of the import.
    convert.delayMs = 2000;
    script.calls = {convert};
    // The script is stored in the model and so is written into the file the engine reads.
    model.script = script;
}

TEST_F(DriverTest, StopDuringConversionIsTheInterruptionNotAnEngineFailure) {
    const struct {
        std::int32_t mode;
        const char* representation;
    } cases[] = {{IImporter::kEntities, "BRep"}, {IImporter::kAssemblyModels, "BRep+Assembly"}};
    // Assembly mode matters most here: it answers an engine failure with a warning and a second
    // import as entities, so a stop mistaken for a failure would show up as an M and more. Both
    // rounds share one fixture, so the second relies on the stop having been cleared.
    for (const auto& [mode, representation] : cases) {
        const auto file = write(tesk(1, 1), "slow", slowConversion);
        const Received received = importInterrupted(file, mode, representation);
        // No fallback warning, no second conversion's objects, no stages.
        EXPECT_EQ(received.sequence, "") << mode;
    }
}

TEST(TransformConversion, MapsPointsAsTheKernelDoes) {
    // A quarter turn about z: x goes to y and y to minus x. Being unsymmetric, it exposes a
    // transposed matrix, which the identity, translation and scale cases can't.
    const QOBmatrix rotation(QOBvector(0, 1, 0), QOBvector(-1, 0, 0), QOBvector(0, 0, 1));
    const struct {
        QOBtransf transform;
    } cases[] = {
        {QOBtransf()},
        {translate_transf(QOBvector(1, -2, 3))},
        {scale_transf(2.5)},
        {restore_transf(rotation, QOBvector(4, 5, 6), 0.5)},
        {restore_transf(rotation, QOBvector(0, 0, -7), 3.0) * translate_transf(QOBvector(1, 1, 1))},
    };
    // The origin shows the translation alone. The other points have three different coordinates,
    // so swapped axes can't go unnoticed.
    const QOBposition points[] = {QOBposition(0, 0, 0), QOBposition(1, 2, 3), QOBposition(-4, 0.5, 9)};
    for (const auto& [transform] : cases) {
        const ExcTransformation converted = fromQOBtransf(transform);
        for (const QOBposition& point : points) {
            const QOBposition expected = point * transform;
            const double coordinates[] = {point.x(), point.y(), point.z()};
            for (std::size_t axis = 0; axis < 3; ++axis) {
                double mapped = converted.translation()[axis];
                // Points are row vectors, so the row index goes with the point's coordinate and
                // the column with the result's axis. No separate scale factor is applied, so the
                // conversion has to fold it into the matrix: with scale 2.5 the point (1, 2, 3)
                // must give y = 2 * 2.5 = 5.
                for (std::size_t row = 0; row < 3; ++row) mapped += coordinates[row] * converted.affine()[row][axis];
                const double wanted = axis == 0 ? expected.x() : axis == 1 ? expected.y() : expected.z();
                EXPECT_NEAR(mapped, wanted, 1e-12);
            }
        }
    }
}

}  // namespace
}  // namespace zqk::ostrel::connect
