#include "import_connect/part_file_path.h"

#include <utf8.h>

#include <algorithm>
#include <system_error>

namespace zqk::ostrel::connect {
namespace {

// True when `path` lies below `folder`, element by element (so "/tmp/a-b" is not inside
// "/tmp/a"); the folder itself is not inside.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [folderEnd, pathRest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathRest != path.end();
}

}  // namespace

std::filesystem::path confinedPartFile(const std::string& filePath, const std::filesystem::path& folder) {
    if (filePath.empty()) throw PartFileRefused("the block has no file path");
    if (!utf8::is_valid(filePath.begin(), filePath.end())) throw PartFileRefused("the file path is not UTF-8");
    // The narrow path of this system is the UTF-8 text itself.
    std::filesystem::path named(filePath);
    if (named.is_relative()) named = folder / named;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(named, error);
    if (error) throw PartFileRefused("the file cannot be found: " + error.message());
    if (!liesInside(resolved, folder)) throw PartFileRefused("the file lies outside the import's temporary folder");
    return resolved;
}

}  // namespace zqk::ostrel::connect
