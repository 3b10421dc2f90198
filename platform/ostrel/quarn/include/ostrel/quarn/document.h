#pragma once
// The input file of an import in the newer engine API.
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::model {
struct Model;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
class ScriptState;
struct DocumentAccess;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's document: a path whose model file is read only when an importer
// first needs it, then kept for every later importer of the same document. Reading raises
// QOBOstTeskError with one of the ids below; a failed read is tried again on the next need.
// Records for tests: the number of live documents (ostrel::testing::liveDocuments).
class QOBOstDocument {
public:
    explicit QOBOstDocument(QOBOstWString path);
    ~QOBOstDocument();
    QOBOstDocument(const QOBOstDocument&) = delete;
    QOBOstDocument& operator=(const QOBOstDocument&) = delete;

    const QOBOstWString& GetPath() const { return m_path; }

    // The stand-in's own access for its importers: the file's model, read on the first call.
    std::shared_ptr<const ostrel::model::Model> LoadedModel() const;
    // The lines the engine logged (the script's log lines and warnings) for calls that read
    // this document, in order.
    std::vector<std::string> LogLines() const;

private:
    friend struct ostrel::quarn::detail::DocumentAccess;

    QOBOstWString m_path;
    mutable std::mutex m_loading;
    mutable std::shared_ptr<const ostrel::model::Model> m_model;
    // The script that steers calls reading this document: its own file's, or for a
    // structure's reference the assembly file's, with that reference's id.
    mutable std::shared_ptr<ostrel::quarn::detail::ScriptState> m_script;
    std::optional<std::uint32_t> m_scriptReference;
    // The reference whose part this document's content is; 0: the first root instance's.
    std::uint32_t m_partReference = 0;
    mutable std::mutex m_logging;
    mutable std::vector<std::string> m_log;
};

namespace ostrel {
// The file does not exist or is not a regular file.
inline constexpr int kFileNotFoundId = 2001;
// The file's signature line names no format, or one whose endings the file name does not have.
inline constexpr int kWrongFormatId = 2002;
// The model inside is malformed; the diagnostic names the JSON path and byte offset.
inline constexpr int kMalformedModelId = 2003;
}  // namespace ostrel
