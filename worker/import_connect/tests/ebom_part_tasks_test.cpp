// The E-BOM import's part phase in process: an E-BOM written by hand beside kernel files made
// through the kernel, read and sent, each part loaded and sent by its task, with the kernel's
// worker pool (4 threads) and without it.
#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/testing/test_folder.h"
#include "core/spine/engine_module.h"
#include "core/spine/testing/in_process_parent.h"
#include "core/spine/thread_pool.h"
#include "import_connect/ebom_folder.h"
#include "import_connect/importer.h"
#include "ostrel/connect/test_delays.h"
#include "ostrel/model/generator.h"
#include "ostrel/test_hooks.h"
#include "parent/restored_geometry.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/modeller.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/mechanical.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <thread>

namespace zqk::ostrel::connect {

// Runs the part phase of an importer on an E-BOM already in `folder`.
class ImporterTestAccess {
public:
    // Sets the private fields a real command would fill, then runs the E-BOM in `folder`, which
    // must already hold ebom.xml. Both ways out go through finish, so no worker still runs when
    // the caller sees the result or the exception.
    static void process(IImporter& importer, const std::filesystem::path& folder, std::int32_t saveVersion) {
        importer.temporaryDirectory = folder.string();
        importer.teskSaveVersion = saveVersion;
        importer.threadPool = std::make_shared<ThreadPool>();
        try {
            importer.process((folder / "ebom.xml").string());
        } catch (...) {
            // Tasks already queued may still be using the importer when process throws, so they
            // are waited for before the exception leaves and the caller destroys it.
            finish(importer);
            throw;
        }
        finish(importer);
    }

private:
    // The folder stays for the test's next run.
    static void finish(IImporter& importer) {
        // Wait first, then clear: the directory name must not change while a task may still read
        // it.
        importer.waitForWorkers();
        importer.temporaryDirectory.clear();
    }
};

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The smallest importer that can run the part phase: it has no formats of its own and its mode is
// E-BOM whatever the options say.
class PartImporter : public IImporter {
public:
    std::wstring name() const override { return L"Part importer"; }
    FormatList formats() const override { return {}; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<PartImporter>(); }
    void applyFormatOptions(const ImportOptions&) override { importMode = kEbom; }
};

// One letter an object in arrival order (S structure, E<n> stage end, G<id> geometry,
// D<id> mechanical data, M message), and the records.
struct Stream {
    // Ids are written in decimal with no separator, as in "SE1G2D2". Searching for "G1" would also
    // match "G12", so the tests search by id only where block ids have one digit.
    std::string sequence;
    // Keyed by block id. A second geometry for the same block replaces the first, which is why
    // arrivals are also counted in geometryCount.
    std::map<std::uint64_t, parent::RestoredGeometry> geometries;
    std::map<std::uint64_t, int> geometryCount;
    std::vector<std::wstring> messages;
};

// Turns the objects the parent received into one Stream, keeping their order. An object of a kind
// not tested here leaves no letter and is passed over.
Stream classify(const std::vector<std::shared_ptr<IExchangeObject>>& objects) {
    Stream stream;
    for (const auto& object : objects) {
        if (std::dynamic_pointer_cast<ExcProductStructure>(object)) {
            stream.sequence += 'S';
        } else if (auto end = std::dynamic_pointer_cast<ExcStageFinished>(object)) {
            stream.sequence += "E" + std::to_string(end->stage());
        } else if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object)) {
            stream.sequence += "G" + std::to_string(geometry->blockId());
            // Restored at once, so the tests can look at bodies, colours and the save version
            // rather than at raw data.
            stream.geometries[geometry->blockId()] = parent::restoreGeometry(*geometry);
            ++stream.geometryCount[geometry->blockId()];
        } else if (auto data = std::dynamic_pointer_cast<ExcBlockMechanicalData>(object)) {
            stream.sequence += "D" + std::to_string(data->blockId());
        } else if (auto message = std::dynamic_pointer_cast<ExcMessage>(object)) {
            stream.sequence += 'M';
            stream.messages.push_back(message->message());
        }
    }
    return stream;
}

struct PoolCase {
    bool pool;
};

