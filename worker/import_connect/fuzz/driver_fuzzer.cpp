// The older-API driver on a file from outside: the engine's model files and real kernel files,
// whose header texts name the block and whose kernel data the driver walks (assembly models,
// materials, PMI attributes). The first byte picks the name, so the mode: bit 0 set gives an
// assembly file (".akvt", kernel assembly models), clear a part file (".kvb", entities); the
// rest is the file. Whatever the bytes, the import ends with a result or a standard
// exception, and leaves no kernel entity or model, no engine document and no read-out alive.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/frame/testing/in_process_application.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_connect/tesk_importer.h"
#include "ostrel/test_hooks.h"
#include "tesk/assembly.h"
#include "tesk/entity.h"
#include "tesk/modeller.h"
#include "zqk_api/format_options.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// A room for every object one import sends, so no send waits for a reader.
struct Task {
    mp::testing::InProcessApplication application{{}, {1 << 16, 64 * 1024}};
    zqk::testing::InProcessParent parent{application};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = api_start_modeller(0).ok();
    require(started);
    static Task task;
    if (size == 0) return 0;
    const bool assembly = (data[0] & 1) != 0;
    const auto file = std::filesystem::temp_directory_path() /
                      ("zqk-connect-driver-" + std::to_string(::getpid()) + (assembly ? ".akvt" : ".kvb"));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const std::size_t entities = tesk::testing::liveEntityCount();
    const std::size_t models = tesk::testing::liveModelCount();
    {
        zqk::ImportOptions options;
        options.setPath(file.wstring());
        zqk::ostrel::connect::TeskImporter importer;
        try {
            importer.run(options);
        } catch (const std::exception&) {
            // An engine failure or a file the engine cannot read: the command's error result.
        }
    }
    task.parent.drain();
    std::filesystem::remove(file);
    require(tesk::testing::liveEntityCount() == entities);
    require(tesk::testing::liveModelCount() == models);
    require(ostrel::testing::liveDocuments() == 0);
    require(ostrel::testing::liveReadOuts() == 0);
    return 0;
}
