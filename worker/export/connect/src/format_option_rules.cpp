/*
 * Turns format option values into the text or numbers that the exporters pass on as engine
 * options. A version outside its format's range gives nullopt, and the exporters then send no
 * SaveVersion at all.
 */
#include "export/connect/format_option_rules.h"

#include <algorithm>
#include <cstdio>
#include <locale>

#include "zqk_api/options/export_records.h"

namespace zqk::ostrel::connect {
namespace {

bool inRange(std::int32_t value, std::int32_t first, std::int32_t last) { return value >= first && value <= last; }

}  // namespace

// Only the path's tail is lowered, so lowerEnding must already be lower case. The length check
// keeps the subtraction below from wrapping. No dot is required before the ending.
bool pathEndsWith(const std::wstring& path, const std::wstring& lowerEnding) {
    if (path.size() < lowerEnding.size()) return false;
    const std::locale locale;
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
    std::wstring tail = path.substr(path.size() - lowerEnding.size());
    facet.tolower(tail.data(), tail.data() + tail.size());
    return tail == lowerEnding;
}

std::optional<std::string> teskSaveVersion(std::int32_t version) {
    if (!inRange(version, 2, 20)) return std::nullopt;
    // Version 2 gives "1800" and version 20 gives "3600".
    return std::to_string(1600 + 100 * version);
}

std::optional<std::int32_t> velkorV4SaveVersion(std::int32_t version) {
    if (!inRange(version, 1, 6)) return std::nullopt;
    return 18 + version;
}

std::optional<std::string> velkorV5SaveVersion(std::int32_t version) {
    if (!inRange(version, 2, 22)) return std::nullopt;
    // Version 2 gives "VELKORV5R16" and version 22 gives "VELKORV5R36".
    return "VELKORV5R" + std::to_string(14 + version);
}

std::optional<std::int32_t> parasolidSaveVersion(std::int32_t version) {
    if (!inRange(version, 2, 28)) return std::nullopt;
    return 100 + 10 * version;
}

std::optional<std::string> stepSaveVersion(std::int32_t version) {
    switch (version) {
        case 1: return "AP203";
        case 2: return "AP214";
        case 3: return "AP242";
        default: return std::nullopt;
    }
}

std::string backgroundColorText(const ExcColor& color) {
    std::string text;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        char digits[3];
        // Capping at 255 keeps each channel to two hex digits, which with the terminator fill the
        // buffer exactly: 255, 0, 51 gives "ff0033", and 300 also gives "ff".
        std::snprintf(digits, sizeof digits, "%02x",
                      static_cast<unsigned>(std::min<std::uint16_t>(color[channel], 255)));
        text += digits;
    }
    return text;
}

bool holdsParasolidOptions(const ExportOptions& options) {
    return options.formatOptionsAs<exp::OptionsParasolid>(4) != nullptr;
}

}  // namespace zqk::ostrel::connect
