#pragma once
// The model of the E-BOM benchmarks: 512 parts placed once each straight under one root
// assembly, each part one body of 2,000 faces. Generated once per process and written, in the
// kind and under the name a benchmark asks for, into a folder of the process's own that is
// removed at exit.
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "ostrel/model/formats.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

namespace ebombench {

constexpr std::size_t kParts = 512;
constexpr int kFacesPerPart = 2000;

inline ostrel::model::Model makePartsModel() {
    ostrel::model::GeneratorOptions options;
    options.kind = ostrel::model::LineKind::ParasolidBinary;
    options.parts = kParts;
    options.depth = 2;
    options.sharedUses = 0;
    options.meshFaces = 0;
    auto set = ostrel::model::generateSet(options, "ebom_parts");
    ostrel::model::KernelData body;
    {
        tesk::testing::ModellerScope modeller;
        ENTITY_LIST list;
        list.add(tesk::testing::makeFaces(kFacesPerPart));
        if (!api_save_entity_list_to_buffer(list, body.bytes).ok()) throw std::runtime_error("no body saved");
        api_del_entity_list(list);
    }
    ostrel::model::Model model = std::move(set.front().model);
    for (auto& part : model.parts) {
        part.bodies.resize(1);
        part.bodies.front().kernel = body;
    }
    // Every part placed once, straight under one root assembly.
    ostrel::model::Reference root;
    root.id = 0xFFFFFF;
    root.name = "root";
    root.part = false;
    std::vector<ostrel::model::Reference> references;
    for (const auto& part : model.parts) {
        ostrel::model::Reference reference;
        reference.id = part.reference;
        reference.name = "part " + std::to_string(part.reference);
        ostrel::model::Instance instance;
        instance.target = part.reference;
        instance.name = reference.name;
        root.instances.push_back(instance);
        references.push_back(reference);
    }
    references.push_back(root);
    model.structure.references = references;
    ostrel::model::Instance placed;
    placed.target = root.id;
    placed.name = "root";
    model.structure.roots = {placed};
    return model;
}

class PartsModelFolder {
public:
    PartsModelFolder()
        : m_folder(std::filesystem::temp_directory_path() / ("ebom-parts-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
    }
    ~PartsModelFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    PartsModelFolder(const PartsModelFolder&) = delete;
    PartsModelFolder& operator=(const PartsModelFolder&) = delete;

    // The model as a file of that kind: its signature line says the kind, the name's ending
    // chooses the importer.
    std::filesystem::path write(ostrel::model::LineKind kind, const std::string& fileName) const {
        static const ostrel::model::Model model = makePartsModel();
        ostrel::model::Model asKind = model;
        asKind.signature = ostrel::model::makeSignature(kind);
        const std::filesystem::path file = m_folder / fileName;
        ostrel::model::writeModelFile(asKind, file);
        return file;
    }

private:
    std::filesystem::path m_folder;
};

// Writes the model as that file (again at each call: callers keep the path).
inline std::filesystem::path partsModelFile(ostrel::model::LineKind kind, const std::string& fileName) {
    static const PartsModelFolder folder;
    return folder.write(kind, fileName);
}

}  // namespace ebombench
