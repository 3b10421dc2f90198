#pragma once
// The folder the engine writes one import's E-BOM and part files into.
#include <filesystem>
#include <string>

namespace zqk::ostrel::connect {

// A version-4 random UUID as 36 lower-case characters: hex digits in groups of 8, 4, 4, 4
// and 12, joined by "-".
std::string randomUuidText();

// Makes `parent`/<random UUID> in one step, owner-only (rwx for the owner, nothing for
// anyone else), so no other user of a shared temporary folder can read the CAD data or put
// files there. A folder or file of that name already there is never taken over:
// std::runtime_error "Failed to create directory for temporary files". Other failures raise
// std::filesystem::filesystem_error.
std::filesystem::path makeEbomFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path());
// The same for a folder of a given name: made owner-only, or refused when the name is taken.
void makeOwnerOnlyFolder(const std::filesystem::path& folder);

}  // namespace zqk::ostrel::connect