class EbomPartTasksTest : public ::testing::TestWithParam<PoolCase> {
protected:
    // The order counts: the thread count is in the environment before the module starts, and the
    // hooks are reset last, so engine calls made while setting up are not in a test's counts.
    EbomPartTasksTest() {
        ::setenv(kThreadsCountVariable, "4", 1);
        module = std::make_unique<QobOstQuarn>(GetParam().pool);
        // The canonical path has no symbolic links or dot segments, so absolute paths the tests
        // build from it name the folder in its resolved form.
        folder = fs::canonical(makeEbomFolder(m_root));
        ::ostrel::testing::reset();
    }
    // Delays go first so that a later test is not slowed by them. The error code overload keeps a
    // failed removal from throwing out of the destructor.
    ~EbomPartTasksTest() override {
        ::ostrel::testing::clearDelays();
        module.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A kernel file of boxes (coloured when asked) and a material over them.
    void writePart(const fs::path& file, int boxes, bool coloured) {
        ENTITY_LIST list;
        ENTITY_LIST bodies;
        for (int i = 0; i < boxes; ++i) {
            // Each box gets its own size argument: 1.0, 2.0 and so on.
            BODY* body = tesk::testing::makeBox(1.0 + i);
            if (coloured) tesk::testing::colourBodyAndFaces(body);
            list.add(body);
            // A body goes into both lists: `bodies` becomes the content of the material, `list` is
            // what is saved and later deleted.
            bodies.add(body);
        }
        QOBCOLLECTION* material = tesk::testing::makeCollection(bodies);
        // The attributes are attached to the collection through their first argument, so no
        // pointer to them is kept here.
        new ATTRIB_GEN_INTEGER(material, "ATTRIB_XTESK_GROUP_TYPE", 7);
        new ATTRIB_GEN_WSTRING(material, "QOBATTRIB_MATERIAL_NAME", L"Steel");
        list.add(material);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(api_save_entity_list(out, 0, list).ok());
        std::fclose(out);
        // The file is all that remains of the part. The deletion test relies on this when it takes
        // its count of live entities after writing its parts.
        api_del_entity_list(list);
    }
    // The temporary stream closes at the end of the statement, so the text is complete on disk
    // before a run reads it. An earlier ebom.xml is overwritten.
    void writeEbom(const std::string& text) { std::ofstream(folder / "ebom.xml") << text; }

    // Parts p1, p2, p3 under the root and a sub-assembly placing p3 and p1 again; p1 placed
    // once with a colour and once without. Blocks: p1 2, p2 3, p3 4, sub 5.
    static std::string threePartsAndASubAssembly(const std::string& p1, const std::string& p2, const std::string& p3) {
        // The paths are put into the FilePath attributes unescaped, so callers must pass text that
        // is valid inside a quoted XML attribute.
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<E-BOM>
  <Document Identifier="asm" Type="Assembly">
    <Exposition><Structure>
      <Root Name="product" Unit="MILLIMETER">
        <Child Name="one" Color="#FF0000"><RefLink Id="p1"/></Child>
        <Child Name="two"><RefLink Id="p2"/></Child>
        <Child Name="sub"><RefLink Id="sub"/>
          <Child Name="three"><RefLink Id="p3"/></Child>
          <Child Name="one again"><RefLink Id="p1"/></Child>
        </Child>
      </Root>
      <Reference Name="P1" Identifier="p1"><Rep/></Reference>
      <Reference Name="P2" Identifier="p2"><Rep/></Reference>
      <Reference Name="P3" Identifier="p3"><Rep/></Reference>
      <Reference Name="Sub" Identifier="sub"/>
    </Structure></Exposition>
  </Document>
  <Document Identifier="p1" Type="Part" FilePath=")" +
               p1 + R"("/>
  <Document Identifier="p2" Type="Part" FilePath=")" +
               p2 + R"("/>
  <Document Identifier="p3" Type="Part" FilePath=")" +
               p3 + R"("/>
</E-BOM>
)";
    }

