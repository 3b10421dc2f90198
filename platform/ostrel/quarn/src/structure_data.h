#pragma once
// What a product-structure import read, shared by the structure and the references and
// instances it hands out.
#include "live_counts.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ostrel::model {
struct Model;
struct Structure;
struct Reference;
struct Instance;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

class ScriptState;
struct Call;

struct StructureData {
    // Reads the structure of the document's file as the import options of its format leave it
    // (format_import_settings.h): unique order, where each part kept in a file of its own is,
    // missing files.
    static std::shared_ptr<const StructureData> read(const QOBOstDocument& document, const QOBOstPolicy& policy);

    static const std::shared_ptr<const StructureData>& of(const QOBOstInputProductStructure& structure) {
        return structure.m_data;
    }
    static void assign(QOBOstInputProductStructure& structure, std::shared_ptr<const StructureData> data) {
        structure.m_data = std::move(data);
    }
    static QOBOstInputPSReference referenceAt(const std::shared_ptr<const StructureData>& data, std::size_t index) {
        return QOBOstInputPSReference(sharedOnThisThread(data), index);
    }
    static QOBOstInputPSInstance instanceOf(const std::shared_ptr<const StructureData>& data,
                                            const model::Instance& instance) {
        return QOBOstInputPSInstance(sharedOnThisThread(data), &instance);
    }
    // The same structure, owned through a share of the calling thread's own, so that handles
    // made and dropped on many threads at once (walks over every instance) count on a counter
    // of their thread instead of passing the structure's one between threads. The share lives
    // only as long as handles hold it.
    static std::shared_ptr<const StructureData> sharedOnThisThread(const std::shared_ptr<const StructureData>& data);
    static const std::shared_ptr<const StructureData>& of(const QOBOstInputPSReference& reference) {
        return reference.m_data;
    }
    static std::size_t indexOf(const QOBOstInputPSReference& reference) { return reference.m_index; }
    static const std::shared_ptr<const StructureData>& of(const QOBOstInputPSInstance& instance) {
        return instance.m_data;
    }
    static const model::Instance& instanceOf(const QOBOstInputPSInstance& instance) { return *instance.m_instance; }

    // The structure the handles answer: the file's, or what the import options left of it.
    const model::Structure& structure() const;
    const model::Reference& reference(std::size_t index) const;
    // Raises when no reference has the id.
    std::size_t indexOfId(std::uint32_t id) const;
    // Passes the getter's checkpoint (planned failures) for this structure.
    void check(Call& call, std::optional<std::uint32_t> reference) const;
    // The document the reference's content is read from, made on first need.
    const QOBOstDocument& documentOf(std::size_t index) const;
    // The assembly's file as a document of the structure, for the calls that read it again.
    const QOBOstDocument& assemblyDocument() const;

    live::Counted<live::structures> counted;
    std::shared_ptr<const model::Model> model;
    std::shared_ptr<ScriptState> script;
    QOBOstWString path;                                // the assembly's file
    std::filesystem::path folder;                      // the assembly's folder
    std::shared_ptr<const model::Structure> adjusted;  // null: the file's own structure
    // Where the file of each reference kept in one is: the first of the search folders that
    // holds it, else the assembly's folder (reading it then fails as a missing file).
    std::unordered_map<std::size_t, std::filesystem::path> ownFiles;
    std::unordered_map<std::uint32_t, std::size_t> indexById;
    std::vector<std::size_t> uniqueOrder;  // first discovery from the roots
    std::vector<QOBOstWString> missingFiles;

private:
    mutable std::mutex m_documentsLock;
    mutable std::unordered_map<std::size_t, std::unique_ptr<QOBOstDocument>> m_documents;
    mutable std::unique_ptr<QOBOstDocument> m_assemblyDocument;
};

// Raises the error of a request the structure cannot answer.
[[noreturn]] void raiseInvalid(const char* call, const std::string& diagnostic);

}  // namespace ostrel::quarn::detail
