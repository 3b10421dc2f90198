// The shared Creo, NX and Solid Edge importer of the older API reads the first bytes of a file
// it is given before it knows what the file is. The first input byte picks the name (.asm or
// .prt); the rest is the file. Whatever the bytes, the entries are Creo's alone exactly when
// the first 32 bytes hold the name's Creo marker, else Creo's followed by Solid Edge's (.asm)
// or NX's (.prt); an assembly is imported in mode 2, a part in mode 0.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "import_connect/intersecting_formats_importer.h"
#include "zqk_api/options/import_records.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

class Probe : public zqk::ostrel::connect::IntersectingFormatsImporter {
public:
    std::size_t entryCount() const { return textOptions.Entries().size(); }
    std::int32_t mode() const { return importMode; }
};

zqk::ImportOptions optionsFor(const std::filesystem::path& file) {
    zqk::ImportOptions options;
    options.setPath(file.wstring());
    options.setFormatOptions(std::make_shared<zqk::imp::OptionsCreo>());
    auto solidEdge = std::make_shared<zqk::imp::OptionsSolidEdge>();
    solidEdge->setAssemblyPathPreference(static_cast<zqk::EAssemblyPathPrefType>(1));
    options.setFormatOptions(solidEdge);
    options.setFormatOptions(std::make_shared<zqk::imp::OptionsNX>());
    return options;
}

// Solid Edge's path preference adds a seventh entry to its six, so the counts tell who came.
constexpr std::size_t kCreoEntries = 6;
constexpr std::size_t kSolidEdgeEntries = 7;
constexpr std::size_t kNxEntries = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool assembly = (data[0] & 1) != 0;
    const auto file = std::filesystem::temp_directory_path() /
                      ("zqk-connect-header-" + std::to_string(::getpid()) + (assembly ? ".asm" : ".prt"));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    Probe importer;
    importer.applyFormatOptions(optionsFor(file));
    std::filesystem::remove(file);

    std::string header(reinterpret_cast<const char*>(data + 1), std::min<std::size_t>(size - 1, 32));
    const bool creoOnly = header.find(assembly ? "ASSEMBLY" : "PART") != std::string::npos;
    const std::size_t second = assembly ? kSolidEdgeEntries : kNxEntries;
    require(importer.entryCount() == kCreoEntries + (creoOnly ? 0 : second));
    require(importer.mode() == (assembly ? 2 : 0));
    return 0;
}
