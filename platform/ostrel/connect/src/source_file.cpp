/*
 * Decides from a file's first bytes whether it is a real kernel file or a model file.
 * SourceFile::load() keeps kernel bytes as they are; otherwise it has readModelOrFail check the
 * first line against the file name, read the model and turn parse errors into ReadFailure, then
 * builds the script from the model. Each ReadFailure ends as a critical QOBIResult in load().
 */
#include "source_file.h"

#include "ostrel/model/formats.h"
#include "ostrel/model/model.h"
#include "ostrel/model/model_io.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace ostrel::connect::detail {
namespace {

// The length is given outright: seven letters and the 0x1A byte make 8, which isRealKernelFile
// uses as the index of the byte after the signature.
constexpr std::string_view kKernelSignature{"TESKKVB\x1A", 8};

std::vector<unsigned char> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReadFailure(file.filename().string() + ": the file cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void requireRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the status cannot be read, so
    // that case also ends as ReadFailure.
    if (!std::filesystem::is_regular_file(file, error)) throw ReadFailure(file.string() + ": no such file");
}

// A model file of the kernel's format begins with the kernel's signature and a line feed;
// a real kernel file goes on with its binary head.
bool isRealKernelFile(const std::vector<unsigned char>& bytes) {
    // The size must exceed 8 because byte 8 is read below; a file of just the signature is treated
    // as a model file.
    return bytes.size() > kKernelSignature.size() &&
           std::string_view(reinterpret_cast<const char*>(bytes.data()), kKernelSignature.size()) == kKernelSignature &&
           bytes[kKernelSignature.size()] != '\n';
}

void checkFormat(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    const std::string name = file.filename().string();
    const std::optional<model::LineKind> kind = model::recognizeLine(line);
    if (!kind) throw ReadFailure(name + ": the file begins as no supported format does");
    const model::Format format = model::formatOf(*kind);
    // A file that begins with "ISO-10303-21;" but is named other.kvt is recognized by its first
    // line and refused here.
    if (!model::acceptsFileName(format, name)) {
        throw ReadFailure(name + ": the content is " + std::string(model::formatName(format)) +
                          ", which the file name's ending does not announce");
    }
}

}  // namespace

std::shared_ptr<const model::Model> readModelOrFail(const std::filesystem::path& file) {
    requireRegularFile(file);
    checkFormat(file);
    try {
        return std::make_shared<const model::Model>(model::readModelFile(file));
    } catch (const model::ModelError& malformed) {
        throw ReadFailure(file.filename().string() + ": " + malformed.path() + " at byte " +
                          std::to_string(malformed.offset()) + ": " + malformed.message());
    }
}

QOBIResult SourceFile::load() {
    // Either member being set marks the file as read, so a failed read leaves both unset and the
    // next call starts over.
    if (m_model || !m_kernelBytes.empty()) return QOBIResult::Success();
    try {
        requireRegularFile(m_path);
        std::vector<unsigned char> bytes = readBytes(m_path);
        if (isRealKernelFile(bytes)) {
            m_kernelBytes = std::move(bytes);
            return QOBIResult::Success();
        }
        m_model = readModelOrFail(m_path);
        m_script = std::make_shared<const LegacyScript>(m_model, m_path.lexically_normal().string());
        return QOBIResult::Success();
    } catch (const ReadFailure& failure) {
        return {QOBIResult::kCodeFailed, failure.what(), QOBIResult::kCriticityCritical};
    }
}

}  // namespace ostrel::connect::detail
