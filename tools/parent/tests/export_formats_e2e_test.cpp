// Each older-API format through the real worker and the parent's export run, read back from
// the written model file: the models, references, placements, colours, transparency, names
// and bodies sent, and the engine text options in order, with and without the format's record.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "ostrel/model/model_io.h"
#include "parent/export_stream.h"
#include "parent/worker_client.h"
#include "tesk/test_builder.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/options/option_groups.h"

namespace {

// Limit for one export command, from sending the stream to receiving the result.
constexpr std::chrono::milliseconds kCommandWait{30000};
using parent::ExportStreamBuilder;
using parent::Placement;

// The channels 255, 0, 51 are set even when rgb is false, and alpha even when hasAlpha is false. A
// reference without a colour therefore still carries channel values, and the tests can see that
// the flags decide.
Placement placed(const std::wstring& name, double x, bool rgb = false, std::uint16_t alpha = 0, bool hasAlpha = false) {
    Placement placement;
    placement.x = x;
    placement.name = name;
    placement.hasRGB = rgb;
    placement.red = 255;
    placement.green = 0;
    placement.blue = 51;
    placement.hasAlpha = hasAlpha;
    placement.alpha = alpha;
    return placement;
}

// Root: "left" and "right" place the shared sub-assembly, "loose nut" the nut; the
// sub-assembly places the bolt (two bodies) and, nested one deeper, the nut.
ExportStreamBuilder assembly() {
    // Blocks are added before the references that use their ids. The order of the references
    // matters too: the test expects the instances to read back in the order in which they are
    // added here.
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    const auto bolt = builder.addPart(L"bolt", {1.0, 2.0});
    const auto nut = builder.addPart(L"nut", {0.5});
    builder.addReference(sub, bolt, placed(L"inner bolt", 1));
    builder.addReference(sub, nut, placed(L"inner nut", 2));
    // Alpha 300 lies above the 8-bit range on purpose; it must read back as fully opaque.
    builder.addReference(ExportStreamBuilder::kRoot, sub, placed(L"left", 10, true, 300, true));
    // Has alpha 0 but no RGB, so the test can tell a present alpha of zero from a missing one and
    // check that no colour appears.
    builder.addReference(ExportStreamBuilder::kRoot, sub, placed(L"right", 20, false, 0, true));
    builder.addReference(ExportStreamBuilder::kRoot, nut, placed(L"loose nut", 30, true));
    return builder;
}

// One format with its target file, its options record and what the written model should show for
// them. The text in what is more than a label: the assembly test looks for "parasolid" in it.
struct FormatCase {
    const char* what;
    std::string file;
    std::function<zqk::FormatOptionsPtr()> record;  // empty: none
    std::vector<std::string> formatOptions;         // names after the modeler's, in order
    // True where the structure is expected to be merged into one part. It is separate from the
    // option named "Flatten", which is also listed for formats that keep their structure; the
    // tests compare option names, not values.
    bool flattened;
};

template <class Record, class Enum>
std::function<zqk::FormatOptionsPtr()> version(int number) {
    // Captures just the number and makes a new record at each call, so no two exports share one.
    return [number] {
        auto record = std::make_shared<Record>();
        record->setVersion(static_cast<Enum>(number));
        return record;
    };
}

// For records sent with their default values: their presence is what is tested.
template <class Record>
std::function<zqk::FormatOptionsPtr()> plain() {
    return [] { return std::make_shared<Record>(); };
}

// Runs each format through a worker of its own. Both tests go through exportAndRead, which sends
// the stream and returns the model read from the written file.
class FormatExport : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        m_folder = e2e::testFolder();
        parent::SessionOptions options = e2e::sessionOptions(m_folder, "expfmt", "5");
        options.workerProgram = ZQK_OST;
        options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        ASSERT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }

    // Uses EXPECT because the ASSERT macros need a function returning void. After a failed export
    // it therefore still tries to read the file.
    ostrel::model::Model exportAndRead(const ExportStreamBuilder& builder, const std::string& file, bool withRecord,
                                       bool withModeler) {
        zqk::Command command = parent::exportCommand(1, (m_folder / file).wstring(), false);
        // The record is tested first because calling an empty std::function throws, and the vda
        // case has none.
        if (withRecord && GetParam().record) command.exportOptions->setFormatOptions(GetParam().record());
        // Added after the format's record, yet its options are expected first in the file, so the
        // order of the written options does not follow the order of these calls.
        if (withModeler) command.exportOptions->setFormatOptions(std::make_shared<zqk::OptionsModeler>());
        parent::ExportRunOptions options;
        options.timeout = kCommandWait;
        const parent::ExportOutcome outcome = m_client->runExport(command, builder.stream(), options);
        EXPECT_TRUE(outcome.result);
        if (outcome.result) {
            EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        }
        return ostrel::model::readModelFile(m_folder / file);
    }

    // Reads model.written without a check, so callers assert it beforehand.
    static std::vector<std::string> optionNames(const ostrel::model::Model& model) {
        std::vector<std::string> names;
        for (const auto& option : model.written->legacyOptions) names.push_back(option.name);
        return names;
    }

    // First member, so it outlives the session and client and exists before a test builds bodies.
    tesk::testing::ModellerScope modeller;
    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;
};

