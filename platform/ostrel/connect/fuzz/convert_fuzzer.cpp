// Arbitrary bytes as a source file: every conversion ends with a result, never a crash, and
// leaves the kernel as it found it once the caller cleans up, and no visualization read-out
// alive. An E-BOM conversion leaves its folder empty when it fails, and an E-BOM when it
// succeeds.
#include "ostrel/connect/all.h"
#include "ostrel/connect/test_delays.h"
#include "ostrel/quarn/visu_data.h"
#include "ostrel/test_hooks.h"

#include <tesk/assembly.h>
#include <tesk/entity.h>
#include <tesk/modeller.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The process id keeps fuzzers running side by side off each other's file; the path is fixed at
// the first call.
const std::filesystem::path& inputFile() {
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("connect_fuzz_" + std::to_string(::getpid()) + ".kvb");
    return file;
}

// Runs one conversion into kernel data and frees what it hands out. On failure it returns at once,
// leaving the target's destructor to delete whatever the target still holds.
void convertAs(const char* representation, bool flatten) {
    QOBIOptions options;
    options.Add(QOBIOptionName("Representation"), QOBIValue(representation));
    options.Add(QOBIOptionName("Flatten"), QOBIValue(flatten));
    QOBIDocument source(inputFile().wstring().c_str());
    QOBITeskDocument target;
    QOBIConverter converter;
    converter.SetOptions(options);
    if (!converter.Convert(source, target).IsSuccess()) return;
    // Both start as null, so the checks below hold even if a getter sets nothing.
    ENTITY_LIST* entities = nullptr;
    asm_model_list* models = nullptr;
    target.GetEntities(entities);
    target.GetModels(models);
    // Two things are released for each output: first the kernel objects listed, then the list
    // object itself.
    if (entities != nullptr) api_del_entity_list(*entities);
    if (models != nullptr) asmi_model_cleanup_tree(*models, 1);
    delete entities;
    delete models;
    QOBIDocumentHeaderInfo header;
    QOBIValue value;
    if (source.GetHeaderInfo(header).IsSuccess()) header.GetFileName(value);
    // The read-out itself is walked whole by the newer API's fuzz target.
    QOBOstVisuData visualization;
    // Local to this call, so the read-out is gone before the fuzz target counts the live ones.
    if (target.GetVisualizationData(visualization).IsSuccess()) {
        for (QOBOstVisuChildIter roots = visualization.GetSceneRootIterator(); roots.Next();)
            roots.Current().GetGroupName();
    }
}

const std::filesystem::path& ebomFolder() {
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                                ("connect_fuzz_ebom_" + std::to_string(::getpid()));
    return folder;
}

// Checks the all-or-nothing rule in both directions: success must go with an ebom.xml, and failure
// with an empty folder, so a stray part file or temporary file aborts too.
void convertToEbom() {
    // Starts from an empty folder, or files left by an earlier run would be taken for this
    // conversion's output.
    std::filesystem::remove_all(ebomFolder());
    std::filesystem::create_directories(ebomFolder());
    const std::filesystem::path ebom = ebomFolder() / "ebom.xml";
    QOBIOptions options;
    options.Add(QOBIOptionName("Representation"), QOBIValue("BRep+Assembly"));
    QOBIDocument source(inputFile().wstring().c_str());
    QOBIDocument target(ebom.string().c_str());
    QOBIConverter converter;
    converter.SetOptions(options);
    const bool written = converter.Convert(source, target).IsSuccess();
    if (written != std::filesystem::is_regular_file(ebom)) std::abort();
    if (!written && !std::filesystem::is_empty(ebomFolder())) std::abort();
    std::filesystem::remove_all(ebomFolder());
    ostrel::testing::clearDelays();  // a script's delays of the part files' opening
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The modeller is started once per process, at the first input, and stays up for the later
    // ones.
    static const bool started = api_start_modeller(0).ok();
    if (!started) std::abort();
    {
        // The inner scope closes the stream, so the bytes are flushed before a conversion opens
        // the file.
        std::ofstream out(inputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Taken after the modeller's start and compared with the count at the end, so entities that
    // existed before this input do not matter.
    const std::size_t live = tesk::testing::liveEntityCount();
    convertAs("BRep", false);
    convertAs("BRep", true);
    convertAs("BRep+PMI", false);
    convertAs("Assembly", false);
    convertAs("BRep+Visualization", false);
    convertToEbom();
    // Aborting is what makes the fuzzer report the input; a plain return would pass the leak over.
    if (tesk::testing::liveEntityCount() != live) std::abort();
    if (ostrel::testing::liveReadOuts() != 0) std::abort();
    std::filesystem::remove(inputFile());
    return 0;
}
