/*
 * Turns the output objects into a file model and writes it to disk. The two describe functions
 * start from a common head, copy the shared data under its locks and return a complete model.
 * exportWithPolicy takes such a model from its callback, encodes it in memory and then creates the
 * file. Problems with the content are raised as QOBOstTeskError before the target is touched.
 */
#include "output_writer.h"

#include "export_call.h"
#include "import_call.h"
#include "journal.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/modeler_options_tesk.h"
#include "ostrel/quarn/tesk_error.h"
#include "pending_file.h"
#include "tree_shape.h"
#include "wide_text.h"

#include <tesk/kernel_file.h>
#include <tesk/topology.h>

#include <map>
#include <string>
#include <vector>

namespace ostrel::quarn::detail {
namespace {

// Marked noreturn so that functions with a result, such as signatureFor, may end in a call to it.
[[noreturn]] void refuse(int errorId, const char* call, const std::string& diagnostic) {
    throw QOBOstTeskError(errorId, utf8ToWide(call), L"", utf8ToWide(diagnostic));
}

// The format follows from the target's file name alone, so an unsupported ending fails before any
// data is collected.
model::Signature signatureFor(const std::filesystem::path& target, const char* call) {
    const std::string name = target.filename().string();
    if (auto signature = model::signatureForTarget(name)) return *signature;
    refuse(ostrel::kWriteFailedId, call, name + ": files of this ending are not written by this engine");
}

// The head every written file shares: format, units, file name and what reached the writer.
model::Model headOf(const QOBOstPolicy& policy, const std::filesystem::path& target, const char* call) {
    model::Model out;
    out.signature = signatureFor(target, call);
    // The data is written as given, in the units the policy's modeller options name.
    const auto units = static_cast<std::int32_t>(policy.GetOptions<QOBOstModelerOptionsTesk>().GetModelerUnits());
    // No lengths are converted in this code: the units are a label, recorded below as both source
    // and written units.
    out.units = units;
    out.document.fileName = target.filename().string();
    model::WriterRecord written;
    for (const auto& [className, values] : policy.WrittenValues()) {
        model::OptionsObject object;
        object.className = className;
        for (const ostrel::OptionValue& value : values) {
            // The values arrive as text already, so each is stored as a text option whatever its
            // original type.
            object.values.push_back({value.name, model::TextOption, value.value});
        }
        written.options.push_back(std::move(object));
    }
    written.units = units;
    written.sourceUnits = units;
    written.call = call;
    out.written = std::move(written);
    return out;
}

// The bodies among the part's entities, each saved alone as kernel file data.
model::Part partOf(const OutputPartData& data, std::uint32_t reference, const char* call) {
    // Held while all bodies are saved, so a setter on this part waits until the whole part has
    // been read.
    const std::lock_guard guard(data.lock);
    model::Part part;
    part.reference = reference;
    part.misc = data.misc;
    if (data.visualization) part.visualization = *data.visualization;
    for (ENTITY* entity : data.entities) {
        // Entities that are not bodies are skipped without an error; a part without bodies yields
        // an empty body list.
        if (!is_BODY(entity)) continue;
        // A fresh list for each body gives each its own buffer in the model.
        ENTITY_LIST one;
        one.add(entity);
        model::Body body;
        const outcome saved = api_save_entity_list_to_buffer(one, body.kernel.bytes);
        if (!saved.ok()) {
            // One body that cannot be saved fails the whole export; no partial part is returned.
            refuse(ostrel::kKernelFailureId, call,
                   "reference " + std::to_string(reference) +
                       ": a body cannot be saved: " + saved.get_error_info()->error_message());
        }
        part.bodies.push_back(std::move(body));
    }
    return part;
}

// A defined reference's part data: its part's, and its own visualization where it was given
// one (an assembly's lives there, in the part data of its reference). A file holds one
// visualization per reference.
model::Part contentOf(const OutputPartData* part, const std::shared_ptr<const model::VisuData>& visualization,
                      const model::Reference& reference, const char* call) {
    model::Part content;
    content.reference = reference.id;
    // partOf sets the reference id again because its result replaces the whole object; the line
    // above serves references without a part.
    if (part != nullptr) content = partOf(*part, reference.id, call);
    if (!visualization) return content;
    // partOf has released this mutex by now. It is not recursive, so taking it earlier, around
    // that call, would deadlock.
    if (part != nullptr) {
        const std::lock_guard guard(part->lock);
        if (part->visualization) {
            refuse(ostrel::kExportRefusedId, call,
                   reference.name + " (reference " + std::to_string(reference.id) +
                       "): a visualization of its own beside its part's; a file holds one");
        }
    }
    // Reached when the part is absent or has no visualization, so nothing is overwritten.
    content.visualization = *visualization;
    return content;
}

// Returns a copy made under the lock, so the model is independent of later changes to the
// instance.
model::Instance instanceOf(const OutputInstanceData& data) {
    const std::lock_guard guard(data.lock);
    return data.values;
}

// Refuses a shape no file holds: an assembly that contains itself, among every reference,
// placed or not, or a root instance placing one deeper than the file's limit.
void refuseBadShape(const model::Structure& structure, const char* call) {
    std::map<std::uint32_t, std::vector<std::uint32_t>> placed;
    std::map<std::uint32_t, const std::string*> names;
    std::vector<std::uint32_t> everyReference;
    std::vector<std::uint32_t> rootTargets;
    for (const model::Reference& reference : structure.references) {
        everyReference.push_back(reference.id);
        // Points into the structure's own strings, which stay valid because the structure is const
        // here and outlives the map.
        names[reference.id] = &reference.name;
        for (const model::Instance& instance : reference.instances) placed[reference.id].push_back(instance.target);
    }
    for (const model::Instance& root : structure.roots) rootTargets.push_back(root.target);
    const auto children = [&](std::uint32_t id) {
        const auto found = placed.find(id);
        // A reference that places nothing has no entry in the map and counts as a leaf.
        return found != placed.end() ? found->second : std::vector<std::uint32_t>{};
    };
    // Starts from every reference and not just the roots, so a cycle among references that nothing
    // places is found too.
    const ostrel::detail::TreeShape<std::uint32_t> rings = ostrel::detail::shapeOf(everyReference, children);
    if (!rings.cycle.empty()) {
        const std::uint32_t first = rings.cycle.front();
        refuse(ostrel::kExportRefusedId, call,
               *names[first] + " (reference " + std::to_string(first) + "): the assembly contains itself");
    }
    // Measured from the roots, and after the cycle check, since a cycle has no finite depth. A
    // depth equal to the limit passes; one more is refused.
    const std::size_t depth = ostrel::detail::shapeOf(rootTargets, children).depth;
    if (depth > model::Limits::kAssemblyDepth) {
        refuse(ostrel::kExportRefusedId, call,
               "the assembly is " + std::to_string(depth) + " references deep; files hold at most " +
                   std::to_string(model::Limits::kAssemblyDepth));
    }
}

}  // namespace

// Builds the model in two stages: first the pointers are gathered under the structure's lock, then
// each object is read under its own. The shared pointers keep the data alive even if the caller
// drops the handles meanwhile.
model::Model describeOutputStructure(const OutputStructureData& structure, const QOBOstPolicy& policy,
                                     const std::filesystem::path& target, const char* call) {
    model::Model out = headOf(policy, target, call);
    std::vector<std::shared_ptr<OutputReferenceData>> references;
    std::vector<std::shared_ptr<OutputInstanceData>> roots;
    std::shared_ptr<const model::VisuData> rootVisualization;
    {
        const std::lock_guard guard(structure.lock);
        out.structure.productName = structure.productName;
        out.structure.misc = structure.misc;
        // The map is ordered, so references are written by ascending id, whatever order they were
        // created in.
        for (const auto& [id, reference] : structure.references) references.push_back(reference);
        roots = structure.roots;
        rootVisualization = structure.visualization;
    }
    if (rootVisualization) out.rootVisualization = *rootVisualization;
    for (const auto& data : references) {
        std::vector<std::shared_ptr<OutputInstanceData>> instances;
        std::shared_ptr<OutputPartData> part;
        std::shared_ptr<const model::VisuData> visualization;
        model::Reference reference;
        {
            const std::lock_guard guard(data->lock);
            reference.id = data->id;
            reference.name = data->name;
            reference.worldOrientation = data->worldOrientation;
            reference.misc = data->misc;
            // An undefined reference keeps its id, name and data, while the three locals stay
            // empty and it gets no entry in parts.
            if (data->defined) {
                instances = data->instances;
                part = data->part;
                visualization = data->visualization;
            }
        }
        // Done after the reference's lock is released, so no two of these locks are held together.
        for (const auto& instance : instances) reference.instances.push_back(instanceOf(*instance));
        // A reference without instances counts as a part; this includes an undefined one whose
        // instances were held back above.
        reference.part = reference.instances.empty();
        // Must come before the next line, which moves the reference away while contentOf still
        // needs its id and name.
        if (part || visualization) out.parts.push_back(contentOf(part.get(), visualization, reference, call));
        out.structure.references.push_back(std::move(reference));
    }
    for (const auto& root : roots) out.structure.roots.push_back(instanceOf(*root));
    // Runs on the copied structure, so what is checked is exactly what will be written.
    refuseBadShape(out.structure, call);
    return out;
}

// Wraps a lone part in the smallest structure: one reference with id 1 and one root instance
// placing it. All names come from the file name without its ending, so a target ending in
// "bolt.abc" gives "bolt".
model::Model describeOutputPart(const OutputPartData& part, const QOBOstPolicy& policy,
                                const std::filesystem::path& target, const char* call) {
    model::Model out = headOf(policy, target, call);
    const std::string name = target.stem().string();
    model::Reference reference;
    reference.id = 1;
    reference.name = name;
    out.structure.productName = name;
    out.structure.references.push_back(reference);
    model::Instance root;
    root.target = reference.id;
    root.name = name;
    out.structure.roots.push_back(root);
    out.parts.push_back(partOf(part, reference.id, call));
    return out;
}

QOBOstResult exportWithPolicy(Call& call, const QOBOstWString& path,
                              const std::function<model::Model(const std::filesystem::path&)>& describe) {
    const std::filesystem::path target(wideToUtf8(path.ToWChar()));
    return journaledCall(journal::CallRecord(call.name, target.string()), [&](journal::CallRecord& record) {
        // A failure found here comes back as the result, with its error id put in the record by
        // hand; later failures in this function are thrown instead.
        if (std::optional<QOBOstResult> failed = checkExportCall(call, std::nullopt, true)) {
            record.errorId = failed->GetErrorId();
            return *failed;
        }
        std::string bytes;
        try {
            // Describing and encoding finish in memory before a file is opened, so a model that
            // cannot be written leaves the target alone.
            bytes = model::writeModel(describe(target));
        } catch (const model::ModelWriteError& unwritable) {
            refuse(ostrel::kExportRefusedId, call.name, target.filename().string() + ": " + unwritable.what());
        }
        try {
            ostrel::detail::PendingFile file(target, bytes);
            // Sits between preparing the file and committing it: if this throws, commit is not
            // reached.
            holdExportCall(call, std::nullopt);
            file.commit();
        } catch (const ostrel::detail::WriteFailure& failure) {
            refuse(ostrel::kWriteFailedId, call.name, failure.what());
        }
        return QOBOstResult();
    });
}

}  // namespace ostrel::quarn::detail
