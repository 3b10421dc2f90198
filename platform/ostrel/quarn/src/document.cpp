/*
 * Turns a document's file into a shared, immutable model, made on first need, and keeps the script
 * state and log that go with it. Reading passes three gates in order: the path must be a regular
 * file, its first line must name a format that the file name's ending agrees with, and the body
 * must parse. A refusal at a gate leaves as a QOBOstTeskError with the id and advice of that gate.
 * Model and script state share one mutex, the log has its own, so logging does not wait for a
 * load.
 */
#include "ostrel/quarn/document.h"

#include "ostrel/model/formats.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"
#include "document_access.h"
#include "live_counts.h"
#include "script_state.h"
#include "wide_text.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const wchar_t* kReadRequest = L"Reading the document";

// Being [[noreturn]], it lets readDocument end its catch block without a return value.
[[noreturn]] void raise(int id, std::wstring advice, const std::string& diagnostic) {
    throw QOBOstTeskError(id, kReadRequest, std::move(advice), ostrel::quarn::utf8ToWide(diagnostic));
}

// Only the line is read here, so a file of another format is refused before its body is parsed.
std::string firstLine(const std::filesystem::path& file) {
    // Binary mode leaves the bytes untranslated, so a carriage return before the newline stays in
    // the line.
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
    // The error_code overload answers false instead of throwing, so a directory or a path that
    // cannot be queried is refused like a missing file.
    if (!std::filesystem::is_regular_file(file, error)) {
        raise(ostrel::kFileNotFoundId, L"Check the path of the file", file.string() + ": no such file");
    }
    checkFormat(file);
    try {
        return std::make_shared<const ostrel::model::Model>(ostrel::model::readModelFile(file));
    } catch (const ostrel::model::ModelError& malformed) {
        // Only ModelError is translated, into file name, path within the model, byte offset and
        // message; other exceptions pass through unchanged.
        raise(ostrel::kMalformedModelId, L"The file is damaged",
              file.filename().string() + ": " + malformed.path() + " at byte " + std::to_string(malformed.offset()) +
                  ": " + malformed.message());
    }
}

}  // namespace

QOBOstDocument::QOBOstDocument(QOBOstWString path) : m_path(std::move(path)) { ++ostrel::quarn::live::documents; }

QOBOstDocument::~QOBOstDocument() { --ostrel::quarn::live::documents; }

// The lock is held through the whole read, so concurrent first callers wait and then share one
// model. When the read throws, m_model stays null and the next call tries again.
std::shared_ptr<const ostrel::model::Model> QOBOstDocument::LoadedModel() const {
    const std::lock_guard lock(m_loading);
    if (!m_model) {
        m_model = readDocument(std::filesystem::path(ostrel::quarn::wideToUtf8(m_path.ToWChar())));
    }
    // A document made by forReference may already carry the assembly's script while its model is
    // still unread; that script must stay, so one is made only when none was given.
    if (!m_script) m_script = std::make_shared<ostrel::quarn::detail::ScriptState>(m_model);
    return m_model;
}

// Answers a copy taken under the lock, so the caller can walk it while other calls go on logging.
std::vector<std::string> QOBOstDocument::LogLines() const {
    const std::lock_guard lock(m_logging);
    return m_log;
}

namespace ostrel::quarn::detail {

// A script that is already there is answered without reading the file. The first lock ends with
// its block because LoadedModel takes m_loading itself.
std::shared_ptr<ScriptState> DocumentAccess::sharedScript(const QOBOstDocument& document) {
    {
        const std::lock_guard lock(document.m_loading);
        if (document.m_script) return document.m_script;
    }
    document.LoadedModel();
    const std::lock_guard lock(document.m_loading);
    return document.m_script;
}

ScriptState& DocumentAccess::script(const QOBOstDocument& document) { return *sharedScript(document); }

void DocumentAccess::log(const QOBOstDocument& document, const std::vector<std::string>& lines,
                         const std::vector<std::string>& warnings) {
    if (lines.empty() && warnings.empty()) return;
    const std::lock_guard lock(document.m_logging);
    document.m_log.insert(document.m_log.end(), lines.begin(), lines.end());
    for (const std::string& warning : warnings) document.m_log.push_back("Warning: " + warning);
}

// The members are set before anyone else can see the document, so no lock is taken. A null model
// is allowed: LoadedModel then reads `path`.
std::unique_ptr<QOBOstDocument> DocumentAccess::forReference(QOBOstWString path,
                                                             std::shared_ptr<const ostrel::model::Model> model,
                                                             std::shared_ptr<ScriptState> script,
                                                             std::optional<std::uint32_t> scriptReference,
                                                             std::uint32_t partReference) {
    auto document = std::make_unique<QOBOstDocument>(std::move(path));
    document->m_model = std::move(model);
    document->m_script = std::move(script);
    document->m_scriptReference = scriptReference;
    document->m_partReference = partReference;
    return document;
}

}  // namespace ostrel::quarn::detail
