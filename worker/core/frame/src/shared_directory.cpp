#include "core/frame/shared_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <boost/filesystem.hpp>
#include <boost/interprocess/exceptions.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/uuid/name_generator_md5.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "os/paths.h"

namespace mp {
namespace {

constexpr const char* kNamespaceUuid = "0c557e3b-f9db-49db-b8b5-cf3d8b32f396";
constexpr const char* kMultiProcessName = "Morvisk_27_MultiProcess";

// Creates an owner-only folder; an existing folder is fine.
void createFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return;
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    throw SharedMemoryException(utf8ToWide("cannot create the shared folder " + path + ": " + std::strerror(error)));
}

}  // namespace

std::string sharedDirectoryUuid() {
    const boost::uuids::uuid ns = boost::uuids::string_generator()(kNamespaceUuid);
    boost::uuids::name_generator_md5 generate(ns);
    return boost::uuids::to_string(generate(kMultiProcessName));
}

std::string getSharedDirectory() {
    std::string root;
    std::string stamp;
    try {
        root = os::tempFolder();
        stamp = os::bootStamp();
    } catch (const std::exception& e) {
        throw SharedMemoryException(utf8ToWide(e.what()));
    }
    if (root.empty() || root.back() != '/') root += '/';
    root += "mp-v27-" + sharedDirectoryUuid();
    createFolder(root);
    const std::string bootFolder = root + "/" + stamp;
    createFolder(bootFolder);

    // Folders of earlier boots go; a racing process may remove the same entry first.
    boost::system::error_code ec;
    for (boost::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string() == stamp) continue;
        boost::system::error_code removeError;
        boost::filesystem::remove_all(it->path(), removeError);
    }
    return bootFolder;
}

bool removeSharedObject(const std::wstring& name) {
    // A removal brings the shared folder up to date as an open does; the object goes even
    // when that fails.
    try {
        (void)getSharedDirectory();
    } catch (...) {
    }
    try {
        return boost::interprocess::shared_memory_object::remove(wideToAnsi(name).c_str());
    } catch (...) {
        return false;
    }
}

}  // namespace mp

// Boost.Interprocess asks here for the folder of the objects it keeps in files.
namespace boost::interprocess::ipcdetail {

void get_shared_dir(std::string& shared_dir) { shared_dir = mp::getSharedDirectory(); }

void get_shared_dir(std::wstring& shared_dir) {
    const std::string narrow = mp::getSharedDirectory();
    shared_dir.assign(narrow.begin(), narrow.end());
}

}  // namespace boost::interprocess::ipcdetail
