#pragma once
#include <filesystem>
#include <string>

namespace zqk::ostrel::quarn {

// A hand-written model file of tests/models.
inline std::filesystem::path modelFile(const std::string& name) {
    return std::filesystem::path(ZQK_IMPORT_QUARN_MODELS) / name;
}

}  // namespace zqk::ostrel::quarn
