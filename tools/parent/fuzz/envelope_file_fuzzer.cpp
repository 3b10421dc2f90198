// Envelope files as a person hands them to `zqk-parent export --objects`: reading never
// crashes, a fault comes out as EnvelopeFileError naming a line of the text, a geometry file
// is read only from inside the folder, and no record read names or owns a buffer.
//
// The folder holds one geometry file, part.kgeo, and a link, outside.kgeo, to a file beside
// the folder; the seeds name both.
#include "parent/envelope_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "zqk_api/exc/block_geometry.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartBytes = "kernel bytes for the fuzzer\n";
constexpr std::string_view kOutsideBytes = "outside bytes of the fuzzer\n";  // as long, another digest

struct Folder {
    fs::path root = fs::temp_directory_path() / ("zqk-envelope-file-fuzz-" + std::to_string(::getpid()));
    fs::path path = root / "envelopes";

    Folder() {
        fs::create_directories(path);
        std::ofstream(path / "part.kgeo", std::ios::binary) << kPartBytes;
        std::ofstream(root / "outside.kgeo", std::ios::binary) << kOutsideBytes;
        std::error_code ignored;
        fs::create_symlink(root / "outside.kgeo", path / "outside.kgeo", ignored);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

std::size_t lineCount(std::string_view text) {
    if (text.empty()) return 0;
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<parent::KeptObject> objects;
    try {
        objects = parent::readEnvelopeLines(text, folder.path);
    } catch (const parent::EnvelopeFileError& error) {
        if (error.line() == 0 || error.line() > lineCount(text)) std::abort();
        return 0;
    }
    if (objects.size() != lineCount(text)) std::abort();
    for (const parent::KeptObject& kept : objects) {
        if (!kept.object) std::abort();
        const auto* geometry = dynamic_cast<const zqk::ExcBlockGeometry*>(kept.object.get());
        if (!geometry) continue;
        if (!geometry->bufferName().empty() || geometry->owns()) std::abort();
        // Only the file inside the folder can have been read.
        if (std::string_view(reinterpret_cast<const char*>(kept.kernelBytes.data()), kept.kernelBytes.size()) !=
            kPartBytes)
            std::abort();
    }
    return 0;
}
