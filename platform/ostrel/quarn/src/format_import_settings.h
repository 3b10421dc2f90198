#pragma once
// What the per-format import options change in the stand-in: which hidden and suppressed
// instances stay, where a part kept in a file of its own is looked for, and which configuration
// of the file is imported. A file is read with the options class of the format its signature
// line names; of a Direct and kernel pair, the class the policy was given last.
#include "ostrel/model/formats.h"
#include "ostrel/enums/import_option_enums.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/wstring.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ostrel::quarn::detail {

struct FormatImportSettings {
    bool keepHidden = true;
    bool keepSuppressed = true;
    // The folders looked in for a part kept in a file of its own, in order, without repeats.
    std::vector<std::filesystem::path> searchFolders;
    std::string configuration;  // UTF-8; empty: the file's own state

    bool leavesOutInstances() const { return !keepHidden || !keepSuppressed; }
};

FormatImportSettings formatImportSettings(const QOBOstPolicy& policy, model::Format format,
                                          const std::filesystem::path& assemblyFolder);

// The folders of a ";"-separated text in order (empty items skipped), placed against the
// assembly's folder by the preference: 1 the text's folders first, 2 the assembly's folder
// first, any other value the assembly's folder alone.
std::vector<std::filesystem::path> searchFolders(const QOBOstWString& searchPaths,
                                                 QOBOstAssemblyPathPrefType preference,
                                                 const std::filesystem::path& assemblyFolder);

}  // namespace ostrel::quarn::detail
