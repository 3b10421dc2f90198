/*
 * Checks a set of options against a table of the value types each known name takes, and answers
 * with a message for the first entry that does not fit. Entries are checked in the order the
 * options list them, and names missing from the table are passed over. The background colour has
 * its text checked as well.
 */
#include "option_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace ostrel::connect::detail {
namespace {

struct OptionTypes {
    std::string_view name;
    std::array<int, 2> types;  // a single type is given twice
};

constexpr int kFlag = QOBIValue::kTypeBool;
constexpr int kInt = QOBIValue::kTypeInt;
constexpr int kReal = QOBIValue::kTypeDouble;
constexpr int kText = QOBIValue::kTypeString;
constexpr int kWideText = QOBIValue::kTypeWString;

// Every option the converter reads, with the types it takes. "SaveVersion" is a number for
// some formats and a text for others.
const std::array<OptionTypes, 16> kTypes{{
    {"Representation", {kText, kWideText}},
    {"AssemblySearchPath", {kText, kWideText}},
    {"TranslateHiddenEntities", {kFlag, kFlag}},
    {"TranslateSuppressedEntities", {kFlag, kFlag}},
    {"Flatten", {kFlag, kFlag}},
    {"SaveVersion", {kText, kInt}},
    {"PreserveAssemblyStructure", {kInt, kInt}},
    {"BackgroundColor", {kText, kText}},
    {"DoSplineResurface", {kFlag, kFlag}},
    {"DoSplineResurfaceTolerance", {kReal, kReal}},
    {"TranslateAttributes", {kFlag, kFlag}},
    {"Healing", {kFlag, kFlag}},
    {"ConvertAnalyticalCurvesToSpline", {kFlag, kFlag}},
    {"ConvertAnalyticalSurfacesToSpline", {kFlag, kFlag}},
    {"SplitAtG1Disc", {kFlag, kFlag}},
    {"SplitPeriodic", {kFlag, kFlag}},
}};

// Used for the types an option takes as well as for the type it was given, which is why a type
// outside the five still needs a wording.
std::string_view typeName(int type) {
    switch (type) {
        case kFlag: return "a flag";
        case kInt: return "an integer";
        case kReal: return "a real";
        case kText: return "a text";
        case kWideText: return "a wide text";
        default: return "no value";
    }
}

// The length must be exact: "FF8000" passes, "#FF8000" has seven characters and fails. The
// character is taken as unsigned because isxdigit is undefined for negative values.
bool isSixHexDigits(const std::string& text) {
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::optional<std::string> refusedOption(const QOBIOptions& options) {
    for (const QOBIOptions::Entry& entry : options.Entries()) {
        const auto known = std::find_if(kTypes.begin(), kTypes.end(),
                                        [&](const OptionTypes& option) { return option.name == entry.name; });
        if (known == kTypes.end()) continue;
        const int type = entry.value.GetType();
        if (std::find(known->types.begin(), known->types.end(), type) == known->types.end()) {
            // A real given for "SaveVersion" yields: option "SaveVersion" takes a text or an
            // integer, not a real. For an option of a single type both slots are equal and the
            // "or" part is left out.
            std::string taken(typeName(known->types[0]));
            if (known->types[1] != known->types[0]) taken += " or " + std::string(typeName(known->types[1]));
            return "option \"" + entry.name + "\" takes " + taken + ", not " + std::string(typeName(type));
        }
        // The type check above has already passed, so the value is known to be a narrow text when
        // it is read here.
        if (entry.name == "BackgroundColor" && !isSixHexDigits(entry.value.GetString())) {
            return "option \"BackgroundColor\" takes six hexadecimal digits, not \"" + entry.value.GetString() + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace ostrel::connect::detail
