#include "conversion.h"

#include "material_entities.h"
#include "ostrel/model/model.h"

#include <tesk/assembly.h>
#include <tesk/attributes.h>
#include <tesk/entity.h>
#include <tesk/geometry.h>
#include <tesk/kernel_file.h>
#include <tesk/topology.h>

#include <utf8.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace ostrel::connect::detail {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::stringstream in(text);
    std::string word;
    while (std::getline(in, word, separator)) {
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

std::string wideToUtf8(const std::wstring& text) {
    std::string out;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

bool flag(const QOBIOptions& options, std::string_view name, bool fallback) {
    const QOBIValue* value = options.Find(name);
    return value != nullptr && value->GetType() == QOBIValue::kTypeBool ? value->GetBool() : fallback;
}

std::string text(const QOBIValue& value) {
    return value.GetType() == QOBIValue::kTypeWString ? wideToUtf8(value.GetWString()) : value.GetString();
}

void deleteAll(std::vector<ENTITY*>& entities) {
    ENTITY_LIST list;
    for (ENTITY* entity : entities) list.add(entity);
    api_del_entity_list(list);
    entities.clear();
}

QOBtransf placementOf(const model::Instance& instance) {
    const auto& m = instance.matrix;
    const QOBmatrix rows(QOBvector(m[0], m[1], m[2]), QOBvector(m[3], m[4], m[5]), QOBvector(m[6], m[7], m[8]));
    const auto& t = instance.translation;
    return restore_transf(rows, QOBvector(t[0], t[1], t[2]));
}

void check(const outcome& result) {
    if (!result.ok()) throw KernelFailure(result.get_error_info()->error_message());
}

// Hands the entities to the part model.
void fillPartModel(asm_model& model, const std::vector<ENTITY*>& entities) {
    ENTITY_LIST list;
    for (ENTITY* entity : entities) list.add(entity);
    model.begin();
    model.mgr()->add_entities(list, 0);
    model.end(outcome(), 0, nullptr);
}

// One model file a conversion reads: the input, or a file a reference names.
struct ModelScope {
    std::shared_ptr<const model::Model> model;
    std::map<std::uint32_t, const model::Reference*> references;
    std::map<std::uint32_t, const model::Part*> parts;

    explicit ModelScope(std::shared_ptr<const model::Model> read) : model(std::move(read)) {
        for (const model::Reference& reference : model->structure.references) references[reference.id] = &reference;
        for (const model::Part& part : model->parts) parts[part.reference] = &part;
    }
    const model::Reference& reference(std::uint32_t id) const { return *references.at(id); }
};

// A reference as met in one of the files.
struct Node {
    const ModelScope* scope;
    const model::Reference* reference;
};

// What makes two references one: the same id in the same file, or naming the same file (the
// file's content, key 0; ids start at 1).
using NodeKey = std::pair<const ModelScope*, std::uint32_t>;

// One conversion of one model file and the model files its references name.
class ModelConversion {
public:
    ModelConversion(const SourceFile& source, const ConversionSettings& settings)
        : m_settings(settings), m_inputFolder(source.path().parent_path()) {
        m_input = &scopeOf(source.path(), source.model());
    }

    void entities(std::vector<ENTITY*>& out) {
        for (const model::Instance& root : m_input->model->structure.roots) {
            if (m_settings.flatten) {
                placeCopies(*m_input, root, QOBtransf(), out);
            } else {
                collectOnce(*m_input, root, out);
            }
        }
    }

    void models(std::vector<asm_model*>& made, std::vector<asm_model*>& roots) {
        m_made = &made;
        for (const model::Instance& root : m_input->model->structure.roots) {
            if (!included(root)) continue;
            asm_model* model = modelFor(target(*m_input, root));
            if (std::find(roots.begin(), roots.end(), model) == roots.end()) roots.push_back(model);
        }
    }

private:
    bool included(const model::Instance& instance) const {
        return (m_settings.translateHidden || !instance.hidden) &&
               (m_settings.translateSuppressed || !instance.suppressed);
    }

    static Node target(const ModelScope& scope, const model::Instance& instance) {
        return {&scope, &scope.reference(instance.target)};
    }

    // The instances an assembly places, with the file they are read in: its own, or the
    // root instances of the file it names.
    std::pair<const ModelScope*, const std::vector<model::Instance>*> content(const Node& node) {
        if (!node.reference->file) return {node.scope, &node.reference->instances};
        const ModelScope& own = fileScope(node);
        return {&own, &own.model->structure.roots};
    }

    // Marks an assembly as being expanded; files naming each other would expand for ever.
    class Expansion {
    public:
        Expansion(ModelConversion& conversion, const Node& node)
            : m_open(conversion.m_open), m_key(conversion.keyOf(node)) {
            if (!m_open.insert(m_key).second) throwCycle(node);
        }
        ~Expansion() { m_open.erase(m_key); }
        Expansion(const Expansion&) = delete;
        Expansion& operator=(const Expansion&) = delete;

    private:
        std::set<NodeKey>& m_open;
        NodeKey m_key;
    };

    [[noreturn]] static void throwCycle(const Node& node) {
        const std::string named = node.reference->file ? " (" + node.reference->file->text + ")" : "";
        throw ReadFailure(node.reference->name + named + ": the assembly contains itself through the files it names");
    }

    // Met again while it is being expanded: the files name each other.
    void refuseCycle(const Node& node) {
        if (m_open.count(keyOf(node)) > 0) throwCycle(node);
    }

    void collectOnce(const ModelScope& scope, const model::Instance& instance, std::vector<ENTITY*>& out) {
        if (!included(instance)) return;
        const Node node = target(scope, instance);
        refuseCycle(node);
        if (!m_visited.insert(keyOf(node)).second) return;
        if (node.reference->part) {
            restorePart(node, out, nullptr);
            return;
        }
        const Expansion expansion(*this, node);
        const auto [within, instances] = content(node);
        for (const model::Instance& child : *instances) collectOnce(*within, child, out);
    }

    void placeCopies(const ModelScope& scope, const model::Instance& instance, const QOBtransf& outer,
                     std::vector<ENTITY*>& out) {
        if (!included(instance)) return;
        const QOBtransf placement = placementOf(instance) * outer;
        const Node node = target(scope, instance);
        if (node.reference->part) {
            restorePart(node, out, &placement);
            return;
        }
        const Expansion expansion(*this, node);
        const auto [within, instances] = content(node);
        for (const model::Instance& child : *instances) placeCopies(*within, child, placement, out);
    }

    // The part data of a part reference: its file's own, or that of the file it names.
    const model::Part* partOf(const Node& node) {
        if (!node.reference->file) {
            const auto found = node.scope->parts.find(node.reference->id);
            return found != node.scope->parts.end() ? found->second : nullptr;
        }
        return lonePart(*fileScope(node).model);
    }

    // The file a reference names, looked for and read once per conversion however often it
    // is named.
    const ModelScope& fileScope(const Node& node) {
        const std::string& name = node.reference->file->text;
        const auto named = m_named.find(name);
        if (named != m_named.end()) return *named->second;
        const std::filesystem::path file = locate(name);
        const auto known = m_scopes.find(file);
        const ModelScope& scope = known != m_scopes.end() ? *known->second : scopeOf(file, readModelOrFail(file));
        m_named.emplace(name, &scope);
        return scope;
    }

    const ModelScope& scopeOf(const std::filesystem::path& file, std::shared_ptr<const model::Model> read) {
        auto scope = std::make_unique<ModelScope>(std::move(read));
        const ModelScope& made = *scope;
        m_scopes.emplace(file.lexically_normal(), std::move(scope));
        return made;
    }

    // Every file, the input's or one it names, names files looked for along the search path,
    // then beside the input.
    std::filesystem::path locate(const std::string& name) const {
        std::vector<std::filesystem::path> folders = m_settings.searchPath;
        folders.push_back(m_inputFolder);
        std::string looked;
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path candidate = (folder / name).lexically_normal();
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) return candidate;
            looked += (looked.empty() ? "" : ", ") + folder.string();
        }
        throw ReadFailure(name + ": referenced file found in none of " + looked);
    }

    // A lone part's file: the part its first root instance places, else its only part.
    static const model::Part* lonePart(const model::Model& other) {
        if (!other.structure.roots.empty()) {
            for (const model::Part& part : other.parts) {
                if (part.reference == other.structure.roots.front().target) return &part;
            }
        }
        return other.parts.size() == 1 ? &other.parts.front() : nullptr;
    }

    // Restores the part's bodies (placed, when given) and its materials, appending them.
    void restorePart(const Node& node, std::vector<ENTITY*>& out, const QOBtransf* placement) {
        const model::Part* part = partOf(node);
        if (part == nullptr) return;
        std::vector<ENTITY*> bodies;
        for (std::size_t i = 0; i < part->bodies.size(); ++i) {
            const std::vector<unsigned char>& bytes = part->bodies[i].kernel.bytes;
            ENTITY_LIST restored;
            const outcome result = api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
            if (!result.ok()) {
                throw KernelFailure(node.reference->name + ": body " + std::to_string(i) + ": " +
                                    result.get_error_info()->error_message());
            }
            for (ENTITY* entity : restored) {
                out.push_back(entity);
                if (!is_BODY(entity)) continue;
                bodies.push_back(entity);
                if (placement != nullptr) api_transform_entity(entity, *placement);
            }
        }
        if (part->misc) addMaterialEntities(part->misc->materials, bodies, out);
    }

    asm_model* modelFor(const Node& node) {
        refuseCycle(node);
        const auto known = m_models.find(keyOf(node));
        if (known != m_models.end()) return known->second;
        const model::Reference& reference = *node.reference;
        if (reference.part) return partModel(node);
        const Expansion expansion(*this, node);
        asm_model* model = newModel(reference.name, true);
        m_models[keyOf(node)] = model;
        const auto [within, instances] = content(node);
        for (const model::Instance& instance : *instances) {
            if (!included(instance)) continue;
            asm_model* child = modelFor(target(*within, instance));
            entity_handle* handle = nullptr;
            check(asmi_model_add_model_ref(model, placementOf(instance), child, handle));
            if (instance.rgb) {
                const auto& rgb = *instance.rgb;
                check(api_rh_set_entity_rgb(handle->entity_ptr(),
                                            rgb_color(rgb[0] / 65535.0, rgb[1] / 65535.0, rgb[2] / 65535.0)));
            }
        }
        return model;
    }

    asm_model* partModel(const Node& node) {
        asm_model* model = newModel(node.reference->name, false);
        m_models[keyOf(node)] = model;
        std::vector<ENTITY*> entities;
        try {
            restorePart(node, entities, nullptr);
        } catch (...) {
            deleteAll(entities);
            throw;
        }
        fillPartModel(*model, entities);
        return model;
    }

    asm_model* newModel(const std::string& name, bool assembly) {
        std::wstring wideName;
        utf8::utf8to32(name.begin(), name.end(), std::back_inserter(wideName));
        asm_model* model = nullptr;
        check(asmi_model_create(asm_model_info(wideName.c_str(), assembly), model));
        m_made->push_back(model);
        return model;
    }

    NodeKey keyOf(const Node& node) {
        if (node.reference->file) return {&fileScope(node), 0};
        return {node.scope, node.reference->id};
    }

    const ConversionSettings& m_settings;
    std::filesystem::path m_inputFolder;
    const ModelScope* m_input = nullptr;
    std::map<std::filesystem::path, std::unique_ptr<ModelScope>> m_scopes;
    std::map<std::string, const ModelScope*> m_named;
    std::set<NodeKey> m_visited;
    std::set<NodeKey> m_open;
    std::map<NodeKey, asm_model*> m_models;
    std::vector<asm_model*>* m_made = nullptr;
};