TEST_P(FormatExport, AnAssemblyReadsBackWithWhatWasSent) {
    const FormatCase& c = GetParam();
    const ostrel::model::Model model = exportAndRead(assembly(), c.file, true, true);
    ASSERT_TRUE(model.written);
    // The names expected from the modeler group, the same for each format; the format's own names
    // are appended below and the order is compared too.
    std::vector<std::string> expected{"DoSplineResurface",
                                      "TranslateAttributes",
                                      "Healing",
                                      "ConvertAnalyticalCurvesToSpline",
                                      "ConvertAnalyticalSurfacesToSpline",
                                      "SplitAtG1Disc",
                                      "SplitPeriodic"};
    expected.insert(expected.end(), c.formatOptions.begin(), c.formatOptions.end());
    EXPECT_EQ(optionNames(model), expected);
    // Decides by the case's name, so renaming that case would change the expected units. With its
    // record the file is in unit 7 while the source stays in unit 4.
    const bool parasolidRecord = c.record && std::string(c.what).find("parasolid") != std::string::npos;
    EXPECT_EQ(model.written->units, parasolidRecord ? 7 : 4);
    EXPECT_EQ(model.written->sourceUnits, 4);
    // A flattened file has no instances to compare, so the body count is checked and the structure
    // checks are skipped.
    if (c.flattened) {
        ASSERT_EQ(model.parts.size(), 1u);
        // Twice the sub-assembly's three bodies, and the loose nut.
        EXPECT_EQ(model.parts[0].bodies.size(), 7u);
        return;
    }
    // The product is the one root; its instances are the structure's root references.
    ASSERT_EQ(model.structure.roots.size(), 1u);
    // Finds a reference by id and gives null for an unknown one. The pointer leads into model,
    // which has to stay alive and unchanged while it is used.
    const auto referenceOf = [&](std::uint32_t id) -> const ostrel::model::Reference* {
        for (const auto& reference : model.structure.references)
            if (reference.id == id) return &reference;
        return nullptr;
    };
    const ostrel::model::Reference* product = referenceOf(model.structure.roots[0].target);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->name, "product");
    const auto& roots = product->instances;
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0].name, "left");
    EXPECT_EQ(roots[1].name, "right");
    EXPECT_EQ(roots[2].name, "loose nut");
    EXPECT_EQ(roots[0].target, roots[1].target) << "a shared block is one reference";
    ASSERT_TRUE(roots[0].rgb);
    // 8-bit channels read back scaled to 16 bits: 255 * 257 = 65535, and 0 stays 0.
    EXPECT_EQ((*roots[0].rgb)[0], 65535);
    EXPECT_EQ((*roots[0].rgb)[1], 0);
    ASSERT_TRUE(roots[0].alpha);
    EXPECT_EQ(*roots[0].alpha, 65535) << "alpha 300 gives transparency 0";
    ASSERT_TRUE(roots[1].alpha);
    EXPECT_EQ(*roots[1].alpha, 0) << "alpha 0 gives transparency 1";
    EXPECT_FALSE(roots[1].rgb);
    // "right" was placed at 20. For the Parasolid record this reads back as 0.02, a factor of 1000
    // between the two units; the other formats keep 20.
    EXPECT_DOUBLE_EQ(roots[1].translation[0], parasolidRecord ? 0.02 : 20.0) << "converted to the target unit";
    // The four are product, sub, bolt and nut: a block counts once however often it is placed.
    EXPECT_EQ(model.structure.references.size(), 4u);
    std::size_t bodies = 0;
    for (const auto& part : model.parts) bodies += part.bodies.size();
    EXPECT_EQ(model.parts.size(), 2u);
    // Counted per part and not per placement: two for the bolt and one for the nut, against seven
    // when flattened.
    EXPECT_EQ(bodies, 3u);
    for (const auto& reference : model.structure.references) {
        if (reference.name != "sub") continue;
        ASSERT_EQ(reference.instances.size(), 2u);
        EXPECT_EQ(reference.instances[0].name, "inner bolt");
        EXPECT_EQ(reference.instances[1].name, "inner nut");
    }
}

