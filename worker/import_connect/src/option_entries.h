#pragma once
// Text-option entries that several older-API format importers add alike: the assembly search
// path, the path preference, the configuration, the flags of the translate modes, and the
// representation of formats that import geometry and visualization side by side.
#include "ostrel/connect/options.h"
#include "zqk_api/enums/import_option_enums.h"

#include <string>

namespace zqk::ostrel::connect {

// "AssemblySearchPath" as wide text: the record's paths, ";" only when there are some, then
// the input file's own folder last.
void addAssemblySearchPath(QOBIOptions& options, const std::wstring& recordPaths, const std::wstring& inputPath);
// "AssemblyPathPref" as an integer: preferences 1, 2 and 3 become 0, 1 and 2; any other
// value adds nothing.
void addAssemblyPathPreference(QOBIOptions& options, EAssemblyPathPrefType preference);
// "ConfigName" as wide text, only for a configuration that is named.
void addConfigurationName(QOBIOptions& options, const std::wstring& configuration);

// "FileVersionSupportMode" 2: the engine reads files of every release.
void addFileVersionSupportMode(QOBIOptions& options);

// A flag that is true exactly when the record's mode has the one value that asks for it.
template <class Mode>
void addModeFlag(QOBIOptions& options, const char* name, Mode mode, int wanted) {
    options.Add(QOBIOptionName(name), QOBIValue(static_cast<int>(mode) == wanted));
}

// "BRep" for geometry, then "Visualization" (joined by "+" after geometry); empty when
// neither is wanted, so that a suffix added next still starts with "+".
std::string geometryAndVisualization(bool geometry, bool visualization);

}  // namespace zqk::ostrel::connect
