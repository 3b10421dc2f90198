#include "import_connect/ebom_folder.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace zqk::ostrel::connect {

std::string randomUuidText() {
    // Boost's generator draws from the operating system's entropy source and sets the
    // version-4 and variant bits; to_string writes lower-case digits.
    return boost::uuids::to_string(boost::uuids::random_generator()());
}

std::filesystem::path makeEbomFolder(const std::filesystem::path& parent) {
    std::filesystem::path folder = parent / randomUuidText();
    makeOwnerOnlyFolder(folder);
    return folder;
}

void makeOwnerOnlyFolder(const std::filesystem::path& folder) {
    // mkdir with mode 0700 makes the folder and its permissions at once; made first and
    // restricted after, it would stand open to everyone for a moment. EEXIST also covers a
    // link planted under the name: it is not followed.
    if (::mkdir(folder.c_str(), S_IRWXU) != 0) {
        const int error = errno;
        if (error == EEXIST) throw std::runtime_error("Failed to create directory for temporary files");
        throw std::filesystem::filesystem_error("Failed to create directory for temporary files", folder,
                                                std::error_code(error, std::generic_category()));
    }
    // The umask may have taken owner bits away; adding them back opens nothing to others.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

}  // namespace zqk::ostrel::connect
