// The newer-API exporters through the real worker and the parent's export run (interface 0),
// read back from the written model file: per format a part and an assembly with what was sent
// (ids, names, placements scaled where the format's rule says, colours, flags, misc data,
// coordinate systems, the engine options of the format), on the main thread and on four
// kernel threads; what INFO of interface 0 lists; and how bad input ends.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "export_e2e_support.h"
#include "ostrel/model/model_io.h"
#include "parent/export_stream.h"
#include "parent/worker_client.h"
#include "parent/written_bodies.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/options/export_records.h"

namespace {

// Upper bound for each export run and INFO command and for the worker's exit after a close, so a
// worker that hangs fails the test instead of blocking it.
constexpr std::chrono::milliseconds kCommandWait{30000};
using parent::ExportStreamBuilder;
using parent::Placement;

// Lengths sent in this unit are expected back times 25.4 where a format scales, and unchanged
// where it does not.
constexpr zqk::ELengthUnitType kInch = zqk::ELengthUnitType(8);

// Holds one worker session per test. It has no SetUp of its own: a derived fixture calls start
// first, because every helper that talks to the worker goes through m_client, which is null until
// then. The test bodies build a stream, send it with exportStream or exportAndRead, and check the
// outcome or the model read back.
class QuarnExport : public ::testing::Test {
protected:
    // Replaces any session the fixture holds, so a test can call it again after closeAndReadLog to
    // get a worker with another environment. It must stay void, because ASSERT_TRUE returns from
    // the function without a value; when it fails inside SetUp, the test body is not run.
    void start(bool threads, const char* parasolidMode = nullptr) {
        m_threads = threads;
        m_folder = e2e::testFolder();
        parent::SessionOptions options = e2e::sessionOptions(m_folder, "qexport", "5");
        options.workerProgram = ZQK_OST;
        // Without a mode the key is still entered, with an empty optional. The INFO test depends
        // on this choice: Parasolid is missing from the list without a mode and present with "1".
        options.process.environment["ZQK_PARASOLID_MODE"] = parasolidMode ? std::optional<std::string>(parasolidMode)
                                                                          : std::nullopt;
        options.process.environment["OSTREL_STANDIN_EXPORT_SCRIPT"] = std::nullopt;
        // Set for every session, inline ones too. What makes a run threaded is m_threads, which
        // exportStream passes into the command.
        options.process.environment["MZ_VOY_THREADS_COUNT"] = std::string("4");
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        ASSERT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }

    std::filesystem::path target(const std::string& name) const { return m_folder / name; }

    // Runs one export through interface 0 and returns the outcome unchecked, so tests of refused
    // input can expect code 3 and others code 1.
    parent::ExportOutcome exportStream(const std::filesystem::path& path, const parent::ExportStream& stream,
                                       const zqk::FormatOptionsPtr& record = {}) {
        zqk::Command command = parent::exportCommand(0, path.wstring(), m_threads);
        // A null record leaves the options as exportCommand made them; the part test and the VDA
        // case run that way.
        if (record) command.exportOptions->setFormatOptions(record);
        parent::ExportRunOptions options;
        options.timeout = kCommandWait;
        return m_client->runExport(command, stream, options);
    }

    // For exports that must succeed. It returns a value, so it can use EXPECT but not ASSERT;
    // after a failed expectation it still goes on to read the file. The test for a result comes
    // before its code is read, since the optional may be empty.
    ostrel::model::Model exportAndRead(const ExportStreamBuilder& builder, const std::string& file,
                                       const zqk::FormatOptionsPtr& record = {}) {
        const parent::ExportOutcome outcome = exportStream(target(file), builder.stream(), record);
        EXPECT_TRUE(outcome.result);
        if (outcome.result) {
            EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        }
        return ostrel::model::readModelFile(target(file));
    }

    // Used after a refused export: a ping answered with code 1 shows that the bad input ended the
    // command and not the worker.
    void expectWorkerStillServes() { EXPECT_EQ(m_client->ping().code, 1); }

    // The log is read after the worker has been asked to close and its exit awaited, so that lines
    // written while shutting down are not missed. The client has no running worker afterwards;
    // call start again before sending more.
    std::string closeAndReadLog() {
        m_session->close();
        m_session->waitForExit(kCommandWait);
        return e2e::readLog(m_folder);
    }

