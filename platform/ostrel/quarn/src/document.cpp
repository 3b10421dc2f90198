#include "ostrel/quarn/document.h"

#include "ostrel/model/formats.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"
#include "wide_text.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::atomic<std::size_t> documentsAlive{0};

constexpr const wchar_t* kReadRequest = L"Reading the document";

[[noreturn]] void raise(int id, std::wstring advice, const std::string& diagnostic) {
    throw QOBOstTeskError(id, kReadRequest, std::move(advice), ostrel::quarn::utf8ToWide(diagnostic));
}

// Only the line is read here, so a file of another format is refused before its body is parsed.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in) {
        raise(ostrel::kFileNotFoundId, L"Check that the file can be read", "cannot read " + file.string());
    }
    std::getline(in, line);  // an empty file gives an empty line, which names no format
    return line;
}

void checkFormat(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::optional<ostrel::model::LineKind> kind = ostrel::model::recognizeLine(firstLine(file));
    if (!kind) {
        raise(ostrel::kWrongFormatId, L"Give a file of a supported format",
              name + ": the file begins as no supported format does");
    }
    const ostrel::model::Format format = ostrel::model::formatOf(*kind);
    if (!ostrel::model::acceptsFileName(format, name)) {
        raise(ostrel::kWrongFormatId, L"Give the file the ending of its format",
              name + ": the content is " + std::string(ostrel::model::formatName(format)) +
                  ", which the file name's ending does not announce");
    }
}

std::shared_ptr<const ostrel::model::Model> readDocument(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        raise(ostrel::kFileNotFoundId, L"Check the path of the file", file.string() + ": no such file");
    }
    checkFormat(file);
    try {
        return std::make_shared<const ostrel::model::Model>(ostrel::model::readModelFile(file));
    } catch (const ostrel::model::ModelError& malformed) {
        raise(ostrel::kMalformedModelId, L"The file is damaged",
              file.filename().string() + ": " + malformed.path() + " at byte " + std::to_string(malformed.offset()) +
                  ": " + malformed.message());
    }
}

}  // namespace

QOBOstDocument::QOBOstDocument(QOBOstWString path) : m_path(std::move(path)) { ++documentsAlive; }

QOBOstDocument::~QOBOstDocument() { --documentsAlive; }

std::shared_ptr<const ostrel::model::Model> QOBOstDocument::LoadedModel() const {
    const std::lock_guard lock(m_loading);
    if (!m_model) {
        m_model = readDocument(std::filesystem::path(ostrel::quarn::wideToUtf8(m_path.ToWChar())));
    }
    return m_model;
}

std::size_t ostrel::testing::liveDocuments() { return documentsAlive.load(); }
