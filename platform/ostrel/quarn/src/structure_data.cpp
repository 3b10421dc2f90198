/*
 * Turns a document's file into one shared structure object and answers lookups on it. read() fills
 * the object in a fixed order: the import options may replace the model's structure by an adjusted
 * copy, then ids are indexed, part files located, reachable references ordered and missing files
 * listed, each step using what the earlier ones stored. Callers get it as const; after that only
 * the documents of the references and of the assembly are added, on first request and under one
 * lock.
 */
#include "structure_data.h"

#include "document_access.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/tesk_error.h"
#include "script_state.h"
#include "structure_options.h"
#include "wide_text.h"

#include <system_error>

namespace ostrel::quarn::detail {
namespace {

// Depth first from the roots, instances in order; a reference counts where it is first
// reached and is not walked again. Assembly depth is bounded by the model reader.
void discover(StructureData& data, const model::Instance& instance, std::vector<bool>& seen) {
    // Everything here is keyed by position, not by id; at() throws std::out_of_range for an
    // instance whose target no reference has.
    const std::size_t index = data.indexById.at(instance.target);
    if (seen[index]) return;
    // Marked before the children are walked, so a reference that reaches itself ends the
    // recursion. Roots A, B, A, with C inside A, give the order A, C, B.
    seen[index] = true;
    data.uniqueOrder.push_back(index);
    for (const model::Instance& child : data.reference(index).instances) discover(data, child, seen);
}

// The first search folder holding the file, or none.
std::optional<std::filesystem::path> locate(const std::string& fileName,
                                            const std::vector<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders) {
        std::filesystem::path candidate = folder / fileName;
        std::error_code error;
        // With the error code overload a folder that cannot be examined counts as not holding the
        // file, and the search goes on instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

// Puts the call and the diagnostic into an error with the invalid request id; the advice stays
// empty.
void raiseInvalid(const char* call, const std::string& diagnostic) {
    throw QOBOstTeskError(ostrel::kInvalidRequestId, utf8ToWide(call), L"", utf8ToWide(diagnostic));
}

std::shared_ptr<const StructureData> StructureData::read(const QOBOstDocument& document, const QOBOstPolicy& policy) {
    auto data = std::make_shared<StructureData>();
    data->model = document.LoadedModel();
    data->script = DocumentAccess::sharedScript(document);
    data->path = document.GetPath();
    data->folder = std::filesystem::path(wideToUtf8(document.GetPath().ToWChar())).parent_path();
    const FormatImportSettings settings = formatImportSettings(policy, model::formatOf(data->model->signature.kind),
                                                               data->folder);
    // Must be set before structure() is called below, which picks the adjusted copy when there is
    // one.
    data->adjusted = adjustedStructure(data->model->structure, settings);
    const model::Structure& structure = data->structure();
    for (std::size_t i = 0; i < structure.references.size(); ++i) {
        // emplace keeps the first entry, so an id that occurs twice resolves to the earlier
        // position.
        data->indexById.emplace(structure.references[i].id, i);
        const model::Reference& reference = structure.references[i];
        if (!reference.file) continue;
        std::optional<std::filesystem::path> found = locate(reference.file->text, settings.searchFolders);
        // The fallback path is stored without looking whether the file exists; the loop over the
        // unique order does that.
        data->ownFiles.emplace(i, found ? std::move(*found) : data->folder / reference.file->text);
    }
    std::vector<bool> seen(structure.references.size(), false);
    for (const model::Instance& root : structure.roots) discover(*data, root, seen);

    for (const std::string& missing : structure.missingFiles) data->missingFiles.emplace_back(utf8ToWide(missing));
    // Only references reached from the roots are tested, so a part whose every use was left out by
    // the options is not reported as missing.
    for (const std::size_t index : data->uniqueOrder) {
        const auto own = data->ownFiles.find(index);
        if (own == data->ownFiles.end()) continue;
        std::error_code error;
        if (!std::filesystem::is_regular_file(own->second, error)) {
            data->missingFiles.emplace_back(utf8ToWide(own->second.string()));
        }
    }
    return data;
}

// The positions in indexById, ownFiles and uniqueOrder count in the structure chosen here, so code
// that uses them must go through this method and not through the model.
const model::Structure& StructureData::structure() const { return adjusted ? *adjusted : model->structure; }

const model::Reference& StructureData::reference(std::size_t index) const { return structure().references[index]; }

std::shared_ptr<const StructureData> StructureData::sharedOnThisThread(
    const std::shared_ptr<const StructureData>& data) {
    if (!data) return data;
    struct ThreadShare {
        const StructureData* of = nullptr;
        std::weak_ptr<const std::shared_ptr<const StructureData>> owner;
    };
    thread_local ThreadShare share;
    // While the share lives it holds the structure, so its address names no other structure.
    std::shared_ptr<const std::shared_ptr<const StructureData>> owner;
    // The address is compared first; lock() then answers null once the thread's last handle is
    // gone, and a new share is made. One structure is remembered per thread, so switching to
    // another replaces the entry while older handles keep their own share alive.
    if (share.of == data.get()) owner = share.owner.lock();
    if (!owner) {
        owner = std::make_shared<const std::shared_ptr<const StructureData>>(data);
        share.of = data.get();
        share.owner = owner;
    }
    // The aliasing constructor points at the structure but counts on the owner's control block,
    // which is what keeps the counting away from the original pointer.
    return std::shared_ptr<const StructureData>(owner, data.get());
}

std::size_t StructureData::indexOfId(std::uint32_t id) const {
    const auto found = indexById.find(id);
    // The error names GetReferenceFromId whichever code asked.
    if (found == indexById.end()) {
        raiseInvalid("QOBOstInputProductStructure::GetReferenceFromId",
                     "no reference has the id " + std::to_string(id));
    }
    return found->second;
}

void StructureData::check(Call& call, std::optional<std::uint32_t> reference) const {
    checkGetter(call, script.get(), reference);
}

const QOBOstDocument& StructureData::documentOf(std::size_t index) const {
    // Held while the document is made, so two threads asking for the same index get the same one.
    // The reference handed out outlives the lock because the map owns the document through a
    // pointer, which a rehash does not move.
    const std::lock_guard lock(m_documentsLock);
    std::unique_ptr<QOBOstDocument>& document = m_documents[index];
    if (!document) {
        const model::Reference& ref = reference(index);
        // A part in a file of its own gets a document on that file with no model passed; a part
        // inside the assembly's file reuses the path and the loaded model and is told apart by its
        // id.
        if (ref.file) {
            const auto own = ownFiles.find(index);
            const std::filesystem::path file = own != ownFiles.end() ? own->second : folder / ref.file->text;
            document = DocumentAccess::forReference(utf8ToWide(file.string()), nullptr, script, ref.id, 0);
        } else {
            document = DocumentAccess::forReference(path, model, script, ref.id, ref.id);
        }
    }
    return *document;
}

const QOBOstDocument& StructureData::assemblyDocument() const {
    const std::lock_guard lock(m_documentsLock);
    if (!m_assemblyDocument) m_assemblyDocument = DocumentAccess::forReference(path, model, script, std::nullopt, 0);
    return *m_assemblyDocument;
}

}  // namespace ostrel::quarn::detail
