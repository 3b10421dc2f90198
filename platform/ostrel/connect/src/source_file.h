#pragma once
// The file behind a QOBIDocument: a model file, or a real kernel file.
#include "legacy_script.h"
#include "ostrel/connect/result.h"
#include "ostrel/connect/unit.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ostrel::model {
struct Model;
}

namespace ostrel::connect::detail {

// A file that cannot be read; the message names the file and the reason.
class ReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a model file whole: a regular file, of a format its name announces, whose model
// reads. Raises ReadFailure.
std::shared_ptr<const model::Model> readModelOrFail(const std::filesystem::path& file);

class SourceFile {
public:
    explicit SourceFile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }
    // Reads the file on first need; a failed read is tried again on the next.
    QOBIResult load();
    bool isKernelFile() const { return !m_kernelBytes.empty(); }
    const std::vector<unsigned char>& kernelBytes() const { return m_kernelBytes; }
    // Null for a kernel file or before a successful load.
    const std::shared_ptr<const model::Model>& model() const { return m_model; }
    const std::shared_ptr<const LegacyScript>& script() const { return m_script; }

    std::optional<QOBIUnit> unitGiven;                     // by SetUnit
    ConversionKind lastConversion = ConversionKind::Main;  // the getters' conversion

private:
    std::filesystem::path m_path;
    std::shared_ptr<const model::Model> m_model;
    std::shared_ptr<const LegacyScript> m_script;
    std::vector<unsigned char> m_kernelBytes;
};

}  // namespace ostrel::connect::detail
