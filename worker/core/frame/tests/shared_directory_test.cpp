/*
 * Checks the folder in which the shared objects live: its path, its permissions, and the removal
 * of what earlier boots left beside it. The fixture points TMPDIR at a scratch folder of its own
 * before each test, so the code under test and the paths expected here start from the same root.
 * The UUID and the boot id are worked out here independently rather than taken from the code under
 * test.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <boost/interprocess/detail/shared_dir_helpers.hpp>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "core/frame/shared_buffer.h"
#include "core/frame/shared_directory.h"
#include "core/frame/testing/test_names.h"

namespace {

namespace fs = std::filesystem;

// RFC 4122 version 3, computed here from the parts: MD5 over the namespace's 16 bytes and the
// name, then the version and variant bits.
std::string version3Uuid(const unsigned char ns[16], const std::string& name) {
    std::string input(reinterpret_cast<const char*>(ns), 16);
    input += name;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr);
    // The high half of byte 6 becomes the version and the top two bits of byte 8 the variant: 0xAB
    // turns into 0x3B, and 0xFF into 0xBF.
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x30);
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 dashes and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", digest[0],
                  digest[1], digest[2], digest[3], digest[4], digest[5], digest[6], digest[7], digest[8], digest[9],
                  digest[10], digest[11], digest[12], digest[13], digest[14], digest[15]);
    return text;
}

std::string bootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    // getline drops the line's end, which would otherwise become part of the expected path.
    std::getline(in, id);
    return id;
}

unsigned modeOf(const fs::path& path) {
    // Zeroed first, so a path that cannot be read gives mode 0 and fails the comparison with 0700.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

class SharedDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be worked out before TMPDIR is set, because temp_directory_path reads that
        // variable. The process id keeps test programs running at the same time apart.
        m_tmp = fs::temp_directory_path() / ("zqk-shared-dir-" + std::to_string(::getpid()));
        fs::remove_all(m_tmp);
        fs::create_directories(m_tmp);
        ::setenv("TMPDIR", (m_tmp.string() + "/").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        fs::remove_all(m_tmp);
    }
    fs::path m_tmp;
};

TEST_F(SharedDirectory, RootUuidIsVersionThreeOfTheMultiProcessName) {
    const unsigned char ns[16] = {0x0c, 0x55, 0x7e, 0x3b, 0xf9, 0xdb, 0x49, 0xdb,
                                  0xb8, 0xb5, 0xcf, 0x3d, 0x8b, 0x32, 0xf3, 0x96};
    const std::string expected = version3Uuid(ns, "Morvisk_27_MultiProcess");
    EXPECT_EQ(mp::sharedDirectoryUuid(), expected);
    // Index 14 follows 8 digits, a dash, 4 digits and a dash: the version digit.
    EXPECT_EQ(expected[14], '3');
}

TEST_F(SharedDirectory, IsTheBootFolderUnderTheRootAndRemovesEarlierBoots) {
    const fs::path root = m_tmp / ("mp-v27-" + mp::sharedDirectoryUuid());
    const std::string dir = mp::getSharedDirectory();
    EXPECT_EQ(dir, (root / bootId()).string());
    EXPECT_TRUE(fs::is_directory(dir));
    // Both folders are created owner-only.
    EXPECT_EQ(modeOf(root), 0700u);
    EXPECT_EQ(modeOf(dir), 0700u);

    // The nested folder shows that removal is recursive, and the plain file that it is not limited
    // to folders.
    fs::create_directories(root / "earlier-boot" / "inner");
    std::ofstream(root / "stray-file") << "x";
    std::ofstream(fs::path(dir) / "object") << "y";
    EXPECT_EQ(mp::getSharedDirectory(), dir);
    EXPECT_FALSE(fs::exists(root / "earlier-boot"));
    EXPECT_FALSE(fs::exists(root / "stray-file"));
    // The running boot's folder and its content stay.
    EXPECT_TRUE(fs::exists(fs::path(dir) / "object"));
}

TEST_F(SharedDirectory, OpeningOrRemovingAnObjectRemovesEarlierBoots) {
    const fs::path root = m_tmp / ("mp-v27-" + mp::sharedDirectoryUuid());
    const std::wstring name = mp::testing::uniqueName(L"dir");
    fs::create_directories(root / "earlier-boot");
    {
        mp::SharedString text;
        text.create(name);
        EXPECT_FALSE(fs::exists(root / "earlier-boot"));
        text.write(std::wstring(L"x"));
        // Planted again while the handle is still open, so its absence after the block is due to
        // the handle's closing.
        fs::create_directories(root / "earlier-boot");
    }  // the owning handle removes its object
    EXPECT_FALSE(fs::exists(root / "earlier-boot"));
    fs::create_directories(root / "earlier-boot");
    mp::removeSharedObject(name);  // nothing left to remove: the folder is still brought up to date
    EXPECT_FALSE(fs::exists(root / "earlier-boot"));
    EXPECT_TRUE(fs::is_directory(root / bootId()));
}

TEST_F(SharedDirectory, IsWhatTheInterProcessLibraryAsksFor) {
    std::string fromLibrary;
    // Both must give the same string, or objects the library opens by name would lie outside the
    // folder that is checked and cleaned here.
    boost::interprocess::ipcdetail::get_shared_dir(fromLibrary);
    EXPECT_EQ(fromLibrary, mp::getSharedDirectory());
}

TEST_F(SharedDirectory, UnusableTemporaryFolderRaises) {
    // A regular file in place of the temporary folder: no folder can be created below it, whatever
    // the user's rights.
    std::ofstream(m_tmp / "not-a-folder") << "x";
    ::setenv("TMPDIR", (m_tmp / "not-a-folder").c_str(), 1);
    EXPECT_ANY_THROW(mp::getSharedDirectory());
}

}  // namespace