// The counterpart of the assembly test: neither a format record nor the modeler group is sent.
// With the same stream for each format, the ending of the file name is all that tells the formats
// apart in this command.
TEST_P(FormatExport, APartWithoutRecordOrModelerGroupSendsOnlyWhatTheFormatAlwaysSends) {
    ExportStreamBuilder builder(L"single", true);
    builder.addPart(L"single", {1.0, 2.0});
    // The prefix goes in front, so the ending of the case's file name is kept.
    const ostrel::model::Model model = exportAndRead(builder, "part-" + GetParam().file, false, false);
    ASSERT_TRUE(model.written);
    const bool vda = GetParam().file.ends_with(".vda");
    // VDA-FS still gets "Flatten"; formats that have it in their list above get it only together
    // with their record.
    EXPECT_EQ(optionNames(model), vda ? std::vector<std::string>{"Flatten"} : std::vector<std::string>{});
    // Holds for Parasolid too, since it is the record that brings the other unit.
    EXPECT_EQ(model.written->units, 4);
    ASSERT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(model.parts[0].bodies.size(), 2u);
}

using zqk::EExportVersionParasolid;
using zqk::EExportVersionStep;
using zqk::EExportVersionTesk;
using zqk::EExportVersionVelkorV4;
using zqk::EExportVersionVelkorV5;

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatExport,
    ::testing::Values(
        FormatCase{"tesk", "a.kvt", version<zqk::exp::OptionsTesk, EExportVersionTesk>(2), {"SaveVersion"}, false},
        FormatCase{
            "tesk assembly", "a.AKVT", version<zqk::exp::OptionsTesk, EExportVersionTesk>(1), {"Flatten"}, false},
        FormatCase{"velkor v4",
                   "a.vlk4",
                   version<zqk::exp::OptionsVelkorV4, EExportVersionVelkorV4>(3),
                   {"Flatten", "SaveVersion"},
                   true},
        FormatCase{"velkor v5 product",
                   "a.vlkproduct",
                   version<zqk::exp::OptionsVelkorV5, EExportVersionVelkorV5>(5),
                   {"Flatten", "SaveVersion"},
                   false},
        FormatCase{"iges", "a.igs", plain<zqk::exp::OptionsIGES>(), {"Flatten"}, false},
        FormatCase{"parasolid",
                   "a.x_t",
                   version<zqk::exp::OptionsParasolid, EExportVersionParasolid>(30),
                   {"Flatten", "PreserveAssemblyStructure"},
                   false},
        FormatCase{
            "step", "a.stp", version<zqk::exp::OptionsSTEP, EExportVersionStep>(2), {"Flatten", "SaveVersion"}, false},
        FormatCase{"vda", "a.vda", {}, {"Flatten"}, true},
        FormatCase{"xqrm", "a.xqrm", plain<zqk::exp::OptionsXQRM>(), {"Flatten"}, false},
        FormatCase{"pdf",
                   "a.pdf",
                   [] {
                       auto record = std::make_shared<zqk::exp::OptionsPDF>();
                       zqk::ExcColor color;
                       // The RGB flag is set along with the channels, and the alpha flag is left
                       // alone. This colour accounts for "BackgroundColor" in the expected names.
                       color.setHasRGB(true);
                       color.setChannels({1, 2, 255, 0});
                       record->setBackgroundColor(color);
                       return zqk::FormatOptionsPtr(record);
                   },
                   {"BackgroundColor", "Flatten"},
                   false}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

}  // namespace
