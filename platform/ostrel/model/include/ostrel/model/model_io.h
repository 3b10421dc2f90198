#pragma once
// Reading, writing and comparing stand-in model files.
//
// A file is its signature line, a line feed, then one UTF-8 JSON document. The reader checks
// the whole file when it opens it and gives either the complete typed model or one
// ModelError naming the member's JSON path ("$.structure.references[2].id") and the byte
// offset in the file just past the offending value. The writer has one canonical form: a
// written file reads back and writes again byte for byte.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/model/model.h"

namespace ostrel::model {

// What the reader accepts at most (README.md, "Limits").
struct Limits {
    static constexpr std::size_t kFileBytes = std::size_t{0x7FFFFFFF};  // 2 GiB - 1
    static constexpr std::size_t kNesting = 100;                        // JSON containers inside each other
    static constexpr std::size_t kAssemblyDepth = 64;                   // references below the root instances
    static constexpr std::size_t kStringBytes = 64u << 20;              // one text
    static constexpr std::size_t kArrayElements = 1u << 27;             // one array
    static constexpr std::size_t kKernelBytes = 256u << 20;             // one body's kernel file data
    static constexpr std::size_t kReferences = 1'000'000;
};

class ModelError : public std::runtime_error {
public:
    ModelError(std::string path, std::size_t offset, std::string message);
    const std::string& path() const { return m_path; }
    std::size_t offset() const { return m_offset; }
    const std::string& message() const { return m_message; }

private:
    std::string m_path;
    std::size_t m_offset;
    std::string m_message;
};

// A model that cannot be written (a non-finite number, a bad signature line, nesting past the
// limit), with the member's path.
class ModelWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Model readModel(std::string_view fileBytes);
Model readModelFile(const std::filesystem::path& file);
ScriptFile readScriptFile(std::string_view fileBytes);

std::string writeModel(const Model& model);
void writeModelFile(const Model& model, const std::filesystem::path& file);
std::string writeScriptFile(const ScriptFile& script);

// One difference between two models: the member's path and both values in short.
struct Difference {
    std::string path;
    std::string left;
    std::string right;
};
std::vector<Difference> compareModels(const Model& left, const Model& right);
std::vector<Difference> compareScripts(const Script& left, const Script& right);

}  // namespace ostrel::model