    // Declared first, so it is constructed before the session and client and destroyed after them.
    // Builders are locals of the test bodies and are gone before it ends.
    tesk::testing::ModellerScope modeller;  // the stream builder makes its bodies here
    bool m_threads = false;
    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    // Built on *m_session and declared after it, so it is destroyed first.
    std::unique_ptr<parent::WorkerClient> m_client;
};

// Compares the low 32 bits of the block id, since that is what a reference carries: block (3 <<
// 32) + 10 is found as reference 10. The pointer leads into the model, so the model must outlive
// it; null means no such reference.
const ostrel::model::Reference* referenceOf(const ostrel::model::Model& model, std::uint64_t id) {
    for (const auto& reference : model.structure.references)
        if (reference.id == static_cast<std::uint32_t>(id)) return &reference;
    return nullptr;
}

double largestCoordinate(const ostrel::model::Body& body) { return parent::largestCoordinate(body.kernel.bytes); }

// Gives an empty list when the model has no written record, so a search in it simply fails.
std::vector<std::string> optionClasses(const ostrel::model::Model& model) {
    std::vector<std::string> classes;
    if (model.written)
        for (const auto& options : model.written->options) classes.push_back(options.className);
    return classes;
}

// One export format as the tests see it. The format is picked by the extension of file, which each
// test prefixes with its own text, as in "asm-a.igs" and "8-part-a.igs", to keep the outputs
// apart.
struct FormatCase {
    const char* what;
    std::string file;
    // A factory and not a record, so each test run gets a fresh object. An empty function stands
    // for a format without a record, and the assembly test then sends null.
    std::function<zqk::FormatOptionsPtr()> record;
    std::string engineOptionsClass;  // empty: the format has none
    // Whether the part exporter's geometry is scaled when the unit is inches: a reach of 3 comes
    // back as 76.2 or stays 3.
    bool partScaled;
    // The same for the assembly exporter, where it applies to body geometry and to placements
    // alike: an x of 10 comes back as 254 or stays 10.
    bool assemblyScaled;
};

class FormatExport : public QuarnExport, public ::testing::WithParamInterface<std::tuple<FormatCase, bool>> {
protected:
    void SetUp() override { start(std::get<1>(GetParam())); }
    const FormatCase& format() const { return std::get<0>(GetParam()); }
};

// Moves along x alone and always turns by a quarter, so a test can tell a scaled translation from
// a rotation that must stay as it is. An empty name leaves the naming of the instance to the
// exporter.
Placement placed(const std::wstring& name, double x, const std::wstring& guid = {}) {
    Placement placement;
    placement.name = name;
    placement.guid = guid;
    placement.x = x;
    placement.rotateQuarterTurn = true;
    return placement;
}

TEST_P(FormatExport, AnAssemblyInInchesReadsBackWithWhatWasSent) {
    const FormatCase& c = format();
    ExportStreamBuilder builder(L"product", false, kInch);
    // Starts the ids above 32 bits, so the first block added, sub, has id 12884901898 and must
    // come back as reference 10.
    builder.setNextId((std::uint64_t{3} << 32) + 10);
    const auto sub = builder.addAssembly(L"sub");
    const auto bolt = builder.addPart(L"Bolt", {2.0});
    const auto washer = builder.addPart(L"Washer", {1.0});
    builder.setWorldOrientation(sub, zqk::EWorldOrientation(3));
    builder.addPropertyGroup(sub, {L"sub group", true, {{L"class", zqk::ExcMiscPropertyType(3), L"frame"}}});
    // The five placements under sub differ in one trait each: colour, hidden, guid, suppressed and
    // an own name. Their order matters, as the checks below address the instances by index.
    Placement first = placed(L"", 1);
    first.hasRGB = true;
    first.red = 65535;
    first.hasAlpha = true;
    first.alpha = 1000;
    builder.addReference(sub, bolt, first);
    Placement hidden = placed(L"", 2);
    hidden.hidden = true;
    builder.addReference(sub, bolt, hidden);
    builder.addReference(sub, bolt, placed(L"", 3, L"G7"));
    Placement suppressed = placed(L"", 4);
    suppressed.suppressed = true;
    builder.addReference(sub, bolt, suppressed);
    builder.addReference(sub, washer, placed(L"Washer", 5));
    builder.addReference(ExportStreamBuilder::kRoot, sub, placed(L"sub 1", 10));
    zqk::ExcMiscWCS wcs;
    wcs.setName(L"machining");
    wcs.setOrigin(zqk::ExcVector3d(1, 2, 3));
    wcs.setActive(true);
    wcs.setShown(false);
    wcs.setLayerId(7);
    builder.addCoordinateSystem(bolt, wcs);
    builder.addPartPropertyGroup(bolt, {L"bolt group", false, {{L"grade", zqk::ExcMiscPropertyType(1), L"8.8"}}});
    const auto model = exportAndRead(builder, "asm-" + c.file, c.record ? c.record() : nullptr);
    // One factor serves both the translations and the body of the bolt; a format that scaled one
    // and not the other would fail here.
    const double factor = c.assemblyScaled ? 25.4 : 1.0;
    ASSERT_TRUE(model.written);
    // The builder was made with false as its second argument, which leads to the structure
    // exporter; the part test passes true and expects the part exporter.
    EXPECT_EQ(model.written->call, "QOBOstProductStructureExporter::ExportWithPolicy");

    const auto* subReference = referenceOf(model, sub);
    ASSERT_TRUE(subReference) << "references carry the low 32 bits of the block id";
    EXPECT_EQ(subReference->id, 10u);
    EXPECT_EQ(subReference->worldOrientation, 3);
    ASSERT_TRUE(subReference->misc);
    ASSERT_EQ(subReference->misc->bimProperties.size(), 1u);
    EXPECT_EQ(subReference->misc->bimProperties[0].name, "sub group");
    // Hidden and suppressed instances are written too, marked by their flags, so all five are
    // counted. The ASSERT also guards the indexing that follows.
    ASSERT_EQ(subReference->instances.size(), 5u);
    std::vector<std::string> names;
    for (const auto& instance : subReference->instances) names.push_back(instance.name);
    // Unnamed instances get the part name and a running number. One with a guid gets the guid
    // instead and uses up no number, so the bolt after Bolt_G7 is Bolt_3 and not Bolt_4. A given
    // name is kept without a suffix.
    EXPECT_EQ(names, (std::vector<std::string>{"Bolt_1", "Bolt_2", "Bolt_G7", "Bolt_3", "Washer"}));
    const auto& coloured = subReference->instances[0];
    ASSERT_TRUE(coloured.rgb);
    EXPECT_EQ((*coloured.rgb)[0], 65535);
    EXPECT_EQ(coloured.alpha, std::optional<std::uint16_t>(1000));
    EXPECT_DOUBLE_EQ(coloured.translation[0], 1 * factor);
    // A quarter turn about z. The scale factor must not reach the matrix, so the same nine values
    // hold for scaled and unscaled formats.
    EXPECT_EQ(coloured.matrix, (std::array<double, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(subReference->instances[1].hidden);
    EXPECT_FALSE(subReference->instances[1].suppressed);
    EXPECT_TRUE(subReference->instances[3].suppressed);
    // No colour was sent for the washer, and none may be filled in by default.
    EXPECT_FALSE(subReference->instances[4].rgb);
    ASSERT_EQ(model.structure.roots.size(), 1u);
    EXPECT_DOUBLE_EQ(model.structure.roots[0].translation[0], 10 * factor);
    // Nothing was attached to the root, so it has no misc record, unlike the bolt's reference
    // below.
    EXPECT_FALSE(model.structure.misc);

    const auto* boltReference = referenceOf(model, bolt);
    ASSERT_TRUE(boltReference);
    ASSERT_TRUE(boltReference->misc) << "empty misc data of a block still gives a record";
    // The bolt has two separate misc records: its reference's, checked just above, and its part's,
    // which holds the property group and the coordinate system. The part is found through the
    // reference id.
    const ostrel::model::Part* boltPart = nullptr;
    for (const auto& part : model.parts)
        if (part.reference == boltReference->id) boltPart = &part;
    ASSERT_TRUE(boltPart);
    ASSERT_EQ(boltPart->bodies.size(), 1u);
    // The bolt was built with size 2, so the largest coordinate is 50.8 in a scaled format and 2
    // otherwise.
    EXPECT_DOUBLE_EQ(largestCoordinate(boltPart->bodies[0]), 2 * factor);
    ASSERT_TRUE(boltPart->misc);
    ASSERT_EQ(boltPart->misc->userProperties.size(), 1u);
    EXPECT_EQ(boltPart->misc->userProperties[0].name, "bolt group");
    ASSERT_EQ(boltPart->misc->coordinateSystems.size(), 1u);
    const auto& written = boltPart->misc->coordinateSystems[0];
    EXPECT_EQ(written.name, "machining");
    EXPECT_TRUE(written.active);
    EXPECT_FALSE(written.shown);
    EXPECT_EQ(written.layer, 7);
    ASSERT_TRUE(written.axis);
    EXPECT_EQ(written.axis->origin, (ostrel::model::Vec3d{1, 2, 3})) << "coordinate systems are not scaled";

    // A format without an options class, VDA here, skips this check.
    if (!c.engineOptionsClass.empty()) {
        const auto classes = optionClasses(model);
        EXPECT_NE(std::find(classes.begin(), classes.end(), c.engineOptionsClass), classes.end());
    }
}

TEST_P(FormatExport, APartReadsBackThroughThePartExporterScaledWhereTheFormatsRuleSays) {
    const FormatCase& c = format();
    // The second unit is the control: with unit 4 the factor is 1 for each format, so a format
    // that scaled regardless of the unit would fail.
    for (const zqk::ELengthUnitType units : {kInch, zqk::ELengthUnitType(4)}) {
        ExportStreamBuilder builder(L"single", true, units);
        const auto part = builder.addPart(L"single", {1.0, 3.0});
        builder.addReference(ExportStreamBuilder::kRoot, part, placed(L"single 1", 2));
        // The unit number in the file name keeps the second pass from reading the file of the
        // first. No options record is sent, so this also covers exports without one.
        const auto model = exportAndRead(builder, std::to_string(static_cast<int>(units)) + "-part-" + c.file);
        ASSERT_TRUE(model.written);
        EXPECT_EQ(model.written->call, "QOBOstPartExporter::ExportWithPolicy");
        ASSERT_EQ(model.parts.size(), 1u);
        ASSERT_EQ(model.parts[0].bodies.size(), 2u);
        const double factor = c.partScaled && units == kInch ? 25.4 : 1.0;
        // Looks at the second body, of size 3, so the order of the bodies is checked along with
        // the scale.
        EXPECT_DOUBLE_EQ(largestCoordinate(model.parts[0].bodies[1]), 3 * factor) << static_cast<int>(units);
    }
}

// Returns a maker of default-constructed records, with a new object at each call, so no two tests
// share one.
template <class Record>
std::function<zqk::FormatOptionsPtr()> record() {
    return [] { return std::make_shared<Record>(); };
}

// Eleven formats, each inline and on kernel threads. The pairs with the same record show that the
// extension decides the scaling: an assembly is scaled for .kvb but not for .akvb, and for
// .vlkpart but not for .vlkproduct.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatExport,
    ::testing::Combine(
        ::testing::Values(
            FormatCase{"tesk", "a.kvb", record<zqk::exp::OptionsTesk>(), "QOBOstExportOptionsTesk", true, true},
            FormatCase{"tesk assembly", "a.akvb", record<zqk::exp::OptionsTesk>(), "QOBOstExportOptionsTesk", true,
                       false},
            FormatCase{"velkor v4", "a.vlk4", record<zqk::exp::OptionsVelkorV4>(), "QOBOstExportOptionsVelkorV4", true,
                       false},
            FormatCase{"velkor v5 part", "a.vlkpart", record<zqk::exp::OptionsVelkorV5>(),
                       "QOBOstExportOptionsVelkorV5", true, true},
            FormatCase{"velkor v5 product", "a.vlkproduct", record<zqk::exp::OptionsVelkorV5>(),
                       "QOBOstExportOptionsVelkorV5", false, false},
            FormatCase{"iges", "a.igs", record<zqk::exp::OptionsIGES>(), "QOBOstExportOptionsIges", true, false},
            FormatCase{"parasolid", "a.x_t", record<zqk::exp::OptionsParasolid>(), "QOBOstExportOptionsParasolid", true,
                       false},
            FormatCase{"step", "a.stp", record<zqk::exp::OptionsSTEP>(), "QOBOstExportOptionsStep", true, false},
            FormatCase{"vda", "a.vda", {}, "", true, false},
            FormatCase{"xqrm", "a.xqrm", record<zqk::exp::OptionsXQRM>(), "QOBOstExportOptionsXQRM", true, false},
            FormatCase{"pdf", "a.pdf", record<zqk::exp::OptionsPDF>(), "QOBOstExportOptionsPDF", true, false}),
        ::testing::Bool()),
    [](const auto& info) {
        // The suffix keeps the two runs of a format apart, as test names within a suite must be
        // unique.
        return mp::testing::caseName(std::get<0>(info.param).what) +
               (std::get<1>(info.param) ? "_kernelThreads" : "_inline");
    });

// For tests that need one session without kernel threads and take no parameters.
class Worker : public QuarnExport {
protected:
    void SetUp() override { start(false); }
};

// Keeps the order of the INFO answer, so the comparisons below check the order as well as the
// names.
std::vector<std::wstring> exportFormatNames(const zqk::Result& result) {
    std::vector<std::wstring> names;
    for (const auto& format : parent::readInfo(result).exportFormats) names.push_back(format->name());
    return names;
}

// The list and the log say different things: IGES and STEP are logged as OK yet are absent from
// the list, for both interfaces. A change to the list must not be judged by the log alone.
TEST_F(Worker, InfoOfInterfaceZeroListsAsInterfaceOneAndParasolidOnlyInItsKernelMode) {
    const zqk::Result result = m_client->run(parent::infoCommand(0), kCommandWait);
    ASSERT_EQ(result.code, 1);
    const auto names = exportFormatNames(result);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"TESK", L"VELKOR V4", L"VELKOR V5", L"VDA-FS", L"XQRM", L"3D PDF"}));
    const zqk::Result older = m_client->run(parent::infoCommand(1), kCommandWait);
    EXPECT_EQ(exportFormatNames(older), names);
    const std::string log = closeAndReadLog();
    for (const char* line : {"TESK exporter OK", "VELKOR V4 exporter OK", "VELKOR V5 exporter OK", "IGES exporter OK",
                             "Parasolid exporter NOT AVAILABLE", "STEP exporter OK", "VDA-FS exporter OK",
                             "XQRM exporter OK", "3D PDF exporter OK"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // The first worker has already exited, so this one starts afresh with the mode set. The list
    // gains Parasolid between VELKOR V5 and VDA-FS and is otherwise the same.
    start(false, "1");
    const zqk::Result kernelMode = m_client->run(parent::infoCommand(0), kCommandWait);
    EXPECT_EQ(exportFormatNames(kernelMode), (std::vector<std::wstring>{L"TESK", L"VELKOR V4", L"VELKOR V5",
                                                                        L"Parasolid", L"VDA-FS", L"XQRM", L"3D PDF"}));
}

// One way to spoil a valid stream, with a part of the message it must cause.
struct BadStream {
    const char* what;
    // Receives a builder that already holds the assembly and the part. It may add to the builder
    // before taking the stream, or take the stream first and edit that.
    std::function<parent::ExportStream(ExportStreamBuilder&)> stream;
    std::string file;
    std::string messagePart;
};

class BadInput : public QuarnExport, public ::testing::WithParamInterface<std::tuple<BadStream, bool>> {
protected:
    void SetUp() override { start(std::get<1>(GetParam())); }
};

TEST_P(BadInput, EndsWithCodeThreeAndLeavesAnEarlierFileAsItWas) {
    const BadStream& c = std::get<0>(GetParam());
    const std::filesystem::path path = target(c.file);
    std::filesystem::create_directories(path.parent_path());
    { std::ofstream(path) << "earlier\n"; }
    // The cases rely on the ids given out here: the assembly is block 1 and the part block 2.
    // Adding a block before them would change the expected messages.
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, builder.addPart(L"part"));
    const parent::ExportOutcome outcome = exportStream(path, c.stream(builder));
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 3);
    EXPECT_NE(mp::wideToAnsi(outcome.result->message).find(c.messagePart), std::string::npos)
        << mp::wideToAnsi(outcome.result->message);
    // The target must not be opened for writing before the input has been accepted, or the earlier
    // content would be lost.
    EXPECT_EQ(mp::testing::readFile(path), "earlier\n");
    expectWorkerStillServes();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Combine(
        ::testing::Values(
            BadStream{"no structure",
                      [](ExportStreamBuilder& builder) {
                          // The structure is the first item of a stream, so erasing that one
                          // leaves the other items without it.
                          parent::ExportStream stream = builder.stream();
                          stream.erase(stream.begin());
                          return stream;
                      },
                      "none.xqrm", "No product structure received"},
            BadStream{
                "unreadable envelope",
                [](ExportStreamBuilder& builder) {
                    parent::ExportStream stream = builder.stream();
                    // Placed right after the structure, as text with no object. The text is valid
                    // JSON, and the expected complaint is about the absent member 'data', not
                    // about the class name.
                    stream.insert(stream.begin() + 1, parent::StreamItem{nullptr, L"{\"class\": \"NoSuchRecord\"}"});
                    return stream;
                },
                "unreadable.xqrm", "an exchange object envelope needs a member 'data'"},
            BadStream{"cyclic structure",
                      [](ExportStreamBuilder& builder) {
                          // Makes the assembly, block 1, its own child, the shortest possible
                          // cycle.
                          builder.addReference(1, 1);
                          return builder.stream();
                      },
                      "cyclic.xqrm", "Cyclic product structure: block 1 \"sub\""},
            BadStream{"colliding ids",
                      [](ExportStreamBuilder& builder) {
                          // (1 << 32) + 2 is 4294967298, whose low 32 bits are 2, the id of the
                          // part already there. Both ids are distinct as block ids and clash only
                          // once cut down to a reference id.
                          builder.setNextId((std::uint64_t{1} << 32) + 2);
                          builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"far"));
                          return builder.stream();
                      },
                      "colliding.xqrm", "Blocks 2 and 4294967298 would share the engine reference id 2"}),
        ::testing::Bool()),
    [](const auto& info) {
        return mp::testing::caseName(std::get<0>(info.param).what) +
               (std::get<1>(info.param) ? "_kernelThreads" : "_inline");
    });

