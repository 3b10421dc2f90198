#pragma once
// The engine's own access to its documents.
#include "ostrel/quarn/document.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::quarn::detail {

class ScriptState;

struct DocumentAccess {
    // The script steering calls that read the document (reads the file when it must).
    static ScriptState& script(const QOBOstDocument& document);
    static std::optional<std::uint32_t> scriptReference(const QOBOstDocument& document) {
        return document.m_scriptReference;
    }
    static std::uint32_t partReference(const QOBOstDocument& document) { return document.m_partReference; }
    // Warnings are logged with the prefix "Warning: ".
    static void log(const QOBOstDocument& document, const std::vector<std::string>& lines,
                    const std::vector<std::string>& warnings);

    // A document of a structure's reference: steered by the assembly's script with the
    // reference's id; its model given when it is the assembly's own, else read on first need.
    static std::unique_ptr<QOBOstDocument> forReference(QOBOstWString path,
                                                        std::shared_ptr<const ostrel::model::Model> model,
                                                        std::shared_ptr<ScriptState> script,
                                                        std::optional<std::uint32_t> scriptReference,
                                                        std::uint32_t partReference);
    static std::shared_ptr<ScriptState> sharedScript(const QOBOstDocument& document);
};

}  // namespace ostrel::quarn::detail
