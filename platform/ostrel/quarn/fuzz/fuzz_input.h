#pragma once
// What the engine's fuzz targets share: the input as a file the engine reads past its format
// check, the run of one input, and the check that it left nothing of the engine alive.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ostrel/model/formats.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"
#include "tesk/modeller.h"

namespace ostrel_fuzz {

// The bytes written under a name whose ending the first line announces; removed with the object.
class InputFile {
public:
    InputFile(std::string_view bytes, const std::string& prefix) {
        const std::string_view line = bytes.substr(0, bytes.find('\n'));
        const auto kind = ostrel::model::recognizeLine(line);
        const std::string ending = kind ? ostrel::model::defaultEnding(*kind) : std::string("vlkproduct");
        m_path = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "." + ending);
        std::ofstream(m_path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { std::filesystem::remove(m_path); }

    const std::filesystem::path& path() const { return m_path; }
    // The path's bytes widened one by one, as a caller that knows no encoding would pass them.
    std::wstring widePath() const {
        const std::string name = m_path.string();
        return std::wstring(name.begin(), name.end());
    }

private:
    std::filesystem::path m_path;
};

// Aborts when structures, results, read-outs, documents or part entities outlive the input.
inline void requireNothingAlive() {
    if (ostrel::testing::livePartEntities() != 0 || ostrel::testing::liveStructures() != 0 ||
        ostrel::testing::liveResults() != 0 || ostrel::testing::liveDocuments() != 0 ||
        ostrel::testing::liveReadOuts() != 0) {
        std::abort();
    }
}

// One input: the kernel's modeller on this thread, the bytes as a file for `use`, the engine's
// refusal of the file (or of a request the file makes impossible) taken as an answer, and
// nothing of the engine left afterwards.
template <class Use>
void runInput(const std::uint8_t* data, std::size_t size, const std::string& prefix, const Use& use) {
    static const bool modeller = api_start_modeller(0).ok();
    if (!modeller) std::abort();
    {
        const InputFile file(std::string_view(reinterpret_cast<const char*>(data), size), prefix);
        try {
            use(file);
        } catch (const QOBOstTeskError&) {
        } catch (const ostrel::model::ModelError&) {
        }
    }
    requireNothingAlive();
}

}  // namespace ostrel_fuzz
