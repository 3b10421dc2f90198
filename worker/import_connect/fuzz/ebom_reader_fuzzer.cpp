// The E-BOM reader on arbitrary bytes, under a running application as in the worker. Whatever
// the file, the reader either fails with its structural error or gives a structure whose block
// ids are unique and from 1, whose colour channels hold pair values, in which no block reaches
// itself, and which can be written as the envelope the parent receives.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/frame/testing/in_process_application.h"
#include "import_connect/xml_structure_importer.h"
#include "zqk_api/exchange_object_wrapper.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void requireSoundReferences(const zqk::ExcBlockReferenceList& references) {
    for (const auto& reference : references) {
        require(reference != nullptr);
        require(reference->blockId() >= 1);
        const zqk::ExcColor& color = reference->color();
        for (std::size_t channel = 0; channel < 4; ++channel) require(color[channel] <= 255);
    }
}

// Repeatedly removes the blocks all of whose references lead to removed blocks or to no block;
// a cycle leaves some behind.
bool everyBlockEnds(const zqk::ExcProductStructure& structure) {
    std::map<std::uint64_t, std::set<std::uint64_t>> pending;
    for (const auto& block : structure.blocks()) pending[block->id()];
    for (const auto& block : structure.blocks())
        for (const auto& reference : block->blockReferences())
            if (pending.count(reference->blockId())) pending[block->id()].insert(reference->blockId());
    for (bool removed = true; removed;) {
        removed = false;
        for (auto it = pending.begin(); it != pending.end();) {
            bool open = false;
            for (std::uint64_t target : it->second) open = open || pending.count(target) != 0;
            if (open) {
                ++it;
            } else {
                it = pending.erase(it);
                removed = true;
            }
        }
    }
    return pending.empty();
}

void checkStructure(const zqk::ExcProductStructure& structure) {
    std::set<std::uint64_t> ids;
    for (const auto& block : structure.blocks()) {
        require(block != nullptr);
        require(block->id() >= 1);
        require(ids.insert(block->id()).second);
        requireSoundReferences(block->blockReferences());
    }
    requireSoundReferences(structure.rootBlockReferences());
    require(everyBlockEnds(structure));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static mp::testing::InProcessApplication application;
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("zqk-ebom-reader-" + std::to_string(::getpid()) + ".xml");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zqk::ostrel::connect::XMLStructureImporter reader;
    try {
        reader.import(file.string());
    } catch (const std::runtime_error& error) {
        // The one failure the reader documents; nothing else may leave it.
        require(std::strcmp(error.what(), "an error occurred in product structure processing") == 0);
        require(reader.result() == nullptr);
        return 0;
    }
    require(reader.result() != nullptr);
    checkStructure(*reader.result());
    zqk::ExchangeObjectWrapper envelope;
    envelope.set(reader.result());
    require(!envelope.text().empty());
    return 0;
}
