/*
 * Imports one part of a document into the caller's entity list. Both public calls go through
 * importPart, which works inside a journaled call: it starts the call, finds the part, restores
 * its bodies and builds the result. The caller's list is filled only after all bodies were
 * restored, so a failing restore adds nothing to it. The bodies are also handed to part_entities,
 * and the result keeps the key under which they were added.
 */
#include "ostrel/quarn/tesk_part_importer.h"

#include "document_access.h"
#include "format_import_settings.h"
#include "import_call.h"
#include "log_file.h"
#include "ostrel/model/model.h"
#include "part_entities.h"
#include "result_data.h"
#include "script_state.h"
#include "structure_options.h"
#include "tesk/entity.h"
#include "tesk/kernel_file.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;
using ostrel::quarn::utf8ToWide;

namespace {

// Deletes what a failed import restored so far, so that nothing of it is left.
void discard(std::vector<std::vector<ENTITY*>>& bodies) {
    for (std::vector<ENTITY*>& body : bodies)
        for (ENTITY* entity : body) api_del_entity(entity);
    // The pointers are dead after the deletion, so none may stay in the lists.
    bodies.clear();
}

std::vector<std::vector<ENTITY*>> restoreBodies(const ostrel::model::Model& model, const ostrel::model::Part& part,
                                                const char* call) {
    // The part must be an element of model.parts and not a copy, since its position is computed
    // from its address; only the error text uses it.
    const std::size_t partIndex = static_cast<std::size_t>(&part - model.parts.data());
    std::vector<std::vector<ENTITY*>> bodies;
    bodies.reserve(part.bodies.size());
    for (std::size_t b = 0; b < part.bodies.size(); ++b) {
        const std::vector<unsigned char>& bytes = part.bodies[b].kernel.bytes;
        ENTITY_LIST restored;
        const outcome result = api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
        // Stored before the outcome is checked, so that discard also deletes what a failing
        // restore had already put in the list.
        bodies.emplace_back(restored.begin(), restored.end());
        if (!result.ok()) {
            discard(bodies);
            // The kernel may give no error info; the text then falls back to the error number.
            const std::string kernelError = result.get_error_info() != nullptr
                                                ? result.get_error_info()->error_message()
                                                : std::string("error ") + std::to_string(result.error_number());
            // The diagnostic is a path into the model: a failure in the second body of the first
            // part starts with "$.parts[0].bodies[1].kernel: ".
            throw QOBOstTeskError(ostrel::kKernelFailureId, utf8ToWide(call), L"",
                                  utf8ToWide("$.parts[" + std::to_string(partIndex) + "].bodies[" + std::to_string(b) +
                                             "].kernel: " + kernelError));
        }
    }
    return bodies;
}

// A document the caller made for a whole file imports the part its first root instance places,
// unless the import options leave that instance out.
bool leavesOutWholeFilePart(const QOBOstDocument& document, const ostrel::model::Model& model,
                            const QOBOstPolicy& policy) {
    // A document for one particular reference carries a nonzero id and is not subject to the first
    // root's marks.
    if (DocumentAccess::partReference(document) != 0) return false;
    const std::filesystem::path folder = std::filesystem::path(pathText(document)).parent_path();
    return leavesOutFirstRoot(model.structure,
                              formatImportSettings(policy, ostrel::model::formatOf(model.signature.kind), folder));
}

QOBOstPartImportResult importPart(Call& call, const QOBOstDocument& document, ENTITY_LIST& entities,
                                  QOBOstProgressCallBack callback, const QOBOstPolicy& policy) {
    return journaledCall(ostrel::quarn::journal::CallRecord(call.name, pathText(document)),
                         [&](ostrel::quarn::journal::CallRecord& record) {
                             PartCall started = startPartCall(call, document, record, callback);
                             std::vector<std::vector<ENTITY*>> bodies;
                             const ostrel::model::Part* part = findPart(*started.model, started.partReference);
                             // A part that is not found or is left out is no error: the import
                             // goes on with no bodies and still answers a result.
                             if (part != nullptr && !leavesOutWholeFilePart(document, *started.model, policy)) {
                                 bodies = restoreBodies(*started.model, *part, call.name);
                             }
                             auto result = std::make_shared<ResultData>();
                             result->script = DocumentAccess::sharedScript(document);
                             result->scriptReference = record.reference;
                             // The lines come from the part whenever one was found, even if the
                             // options left its bodies out; without a part they start from an
                             // empty log.
                             result->logFile = appendToLogFile(
                                 policy, importLogLines(part != nullptr ? part->log : std::vector<std::string>(),
                                                        result->script->callFor(call.name, record.reference)));
                             // Moved only here because the part pointer and the checks above read
                             // through started.model.
                             result->model = std::move(started.model);
                             result->partReference = started.partReference;
                             // Has to run before the bodies are moved into part_entities below, as
                             // the vectors must not be read after that.
                             for (const std::vector<ENTITY*>& body : bodies)
                                 for (ENTITY* entity : body) entities.add(entity);
                             record.entities = static_cast<std::size_t>(entities.count());
                             result->entityKey = part_entities::add(std::move(bodies));
                             return ResultData::make<QOBOstPartImportResult>(std::move(result));
                         });
}

}  // namespace

QOBOstPartImportResult QOBOstTeskPartImporter::ImportWithPolicy(const QOBOstPolicy& policy,
                                                                const QOBOstDocument& document, ENTITY_LIST& entities) {
    // Static, so one Call object serves every invocation of this method; its name is what the
    // journal and the errors show.
    static Call call("QOBOstTeskPartImporter::ImportWithPolicy");
    return importPart(call, document, entities, GetProgressCallBack(), policy);
}

QOBOstPartImportResult QOBOstTeskPartImporter::Import(const QOBOstDocument& document, ENTITY_LIST& entities) {
    static Call call("QOBOstTeskPartImporter::Import");
    // A default policy stands in for the caller's, so its settings decide whether the first root
    // is left out.
    return importPart(call, document, entities, GetProgressCallBack(), QOBOstPolicy());
}
