#pragma once
// Which file an E-BOM part's FilePath may name. The E-BOM is outside data: its paths are
// only taken when they lead into the import's own temporary folder.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zqk::ostrel::connect {

// Why a FilePath was not taken; what() is the reason, for the parent's message.
class PartFileRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The canonical path (links resolved) of the part file that the UTF-8 FilePath names; a
// relative one is taken against `folder`, the E-BOM's folder, itself canonical. Raises
// PartFileRefused for an empty or malformed text, a file that cannot be resolved (missing,
// a dangling link), and any file that does not lie inside `folder`, such as "../.." paths,
// absolute paths elsewhere and links inside the folder that point out of it.
std::filesystem::path confinedPartFile(const std::string& filePath, const std::filesystem::path& folder);

}  // namespace zqk::ostrel::connect
