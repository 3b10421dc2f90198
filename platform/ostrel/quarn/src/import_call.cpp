/*
 * Finds which part a document stands for and where its data lies in the model. Zero means no
 * reference throughout.
 */
#include "import_call.h"

#include "document_access.h"
#include "ostrel/model/model.h"
#include "wide_text.h"

namespace ostrel::quarn::detail {

std::string pathText(const QOBOstDocument& document) { return wideToUtf8(document.GetPath().ToWChar()); }

std::uint32_t partReferenceOf(const QOBOstDocument& document, const model::Model& model) {
    if (const std::uint32_t own = DocumentAccess::partReference(document); own != 0) return own;
    if (!model.structure.roots.empty()) return model.structure.roots.front().target;
    // A lone part is unambiguous: parts {7} give 7, but {7, 9} give 0 instead of a guess.
    return model.parts.size() == 1 ? model.parts.front().reference : 0;
}

std::optional<std::uint32_t> scriptReferenceOf(const QOBOstDocument& document, std::uint32_t partReference) {
    // Tests presence, not value, so a scripted 0 is returned as it is.
    if (const std::optional<std::uint32_t> scripted = DocumentAccess::scriptReference(document)) return scripted;
    if (partReference != 0) return partReference;
    return std::nullopt;
}

const model::Part* findPart(const model::Model& model, std::uint32_t reference) {
    for (const model::Part& part : model.parts)
        if (part.reference == reference) return &part;
    // A found part is returned as a pointer into model.parts, valid while that vector is
    // unchanged.
    return nullptr;
}

}  // namespace ostrel::quarn::detail