// The folder "missing" is not created, in contrast to the bad input cases, which create the parent
// folder first. The stream itself is valid, so the target is the one cause of failure.
TEST_F(Worker, ATargetTheEngineCannotWriteEndsWithTheSystemsText) {
    ExportStreamBuilder builder(L"product");
    builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"part"));
    e2e::expectMissingFolderRefused(exportStream(target("missing/a.xqrm"), builder.stream()), m_folder / "missing");
}

// Losing one object is not fatal: the run still ends with code 1, where a broken stream ends with
// code 3. The loss is told through a single message naming the block.
TEST_F(Worker, AFailingObjectTaskSendsOneMessageAndTheFileIsStillWritten) {
    ExportStreamBuilder builder(L"product");
    const auto part = builder.addPart(L"part");
    builder.addReference(ExportStreamBuilder::kRoot, part);
    parent::ExportStream stream = builder.stream();
    // Names a shared buffer that no one has made, so the reading of this geometry fails in its
    // task. It is a second geometry for a part whose own one is valid.
    auto unreadable = std::make_shared<zqk::ExcBlockGeometry>();
    unreadable->setBlockId(part);
    unreadable->setBufferName(L"zqk-geo-never-made");
    // Inserted before the last item, so the stream still ends with the item the builder put there.
    stream.insert(stream.end() - 1, parent::item(unreadable));
    const parent::ExportOutcome outcome = exportStream(target("one lost.xqrm"), stream);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
    std::vector<std::wstring> messages;
    for (const auto& object : outcome.received)
        if (auto message = std::dynamic_pointer_cast<zqk::ExcMessage>(object)) messages.push_back(message->message());
    // Comparing the whole list also catches a message sent twice or an extra one for the part's
    // valid geometry.
    EXPECT_EQ(messages, std::vector<std::wstring>{L"Failed to read ENTITY_LIST from shared buffer. Block id: " +
                                                  std::to_wstring(part)});
    EXPECT_TRUE(std::filesystem::exists(target("one lost.xqrm")));
}

TEST_F(Worker, AnInterruptionWhileTheWorkerWaitsEndsWithCodeFour) {
    ExportStreamBuilder builder(L"product");
    builder.addReference(ExportStreamBuilder::kRoot, builder.addPart(L"part"));
    // Already true when the run begins, so the outcome does not depend on timing. The run gets a
    // pointer to it, so it must live until runExport returns.
    const std::atomic<bool> wanted{true};
    parent::ExportRunOptions options;
    options.interruptionWanted = &wanted;
    options.timeout = kCommandWait;
    // Calls the client directly, because exportStream has no way to pass the interruption flag.
    // The stream holds the structure and nothing after it, which leaves the worker waiting for
    // more when the interruption comes.
    const parent::ExportOutcome outcome = m_client->runExport(
        parent::exportCommand(0, target("waiting.xqrm").wstring(), false),
        parent::ExportStream{parent::item(builder.structurePtr())}, options);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 4);
    // An interrupted export leaves no file at the target, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(target("waiting.xqrm")));
}

}  // namespace
