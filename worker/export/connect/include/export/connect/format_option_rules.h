#pragma once
// The rules that turn an export's format options into the engine's text options: the path
// endings that keep an assembly, the save-version tables and the background colour's text.
#include <cstdint>
#include <optional>
#include <string>

#include "zqk_api/exc/common.h"
#include "zqk_api/format_options.h"

namespace zqk::ostrel::connect {

// Whether the path, lower-cased with the global locale, ends with the ending (no dot needed).
bool pathEndsWith(const std::wstring& path, const std::wstring& lowerEnding);

// "SaveVersion" values by the record's version number; nothing outside a table.
std::optional<std::string> teskSaveVersion(std::int32_t version);        // 2..20: "1800".."3600"
std::optional<std::int32_t> velkorV4SaveVersion(std::int32_t version);   // 1..6: 19..24
std::optional<std::string> velkorV5SaveVersion(std::int32_t version);    // 2..22: "VELKORV5R16".."R36"
std::optional<std::int32_t> parasolidSaveVersion(std::int32_t version);  // 2..28: 120..380
std::optional<std::string> stepSaveVersion(std::int32_t version);        // 1..3: "AP203", "AP214", "AP242"

// R, G and B as two lower-case hexadecimal digits each ("ff" for anything above 255), so no
// two colours share a text.
std::string backgroundColorText(const ExcColor& color);

// The export options hold Parasolid format options (number 4, of their class).
bool holdsParasolidOptions(const ExportOptions& options);

}  // namespace zqk::ostrel::connect
