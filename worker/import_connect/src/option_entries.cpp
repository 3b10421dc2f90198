/*
 * Adds named entries to an options object owned by the caller, turning enum preferences and wide
 * strings into option values; nothing is kept between calls.
 */
#include "option_entries.h"

#include "import_quarn/format_option_rules.h"

#include <cstdint>

namespace zqk::ostrel::connect {

void addAssemblySearchPath(QOBIOptions& options, const std::wstring& recordPaths, const std::wstring& inputPath) {
    const std::wstring searchPath = zqk::quarn::searchPathText(recordPaths, inputPath);
    // Added even when the text is empty, unlike the configuration name below.
    options.Add(QOBIOptionName("AssemblySearchPath"), QOBIValue(searchPath.c_str()));
}

void addAssemblyPathPreference(QOBIOptions& options, EAssemblyPathPrefType preference) {
    const int value = static_cast<int>(preference);
    if (value < 1 || value > 3) return;
    options.Add(QOBIOptionName("AssemblyPathPref"), QOBIValue(static_cast<std::int32_t>(value - 1)));
}

void addConfigurationName(QOBIOptions& options, const std::wstring& configuration) {
    if (configuration.empty()) return;
    options.Add(QOBIOptionName("ConfigName"), QOBIValue(configuration.c_str()));
}

void addFileVersionSupportMode(QOBIOptions& options) {
    options.Add(QOBIOptionName("FileVersionSupportMode"), QOBIValue(static_cast<std::int32_t>(2)));
}

std::string geometryAndVisualization(bool geometry, bool visualization) {
    std::string text = geometry ? "BRep" : "";
    // The joiner depends on the text so far: both flags give "BRep+Visualization", while
    // visualization alone gives "Visualization" without a leading "+".
    if (visualization) text += text.empty() ? "Visualization" : "+Visualization";
    return text;
}

}  // namespace zqk::ostrel::connect
