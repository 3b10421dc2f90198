// The Parasolid importer's text options and import mode, with and without its format
// options, under both support modes.
#include "import_connect/parasolid_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "zqk_api/options/import_records.h"
#include "zqk_api/parasolid_format_support.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace zqk::ostrel::connect {
namespace {

// What applyFormatOptions left behind, as "name=value" texts.
class ParasolidOptions : public ParasolidImporter {
public:
    // Gives the entries in list order, which the ElementsAre check depends on. The importer's text
    // options are reachable here only through derivation.
    std::vector<std::string> entries() const {
        std::vector<std::string> texts;
        for (const auto& entry : textOptions.Entries()) {
            const QOBIValue& value = entry.value;
            // Values of type 5 are read as flags and all others as narrow text, so this view suits
            // the flag and text entries that the Parasolid importer is expected to add here.
            const std::string text = value.GetType() == 5 ? (value.GetBool() ? "true" : "false") : value.GetString();
            texts.push_back(entry.name + "=" + text);
        }
        return texts;
    }
    std::int32_t mode() const { return importMode; }
};

class ParasolidImporterTest : public ::testing::Test {
protected:
    // The support mode is shared by the process. The mode found when the fixture was built is put
    // back here, even after a failed check, so that one test cannot change the next.
    ~ParasolidImporterTest() override { ParasolidFormatSupport::setParasolidMode(m_mode); }
    EParasolidMode m_mode = ParasolidFormatSupport::getParasolidMode();
    mz_voy::testing::LogCapture log;
};

TEST_F(ParasolidImporterTest, AnAssemblyOfKernelFilesThroughTheEbomWithTheHiddenWish) {
    const struct {
        std::int32_t hiddenMode;
        const char* translateHidden;
    } cases[] = {{1, "true"}, {2, "false"}, {3, "false"}};
    for (const auto& c : cases) {
        // Each round gets a new record and a new importer, so entries do not pile up from one
        // hidden mode to the next. Only mode 1 gives true; 2 and 3 both give false.
        auto record = std::make_shared<imp::OptionsParasolid>();
        record->setHiddenEntitiesMode(static_cast<ETranslateHiddenEntitiesModeType>(c.hiddenMode));
        ImportOptions options;
        options.setFormatOptions(record);
        ParasolidOptions importer;
        importer.applyFormatOptions(options);
        EXPECT_THAT(importer.entries(),
                    ::testing::ElementsAre("Representation=BRep+Assembly", "Flatten=false",
                                           std::string("TranslateHiddenEntities=") + c.translateHidden))
            << "hidden mode " << c.hiddenMode;
        EXPECT_EQ(importer.mode(), IImporter::kEbom);
    }
    // The fixture's capture spans all three rounds, hence one line per round.
    EXPECT_EQ(log.count(5, "Representation = BRep+Assembly"), 3U);
}

TEST_F(ParasolidImporterTest, WithoutItsRecordItAddsNothingAndStaysInEntityMode) {
    ParasolidOptions importer;
    // Empty options hold no Parasolid record: the importer reports that at level 2, adds no entry
    // and does not switch to the mode used above.
    importer.applyFormatOptions(ImportOptions{});
    EXPECT_TRUE(importer.entries().empty());
    EXPECT_EQ(importer.mode(), IImporter::kEntities);
    EXPECT_EQ(log.count(2, "Parasolid format options are absent"), 1U);
}

TEST_F(ParasolidImporterTest, TheSupportModeOnlyNamesTheImporterInItsStartLine) {
    for (const auto& [mode, line] :
         {std::pair{eParasolidDirect, "Parasolid Direct importer started (Connect)"},
          std::pair{eParasolidKernel, "Parasolid Kernel importer started (Connect)"},
          std::pair{eParasolidKernelImportOnly, "Parasolid Kernel importer started (Connect)"}}) {
        // A capture for this round alone. Two of the three modes share the kernel wording, so one
        // capture across the loop would count that line twice in the last round.
        const mz_voy::testing::LogCapture started;
        ParasolidFormatSupport::setParasolidMode(mode);
        ParasolidOptions importer;
        // No record is needed here, since the start line is logged even without one.
        importer.applyFormatOptions(ImportOptions{});
        EXPECT_EQ(started.count(4, line), 1U) << mode;
    }
}

}  // namespace
}  // namespace zqk::ostrel::connect
