#pragma once
// The E-BOM of a model file's structure: "ebom.xml" and one kernel file per part beside it.
#include "conversion.h"
#include "pending_file.h"

#include <filesystem>
#include <string_view>

namespace ostrel::connect::detail {

// What a script's "{folder}" stands for in the texts it gives the E-BOM.
inline constexpr std::string_view kEbomFolderPlaceholder = "{folder}";

// Makes the E-BOM of the source (a model file, read) at `target` and its part files, adding
// them to `files`, which puts them in place. Raises ReadFailure, KernelFailure or
// WriteFailure; what was made is deleted then.
void writeEbom(const SourceFile& source, const ConversionSettings& settings, const std::filesystem::path& target,
               PendingFiles& files);

}  // namespace ostrel::connect::detail
