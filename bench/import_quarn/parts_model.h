#pragma once
// A generated model of many parts placed straight under the root, written into a folder of
// its own under the temporary folder (the caller removes it); answers the main file.
#include "ostrel/model/generator.h"

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path writePartsModel(std::size_t parts, const std::string& folderName,
                                             ostrel::model::GeneratorOptions options = {}) {
    options.parts = parts;
    options.depth = 2;
    options.sharedUses = 0;
    options.meshFaces = 0;
    const auto folder = std::filesystem::temp_directory_path() / (folderName + "-" + std::to_string(::getpid()));
    return ostrel::model::writeSet(ostrel::model::generateSet(options), folder).front();
}
