// Mode 2: the engine writes the input as an E-BOM with one kernel file per part into a fresh
// owner-only folder; the structure read from the XML and stage 1 go out, then one pool task
// per part block loads and sends that part.
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "core/spine/thread_pool.h"
#include "import_connect/ebom_folder.h"
#include "import_connect/importer.h"
#include "import_connect/xml_structure_importer.h"
#include "interruption_point.h"
#include "ostrel/connect/converter.h"
#include "ostrel/connect/document.h"

#include <map>
#include <string>

namespace zqk::ostrel::connect {

void IImporter::importEbom(const ImportOptions& options) {
    const std::filesystem::path folder = makeEbomFolder();
    // From here on the destructor removes the folder with whatever the engine wrote.
    temporaryDirectory = folder.string();
    const std::string ebomPath = (folder / "ebom.xml").string();
    QOBIDocument source(options.path().c_str());
    QOBIDocument target(ebomPath.c_str());
    QOBIConverter converter;
    setConverterOptions(converter);
    const QOBIResult result = converter.Convert(source, target);
    // An abort the callback asked for is the interruption, not an engine failure.
    interruptionPoint();
    checkResult(result, "QOBIConverter (EBOM) finished with error: ", true);
    process(ebomPath);
}

void IImporter::process(const std::string& ebomPath) {
    std::map<std::uint64_t, std::string> files;
    {
        XMLStructureImporter reader;
        reader.import(ebomPath);
        structure = reader.result();
        files = reader.blockFiles();
    }
    Handler::sendObject(structure);
    sendStageFinished(1);
    // The tasks only read the finished structure; it is not changed after this point.
    const std::shared_ptr<const ExcProductStructure> parts = structure;
    const std::filesystem::path folder = std::filesystem::canonical(temporaryDirectory);
    for (const auto& block : structure->blocks()) {
        interruptionPoint();
        if (!block || !block->isPart()) continue;
        const auto file = files.find(block->id());
        std::string filePath = file == files.end() ? std::string() : file->second;
        auto future = threadPool->enqueueTask(&IImporter::importPartFile, this, teskSaveVersion, parts,
                                              std::move(filePath), block->id(), folder);
        const std::lock_guard lock(futuresMutex);
        futures.push_back(future.share());
    }
}

}  // namespace zqk::ostrel::connect
