// Where an E-BOM import keeps its files: the fresh owner-only folder, and which part files an
// E-BOM's FilePath may name (only files inside that folder, links resolved).
#include "core/frame/testing/test_folder.h"
#include "import_connect/ebom_folder.h"
#include "import_connect/part_file_path.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>
#include <system_error>

namespace zqk::ostrel::connect {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives each test a folder to work in and removes it afterwards. The removal uses the error code
// form, so a failed clean-up does not throw out of the destructor.
class EbomFolderTest : public ::testing::Test {
protected:
    ~EbomFolderTest() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    fs::path m_root = mp::testing::testFolder("import_connect_ebom_folder");
};

// 8-4-4-4-12 lower-case hex digits, version 4, variant 10.
bool isVersionFourUuid(const std::string& text) {
    // The fixed length comes first, because positions 14 and 19 are indexed directly at the end.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // Refuses both a missing dash at one of the four places and a dash anywhere else.
        if (dash != (c == '-')) return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    // Position 14 holds the version digit. At position 19 the digits 8, 9, a and b are those whose
    // two highest bits are 10.
    return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

TEST_F(EbomFolderTest, NamesAreVersionFourUuidsInLowerCaseAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string text = randomUuidText();
        EXPECT_TRUE(isVersionFourUuid(text)) << text;
        // insert reports false for a text already in the set, which is how a repeat shows up.
        EXPECT_TRUE(seen.insert(text).second) << text;
    }
}

TEST_F(EbomFolderTest, TheFolderIsOwnerOnlyWhateverTheUmask) {
    // A umask of 0 would leave a folder made with default permissions open to every user.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        // The umask belongs to the whole process, so it is put back right after the call, before
        // any check can write files.
        const mode_t previous = ::umask(mask);
        const fs::path folder = makeEbomFolder(m_root);
        ::umask(previous);
        EXPECT_EQ(folder.parent_path(), m_root);
        // The mask 0277 would cut a requested 0700 down to 0500, so this case passes only if the
        // owner's write permission survives the umask.
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << "umask " << mask;
    }
}

TEST_F(EbomFolderTest, ANameAlreadyTakenIsNeverUsed) {
    const fs::path elsewhere = m_root / "elsewhere";
    fs::create_directory(elsewhere);
    // Wide open on purpose: if the call followed the link and tightened its target, the last check
    // would see the change.
    fs::permissions(elsewhere, fs::perms::all);
    const fs::path existing = m_root / "existing";
    fs::create_directory(existing);
    const fs::path planted = m_root / "planted";
    fs::create_directory_symlink(elsewhere, planted);
    // A real folder and a link to a folder must both be refused, although either one could be used
    // as a directory.
    for (const fs::path& taken : {existing, planted}) {
        try {
            makeOwnerOnlyFolder(taken);
            ADD_FAILURE() << taken << " was taken over";
        } catch (const std::runtime_error& error) {
            // A filesystem_error is a runtime_error too and would land here as well, so the text
            // is what proves that the name was refused as taken.
            EXPECT_STREQ(error.what(), "Failed to create directory for temporary files");
        }
    }
    // The link's target keeps its permissions: nothing followed the link.
    EXPECT_EQ(fs::status(elsewhere).permissions(), fs::perms::all);
}

// Here the parent itself is absent, and the error type differs from the plain runtime_error of a
// name already taken.
TEST_F(EbomFolderTest, AMissingParentIsAFileSystemError) {
    EXPECT_THROW(makeEbomFolder(m_root / "no" / "such"), fs::filesystem_error);
}

// Builds a folder with files at two depths, files outside it, and links that lead outside, inside
// and nowhere. Both tests below draw their paths from this layout.
class PartFilePathTest : public EbomFolderTest {
protected:
    PartFilePathTest() {
        // The expected paths are built from this one, so it is made canonical first; otherwise a
        // link above the test folder would make equal files compare unequal.
        m_folder = fs::canonical(makeEbomFolder(m_root));
        fs::create_directory(m_folder / "sub");
        touch(m_folder / "part.kvb");
        touch(m_folder / "sub" / "deep.kvb");
        touch(m_root / "outside.kvb");
        // A sibling whose name starts with the folder's name.
        fs::create_directory(m_folder.string() + "-twin");
        // Comparing paths as plain text by prefix would count this file as inside the folder.
        touch(m_folder.string() + "-twin/part.kvb");
        fs::create_symlink(m_root / "outside.kvb", m_folder / "link_out.kvb");
        // Leads out through a directory, so the last part of dir_out/outside.kvb is an ordinary
        // file and only the step before it is a link.
        fs::create_directory_symlink(m_root, m_folder / "dir_out");
        fs::create_symlink(m_folder / "sub" / "deep.kvb", m_folder / "link_in.kvb");
        fs::create_symlink(m_folder / "gone.kvb", m_folder / "dangling.kvb");
    }
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    static void touch(const fs::path& file) { std::ofstream(file) << "x"; }

    fs::path m_folder;
};

TEST_F(PartFilePathTest, FilesInsideTheFolderAreTakenCanonical) {
    // Relative paths start from the folder, and an absolute path is accepted when it points
    // inside. Dots and links are resolved, so link_in.kvb comes back as the file it points to.
    const struct {
        std::string filePath;
        fs::path expected;
    } cases[] = {
        {"part.kvb", m_folder / "part.kvb"},
        {"sub/deep.kvb", m_folder / "sub" / "deep.kvb"},
        {"./sub/../part.kvb", m_folder / "part.kvb"},
        {(m_folder / "sub" / "deep.kvb").string(), m_folder / "sub" / "deep.kvb"},
        {"link_in.kvb", m_folder / "sub" / "deep.kvb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(confinedPartFile(c.filePath, m_folder), c.expected) << c.filePath;
    }
}

TEST_F(PartFilePathTest, EveryOtherFileIsRefusedWithItsReason) {
    const std::string outside = "the file lies outside the import's temporary folder";
    // The cases cover climbing with dots, absolute paths, the twin folder and both kinds of link.
    // The folder itself, given as ".", is refused with the same reason.
    const struct {
        std::string filePath;
        std::string reason;
    } cases[] = {
        {"../outside.kvb", outside},
        {"../../../../../../../../etc/passwd", outside},
        {(m_root / "outside.kvb").string(), outside},
        {"/etc/passwd", outside},
        {m_folder.string() + "-twin/part.kvb", outside},
        {"link_out.kvb", outside},
        {"dir_out/outside.kvb", outside},
        {".", outside},
        {"", "the block has no file path"},
        {"missing.kvb", "the file cannot be found"},
        {"dangling.kvb", "the file cannot be found"},
        {"bad\xff\xfe.kvb", "the file path is not UTF-8"},
    };
    for (const auto& c : cases) {
        try {
            const fs::path taken = confinedPartFile(c.filePath, m_folder);
            // Reached only when nothing was thrown, which would otherwise let a wrongly accepted
            // path pass unnoticed.
            ADD_FAILURE() << c.filePath << " was taken as " << taken;
        } catch (const PartFileRefused& refused) {
            // The reason may stand inside a longer message, so only its presence is required.
            EXPECT_THAT(refused.what(), HasSubstr(c.reason)) << c.filePath;
        }
    }
}

}  // namespace
}  // namespace zqk::ostrel::connect