    // One whole import. The importer is destroyed at the inner brace, before the stream is read,
    // so whatever its destruction does is already done when the test checks.
    Stream run(std::int32_t saveVersion = ImportOptions::kDefaultTeskSaveVersion) {
        {
            PartImporter importer;
            ImporterTestAccess::process(importer, folder, saveVersion);
        }
        // Draining after each run lets a test import several times and still see one geometry per
        // block for each run.
        return classify(task.parent.drain());
    }

    zqk::testing::InProcessTask task;
    // Held by pointer because it can only be made in the constructor body, after the thread count
    // is set, and must go before the folder is removed.
    std::unique_ptr<QobOstQuarn> module;
    fs::path m_root = mp::testing::testFolder("import_connect_ebom_tasks");
    fs::path folder;
};

TEST_P(EbomPartTasksTest, EachPartBlockGetsOneTaskItsGeometryThenItsMaterials) {
    writePart(folder / "p1.kvb", 1, true);
    writePart(folder / "p2.kvb", 2, true);
    writePart(folder / "p3.kvb", 1, false);
    // Three spellings of a path inside the folder are accepted: a bare name, an absolute path and
    // one starting with "./".
    writeEbom(threePartsAndASubAssembly("p1.kvb", (folder / "p2.kvb").string(), "./p3.kvb"));
    const Stream stream = run();
    // Tasks run in any order with the pool; each part's materials still follow its geometry.
    ASSERT_EQ(stream.sequence.rfind("SE1", 0), 0U) << stream.sequence;
    // p1 and p3 are placed twice each, yet each block has one geometry: tasks go by block, not by
    // placement.
    EXPECT_EQ(stream.geometryCount, (std::map<std::uint64_t, int>{{2, 1}, {3, 1}, {4, 1}})) << stream.sequence;
    for (const std::string block : {"2", "3", "4"}) {
        const auto geometry = stream.sequence.find("G" + block);
        const auto materials = stream.sequence.find("D" + block);
        ASSERT_NE(materials, std::string::npos) << stream.sequence;
        // A missing geometry fails here too, because npos is the largest size and cannot be less
        // than the position of the materials.
        EXPECT_LT(geometry, materials) << stream.sequence;
    }
    // Without the pool the tasks run one after another in block order, so the whole sequence can
    // be compared.
    if (!GetParam().pool) {
        EXPECT_EQ(stream.sequence, "SE1G2D2G3D3G4D4");
    }
    EXPECT_TRUE(stream.messages.empty());
    // Block 3 is p2, the part written with two boxes.
    EXPECT_EQ(stream.geometries.at(3).bodies, 2U);
    // Every part restored: the engine's conversion was never needed.
    EXPECT_EQ(::ostrel::testing::callCount("QOBIConverter::Convert"), 0U);
}

TEST_P(EbomPartTasksTest, APartThatAnInstanceColoursLosesItsOwnColoursTheOthersKeepThem) {
    writePart(folder / "p1.kvb", 2, true);
    writePart(folder / "p2.kvb", 1, true);
    writePart(folder / "p3.kvb", 1, true);
    writeEbom(threePartsAndASubAssembly("p1.kvb", "p2.kvb", "p3.kvb"));
    const Stream stream = run();
    ASSERT_EQ(stream.geometries.size(), 3U);
    EXPECT_EQ(stream.geometries.at(2).bodies, 2U);
    // Block 2 is p1. Its placement "one" has a colour and "one again" has none, so a single
    // coloured placement is enough for the part to lose its own colours.
    EXPECT_EQ(stream.geometries.at(2).colourAttributes, 0U);
    EXPECT_GT(stream.geometries.at(3).colourAttributes, 0U);
    EXPECT_GT(stream.geometries.at(4).colourAttributes, 0U);
}