void restoreKernelFile(const SourceFile& source, std::vector<ENTITY*>& out) {
    ENTITY_LIST restored;
    const std::vector<unsigned char>& bytes = source.kernelBytes();
    const outcome result = api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
    if (!result.ok()) {
        throw KernelFailure(source.path().filename().string() + ": " + result.get_error_info()->error_message());
    }
    for (ENTITY* entity : restored) out.push_back(entity);
}

// What a kernel file holds, as one part model named after the file.
asm_model* kernelFileModel(const SourceFile& source, std::vector<asm_model*>& made) {
    const std::string stem = source.path().stem().string();
    std::wstring name;
    utf8::utf8to32(stem.begin(), stem.end(), std::back_inserter(name));
    asm_model* model = nullptr;
    check(asmi_model_create(asm_model_info(name.c_str(), false), model));
    made.push_back(model);
    std::vector<ENTITY*> entities;
    restoreKernelFile(source, entities);
    fillPartModel(*model, entities);
    return model;
}

void cleanUp(std::vector<asm_model*>& made) {
    asm_model_list all;
    for (asm_model* model : made) all.add(model);
    asmi_model_cleanup_tree(all, 1);
    made.clear();
}

}  // namespace

ConversionSettings settingsFrom(const QOBIOptions& options) {
    ConversionSettings settings;
    if (const QOBIValue* representation = options.Find("Representation")) {
        for (const std::string& word : split(text(*representation), '+')) {
            if (word == "BRep") settings.brep = true;
            if (word == "Assembly") settings.assembly = true;
            if (word == "Visualization") settings.visualization = true;
        }
    }
    settings.flatten = flag(options, "Flatten", false);
    settings.translateHidden = flag(options, "TranslateHiddenEntities", true);
    settings.translateSuppressed = flag(options, "TranslateSuppressedEntities", true);
    if (const QOBIValue* searchPath = options.Find("AssemblySearchPath")) {
        for (const std::string& folder : split(text(*searchPath), ';')) settings.searchPath.emplace_back(folder);
    }
    return settings;
}

void convertSource(const SourceFile& source, const ConversionSettings& settings, TeskContent& content) {
    if (settings.visualization) content.visualization = documentVisualization(source.model());
    std::vector<asm_model*> made;
    try {
        if (source.isKernelFile()) {
            restoreKernelFile(source, content.entities);
            if (settings.assembly) content.rootModels.push_back(kernelFileModel(source, made));
            return;
        }
        if (settings.brep) ModelConversion(source, settings).entities(content.entities);
        if (settings.assembly) ModelConversion(source, settings).models(made, content.rootModels);
    } catch (...) {
        content.visualization.reset();
        deleteAll(content.entities);
        content.rootModels.clear();
        cleanUp(made);
        throw;
    }
}

}  // namespace ostrel::connect::detail
