// What a model file's script makes of its E-BOM: the text as given, part files missing,
// corrupt, model files or named elsewhere, and a held OpenFile of the part tasks.
#include "ebom_test_support.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace connect_test {
namespace {

class EbomScript : public EbomFolder {
protected:
    // Writes the sample model with the script and converts it into the E-BOM.
    void convertWith(const om::Script& script) {
        om::Model model = modelWithColouredBolt();
        model.script = script;
        ASSERT_TRUE(toEbom(writeModel("top.kvt", model)).IsSuccess());
    }
    static om::Script partFile(std::uint32_t reference, const char* form,
                               std::optional<std::string> filePath = std::nullopt) {
        om::Script script;
        script.partFiles = {{reference, form, std::move(filePath)}};
        return script;
    }
    // The FilePath the E-BOM gives the part, and the file the writer meant for it.
    std::string filePathOf(const char* part) {
        const auto* ebom = readEbom();
        return ebom != nullptr ? attributeOf(documentOf(ebom, part), "FilePath") : "";
    }
    std::string readText(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(EbomScript, TheScriptsTextIsWrittenAsItIsWithTheFolderInPlaceOfItsPlaceholder) {
    om::Script script;
    script.ebom = "<E-BOM><Document FilePath=\"{folder}/part_1.kvb\" Other=\"{folder}\"/></E-BOM>";
    convertWith(script);
    const std::string folder = fs::absolute(m_out).string();
    EXPECT_EQ(readText(m_ebom),
              "<E-BOM><Document FilePath=\"" + folder + "/part_1.kvb\" Other=\"" + folder + "\"/></E-BOM>");
    EXPECT_EQ(restorePartFile(m_out / "part_1.kvb").bodies, 3) << "the part files are written all the same";
}

TEST_F(EbomScript, AMissingPartFileIsNamedButNotWritten) {
    convertWith(partFile(3, "missing"));
    const fs::path bolt = filePathOf("Bolt");
    EXPECT_EQ(bolt.parent_path(), m_out);
    EXPECT_FALSE(fs::exists(bolt));
    EXPECT_TRUE(fs::is_regular_file(filePathOf("Plate")));
}

TEST_F(EbomScript, ACorruptPartFileRestoresNeitherThroughTheKernelNorThroughTheEngine) {
    convertWith(partFile(3, "corrupt"));
    const fs::path bolt = filePathOf("Bolt");
    ASSERT_TRUE(fs::is_regular_file(bolt));
    outcome restored;
    EXPECT_EQ(restorePartFile(bolt, &restored).bodies, 0);
    ASSERT_FALSE(restored.ok());
    QOBIDocument source(wide(bolt).c_str());
    QOBITeskDocument target;
    const QOBIResult fallback = QOBIConverter().Convert(source, target);
    EXPECT_FALSE(fallback.IsSuccess());
    EXPECT_NE(std::string(fallback.GetMessage()).find(bolt.filename().string()), std::string::npos)
        << fallback.GetMessage();
}

// A model file in the part's place: the kernel refuses it, and the engine's conversion
// without options (the part tasks' fallback) gives the part's bodies and materials.
TEST_F(EbomScript, AModelFilePartIsReadOnlyByTheEnginesConversion) {
    convertWith(partFile(3, "model"));
    const fs::path bolt = filePathOf("Bolt");
    outcome restored;
    restorePartFile(bolt, &restored);
    EXPECT_FALSE(restored.ok());
    QOBIDocument source(wide(bolt).c_str());
    QOBITeskDocument target;
    ASSERT_TRUE(QOBIConverter().Convert(source, target).IsSuccess());
    HandedEntities handed;
    ASSERT_TRUE(target.GetEntities(handed.list).IsSuccess());
    int bodies = 0;
    int collections = 0;
    for (ENTITY* entity : *handed.list) {
        bodies += is_BODY(entity);
        collections += entity->identity(0) == QOBCOLLECTION_TYPE;
    }
    EXPECT_EQ(bodies, 3);
    EXPECT_EQ(collections, 1);
}

TEST_F(EbomScript, APartFilePathGivenByTheScriptIsWrittenInsteadWithTheFolderInPlace) {
    struct Case {
        const char* name;
        std::string given;
        std::string written;
    };
    const std::string folder = fs::absolute(m_out).string();
    const Case cases[] = {
        {"outside the folder", "{folder}/../../elsewhere/bolt.kvb", folder + "/../../elsewhere/bolt.kvb"},
        {"absolute", "/etc/hostname", "/etc/hostname"},
        {"relative", "bolt.kvb", "bolt.kvb"},
        {"empty", "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        convertWith(partFile(3, "", test.given));
        EXPECT_EQ(filePathOf("Bolt"), test.written);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_out), fs::directory_iterator()), 3)
            << "the part's own file is still written";
    }
}

// The part tasks open the part files after the E-BOM's conversion: the script's delay holds
// the nth of them from there.
TEST_F(EbomScript, TheScriptHoldsTheNthOpenFileAfterTheConversion) {
    const fs::path before = writeModel("before.kvt", sampleModel());
    CloseFile(OpenFile(wide(before).c_str(), true));  // not counted for the delay
    om::Script script;
    om::ScriptCall held;
    held.call = "OpenFile";
    held.nth = 2;
    held.delayMs = 400;
    script.calls = {held};
    convertWith(script);
    const fs::path plate = filePathOf("Plate");
    const std::size_t counted = ostrel::testing::callCount("OpenFile");
    std::atomic<bool> interrupted{false};
    std::vector<bool> interruptedAfter;
    std::thread task([&] {
        for (int call = 0; call < 3; ++call) {
            CloseFile(OpenFile(wide(plate).c_str(), true));
            interruptedAfter.push_back(interrupted.load());
        }
    });
    while (ostrel::testing::callCount("OpenFile") < counted + 2) std::this_thread::yield();
    interrupted = true;  // while the second call is held
    task.join();
    EXPECT_EQ(interruptedAfter, (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace connect_test
