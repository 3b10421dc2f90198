/*
 * Works out what the import options in a policy mean for reading a file. formatImportSettings
 * picks the options class for the format; where a format has a Direct and a kernel class,
 * lastWrittenOf compares their write sequences. settingsOf then asks at compile time which getters
 * the class has and copies over just those values. Folder lists are built through addFolder, which
 * keeps the first place of a repeated folder, so the order of the steps decides the search order.
 */
#include "format_import_settings.h"

#include "ostrel/quarn/format_import_options.h"
#include "wide_text.h"

#include <algorithm>

namespace ostrel::quarn::detail {
namespace {

void addFolder(std::vector<std::filesystem::path>& folders, std::filesystem::path folder) {
    // Paths are compared as written, without asking the file system: "lib" and "./lib" both stay.
    // A repeat is dropped and does not move the earlier entry.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
}

std::vector<std::filesystem::path> textFolders(const QOBOstWString& searchPaths) {
    std::vector<std::filesystem::path> folders;
    const std::string text = wideToUtf8(searchPaths.ToWChar());
    std::size_t begin = 0;
    // The bound includes text.size() so that empty text still ends cleanly after one pass. For
    // "a;;b" the ranges are 0 to 1 ("a"), 2 to 2 (empty, skipped) and 3 to 4 ("b"); begin then
    // becomes 5, past the size of 4, and the loop stops.
    while (begin <= text.size()) {
        // find gives npos when no separator is left; min turns that into the end of the text,
        // which also keeps end + 1 from wrapping to zero and restarting the loop.
        const std::size_t end = std::min(text.find(';', begin), text.size());
        if (end > begin) addFolder(folders, std::filesystem::path(text.substr(begin, end - begin)));
        begin = end + 1;
    }
    return folders;
}

// Mode 1 of the hidden and of the suppressed entities translates them; any other value leaves
// them out.
constexpr int kTranslateMode = 1;

// Reads whichever setters the class has; the others keep the defaults of the stand-in.
template <class Options>
FormatImportSettings settingsOf(const Options& options, const std::filesystem::path& assemblyFolder) {
    FormatImportSettings settings;
    // The starting point for classes without search path getters. The assignment further down
    // replaces this list, so the alternate folders have to be added after it.
    settings.searchFolders = {assemblyFolder};
    // The requires test is settled for each options class at compile time, so a class without this
    // getter still compiles and keeps keepHidden at true.
    if constexpr (requires { options.GetTranslateHiddenEntitiesMode(); }) {
        settings.keepHidden = static_cast<int>(options.GetTranslateHiddenEntitiesMode()) == kTranslateMode;
    }
    if constexpr (requires { options.GetTranslateSuppressedEntitiesMode(); }) {
        settings.keepSuppressed = static_cast<int>(options.GetTranslateSuppressedEntitiesMode()) == kTranslateMode;
    }
    if constexpr (requires { options.GetAssemblyPathSearchPaths(); }) {
        settings.searchFolders = searchFolders(options.GetAssemblyPathSearchPaths(),
                                               options.GetAssemblyPathPreference(), assemblyFolder);
    }
    if constexpr (requires { options.GetAlternatePSSearchPaths(); }) {
        // Alternate folders are tried after the assembly's own.
        for (std::filesystem::path& folder : textFolders(options.GetAlternatePSSearchPaths()))
            addFolder(settings.searchFolders, std::move(folder));
    }
    if constexpr (requires { options.GetImportConfiguration(); }) {
        settings.configuration = wideToUtf8(options.GetImportConfiguration().ToWChar());
    }
    return settings;
}

template <class Options>
FormatImportSettings settingsFrom(const QOBOstPolicy& policy, const std::filesystem::path& assemblyFolder) {
    // GetOptions is told which class to fetch by the template argument, and that same type decides
    // which branches settingsOf compiles.
    return settingsOf(policy.GetOptions<Options>(), assemblyFolder);
}

template <class Direct, class Kernel>
FormatImportSettings lastWrittenOf(const QOBOstPolicy& policy, const std::filesystem::path& assemblyFolder) {
    // The comparison is strict, so a tie goes to the kernel class: sequences 5 and 3 choose
    // Direct, while 3 and 3 choose Kernel.
    return policy.WriteSequence(Direct::kClassName) > policy.WriteSequence(Kernel::kClassName)
               ? settingsFrom<Direct>(policy, assemblyFolder)
               : settingsFrom<Kernel>(policy, assemblyFolder);
}

}  // namespace

std::vector<std::filesystem::path> searchFolders(const QOBOstWString& searchPaths,
                                                 QOBOstAssemblyPathPrefType preference,
                                                 const std::filesystem::path& assemblyFolder) {
    std::vector<std::filesystem::path> folders;
    switch (static_cast<int>(preference)) {
        case 1:
            // With "x;y" and assembly folder "a" this gives x, y, a. With "a;x" it gives a, x,
            // because the assembly's folder is already listed and keeps its earlier place.
            folders = textFolders(searchPaths);
            addFolder(folders, assemblyFolder);
            break;
        case 2:
            // The assembly's folder goes in first, so "x;a" gives a, x and the later "a" is
            // dropped.
            folders = {assemblyFolder};
            for (std::filesystem::path& folder : textFolders(searchPaths)) addFolder(folders, std::move(folder));
            break;
        default: folders = {assemblyFolder}; break;
    }
    return folders;
}

FormatImportSettings formatImportSettings(const QOBOstPolicy& policy, model::Format format,
                                          const std::filesystem::path& assemblyFolder) {
    using model::Format;
    switch (format) {
        case Format::VelkorV4: return settingsFrom<QOBOstImportOptionsVelkorV4>(policy, assemblyFolder);
        case Format::VelkorV5: return settingsFrom<QOBOstImportOptionsVelkorV5>(policy, assemblyFolder);
        case Format::Creo: return settingsFrom<QOBOstImportOptionsCreo>(policy, assemblyFolder);
        case Format::Nx:
            return lastWrittenOf<QOBOstImportOptionsNXDirect, QOBOstImportOptionsNX>(policy, assemblyFolder);
        case Format::SolidEdge:
            return lastWrittenOf<QOBOstImportOptionsSolidEdgeDirect, QOBOstImportOptionsSolidEdge>(policy,
                                                                                                   assemblyFolder);
        case Format::Inventor: return settingsFrom<QOBOstImportOptionsInventor>(policy, assemblyFolder);
        case Format::Iges: return settingsFrom<QOBOstImportOptionsIges>(policy, assemblyFolder);
        case Format::Jt:
            return lastWrittenOf<QOBOstImportOptionsJTDirect, QOBOstImportOptionsJT>(policy, assemblyFolder);
        case Format::Parasolid: return settingsFrom<QOBOstImportOptionsParasolid>(policy, assemblyFolder);
        case Format::Grivelt:
            return lastWrittenOf<QOBOstImportOptionsGriveltDirect, QOBOstImportOptionsGrivelt>(policy, assemblyFolder);
        case Format::Step: return settingsFrom<QOBOstImportOptionsStep>(policy, assemblyFolder);
        case Format::Xqrm: return settingsFrom<QOBOstImportOptionsXQRM>(policy, assemblyFolder);
        // These formats read no options class. They leave the switch for the defaults below:
        // hidden and suppressed instances kept, just the assembly's folder searched, and no
        // configuration named.
        case Format::Tesk:
        case Format::Stl:
        case Format::VdaFs:
        case Format::Pdf3d: break;
    }
    FormatImportSettings settings;
    settings.searchFolders = {assemblyFolder};
    return settings;
}

}  // namespace ostrel::quarn::detail