TEST_P(EbomPartTasksTest, AFileTheKernelCannotReadGoesThroughTheEngine) {
    writePart(folder / "p1.kvb", 1, false);
    writePart(folder / "p3.kvb", 1, false);
    // A model file: only the engine reads it.
    ::ostrel::model::GeneratorOptions options;
    options.kind = ::ostrel::model::LineKind::Tesk;
    options.parts = 1;
    options.depth = 1;
    // The model is written into the import folder, so its bare file name is enough as a relative
    // path in the E-BOM.
    const fs::path model = ::ostrel::model::writeSet(::ostrel::model::generateSet(options, "p2"), folder).front();
    writeEbom(threePartsAndASubAssembly("p1.kvb", model.filename().string(), "p3.kvb"));
    const Stream stream = run();
    // Exactly one conversion: p2 goes to the engine, while p1 and p3 are still read by the kernel.
    EXPECT_EQ(::ostrel::testing::callCount("QOBIConverter::Convert"), 1U);
    EXPECT_EQ(stream.geometryCount.size(), 3U) << stream.sequence;
    EXPECT_TRUE(stream.messages.empty());
}

TEST_P(EbomPartTasksTest, APartThatCannotBeImportedIsOneMessageAndTheOthersStillArrive) {
    fs::create_directory(m_root / "elsewhere");
    // A valid part, so it is refused for where it lies and not for what it holds.
    writePart(m_root / "elsewhere" / "secret.kvb", 1, false);
    // The link's name is inside the folder but its target is not. This case passes only if the
    // link is resolved before the place is checked.
    fs::create_symlink(m_root / "elsewhere" / "secret.kvb", folder / "link.kvb");
    // The space after \x1a also ends the hex escape, which would otherwise take in following hex
    // digits.
    std::ofstream(folder / "corrupt.kvb") << "TESKKVB\x1a not a kernel file";
    const struct {
        std::string filePath;
        // Text that the message must contain. For the corrupt file this is just the file name.
        std::string reason;
        bool opened;  // the file is opened (and so may reach the engine)
    } cases[] = {
        {"", "no file path", false},
        {"missing.kvb", "cannot be found", false},
        {"../elsewhere/secret.kvb", "outside", false},
        {(m_root / "elsewhere" / "secret.kvb").string(), "outside", false},
        {"link.kvb", "outside", false},
        {"corrupt.kvb", "corrupt.kvb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filePath);
        ::ostrel::testing::reset();
        writePart(folder / "p1.kvb", 1, false);
        writePart(folder / "p3.kvb", 1, false);
        writeEbom(threePartsAndASubAssembly("p1.kvb", c.filePath, "p3.kvb"));
        const Stream stream = run();
        // Block 3, which is p2, has no geometry, while its neighbours on both sides arrive once
        // each.
        EXPECT_EQ(stream.geometryCount, (std::map<std::uint64_t, int>{{2, 1}, {4, 1}})) << stream.sequence;
        ASSERT_EQ(stream.messages.size(), 1U) << stream.sequence;
        EXPECT_THAT(mp::wideToAnsi(stream.messages[0]), HasSubstr("block 3"));
        EXPECT_THAT(mp::wideToAnsi(stream.messages[0]), HasSubstr(c.reason));
        // Refused paths are never opened: only the two good parts' files were.
        EXPECT_EQ(::ostrel::testing::callCount("OpenFile"), c.opened ? 3U : 2U);
        // The structure and the end of stage 1 precede the part results, so a bad part does not
        // hold back the structure.
        EXPECT_EQ(stream.sequence.substr(0, 3), "SE1");
    }
}

TEST_P(EbomPartTasksTest, TheSaveVersionIsSetForEveryGeometryOnWhicheverThreadRunsIt) {
    writePart(folder / "p1.kvb", 1, false);
    writePart(folder / "p2.kvb", 1, false);
    writePart(folder / "p3.kvb", 1, false);
    writeEbom(threePartsAndASubAssembly("p1.kvb", "p2.kvb", "p3.kvb"));
    // An older version first; then one above the kernel's: every thread must go back to the major.
    for (const auto& [asked, saved] : {std::pair{25, 25}, std::pair{40, get_major_version()}, std::pair{22, 22}}) {
        // The versions go 25, then the kernel's major for 40, then 22. A thread still holding the
        // version of the previous run would give a wrong value in the second or third run.
        const Stream stream = run(asked);
        ASSERT_EQ(stream.geometries.size(), 3U);
        for (const auto& [block, geometry] : stream.geometries) EXPECT_EQ(geometry.saveVersion, saved) << block;
    }
}

TEST_P(EbomPartTasksTest, TheTasksEntitiesAreDeletedOnTheMainThreadWhenTheImporterGoes) {
    writePart(folder / "p1.kvb", 2, false);
    writePart(folder / "p2.kvb", 1, false);
    writePart(folder / "p3.kvb", 1, false);
    writeEbom(threePartsAndASubAssembly("p1.kvb", "p2.kvb", "p3.kvb"));
    // Taken after the parts are written and their entities deleted, so the import alone can change
    // it.
    const std::size_t live = tesk::testing::liveEntityCount();
    // Forgets the deletions writePart made on this thread, which would otherwise hide a run that
    // deleted nothing.
    tesk::testing::resetDeletionRecord();
    run();
    EXPECT_EQ(tesk::testing::liveEntityCount(), live);
    const auto deletions = tesk::testing::deletionsByThread();
    // One entry means one deleting thread. With the pool the tasks run on workers, yet their
    // entities must be deleted here.
    ASSERT_EQ(deletions.size(), 1U);
    EXPECT_EQ(deletions.begin()->first, std::this_thread::get_id());
}

TEST_P(EbomPartTasksTest, AfterAStopRequestNoTaskStartsAndNoneIsReportedAsFailed) {
    // Three times the pool's 4 threads, so 8 tasks are still waiting when the first four are held.
    constexpr int kParts = 12;
    std::string children;
    std::string references;
    std::string documents;
    for (int i = 1; i <= kParts; ++i) {
        const std::string id = "p" + std::to_string(i);
        writePart(folder / (id + ".kvb"), 1, false);
        children += "<Child Name=\"" + id + "\"><RefLink Id=\"" + id + "\"/></Child>";
        references += "<Reference Name=\"" + id + "\" Identifier=\"" + id + "\"><Rep/></Reference>";
        documents += "<Document Identifier=\"" + id + "\" Type=\"Part\" FilePath=\"" + id + ".kvb\"/>";
    }
    writeEbom("<E-BOM><Document Identifier=\"asm\" Type=\"Assembly\"><Exposition><Structure><Root Name=\"r\">" +
              children + "</Root>" + references + "</Structure></Exposition></Document>" + documents + "</E-BOM>");
    // Every thread of the pool is held in its first file while the parent asks to stop.
    for (std::size_t nth = 1; nth <= 4; ++nth) ::ostrel::testing::delayCall("OpenFile", nth, 200);
    // The stop is asked for only once a file is being opened, so it lands during a task and not
    // before the import starts.
    std::thread stopper([this] {
        while (::ostrel::testing::callCount("OpenFile") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        task.application.requestStop();
    });
    bool interrupted = false;
    {
        // The importer lives in its own block so that it is gone before the stream is drained.
        PartImporter importer;
        try {
            ImporterTestAccess::process(importer, folder, 31);
        } catch (const mp::InterruptedException&) {
            interrupted = true;
        }
    }
    // Joined before the stop is cleared. Otherwise a late request could be set again after
    // clearStop.
    stopper.join();
    task.application.clearStop();
    const Stream stream = classify(task.parent.drain());
    // Inline the queueing itself stops; with the pool every task was queued at once.
    if (!GetParam().pool) {
        // Only the inline run must be interrupted. With the pool both outcomes are accepted, so
        // nothing is asserted.
        EXPECT_TRUE(interrupted);
    }
    // The held tasks finish their parts; the others end at their start.
    const std::size_t opened = ::ostrel::testing::callCount("OpenFile");
    // At most one file per thread: four with the pool, one when the tasks run inline.
    EXPECT_LE(opened, GetParam().pool ? 4U : 1U);
    // A part whose file was opened still delivers its geometry, so a stop does not cut a started
    // task short.
    EXPECT_EQ(stream.geometryCount.size(), opened) << stream.sequence;
    EXPECT_TRUE(stream.messages.empty()) << stream.sequence;
}

INSTANTIATE_TEST_SUITE_P(Pool, EbomPartTasksTest, ::testing::Values(PoolCase{false}, PoolCase{true}),
                         [](const auto& info) { return info.param.pool ? "Pool" : "Inline"; });

}  // namespace
}  // namespace zqk::ostrel::connect
