// The shared Creo, NX and Solid Edge importer reads the head of a file it is given before it
// knows what the file is. The first byte picks the name (.prt or .asm); the rest is the file.
// Whatever the bytes, the choice is one of the four the name allows: Creo alone, or Creo then
// Solid Edge (.asm) or NX (.prt); the spooler goes with .asm only.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "import_quarn/intersecting_formats_importer.h"
#include "zqk_api/options/import_records.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Each record asks for another representation, so the members tell who applied last.
class Probe : public zqk::quarn::IntersectingFormatsImporter {
public:
    int chosenRepresentation() const { return representation; }
    bool spooled() const { return multiProcess; }
};

zqk::ImportOptions optionsFor(const std::filesystem::path& file) {
    zqk::ImportOptions options;
    options.setPath(file.wstring());
    auto creo = std::make_shared<zqk::imp::OptionsCreo>();
    creo->setImportVisualization(true);
    options.setFormatOptions(creo);
    options.setFormatOptions(std::make_shared<zqk::imp::OptionsSolidEdge>());
    auto nx = std::make_shared<zqk::imp::OptionsNX>();
    nx->setImportVisualization(true);
    nx->setImportGeometry(true);
    options.setFormatOptions(nx);
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool assembly = (data[0] & 1) != 0;
    const auto file = std::filesystem::temp_directory_path() /
                      ("zqk-file-head-" + std::to_string(::getpid()) + (assembly ? ".asm" : ".prt"));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    Probe importer;
    importer.applyFormatOptions(optionsFor(file));
    std::filesystem::remove(file);

    require(importer.spooled() == assembly);
    // Creo alone gives 1, Solid Edge over it 2, NX over it 3.
    const int representation = importer.chosenRepresentation();
    require(representation == 1 || representation == (assembly ? 2 : 3));
    return 0;
}
