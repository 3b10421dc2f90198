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

// One conversion of one model file.
class ModelConversion {
public:
    ModelConversion(const SourceFile& source, const ConversionSettings& settings)
        : m_model(*source.model()), m_settings(settings), m_folder(source.path().parent_path()) {
        for (const model::Reference& reference : m_model.structure.references) m_references[reference.id] = &reference;
        for (const model::Part& part : m_model.parts) m_parts[part.reference] = &part;
    }

    void entities(std::vector<ENTITY*>& out) {
        for (const model::Instance& root : m_model.structure.roots) {
            if (m_settings.flatten) {
                placeCopies(root, QOBtransf(), out);
            } else {
                collectOnce(root, out);
            }
        }
    }

    void models(std::vector<asm_model*>& made, std::vector<asm_model*>& roots) {
        m_made = &made;
        for (const model::Instance& root : m_model.structure.roots) {
            if (!included(root)) continue;
            asm_model* model = modelFor(root.target);
            if (std::find(roots.begin(), roots.end(), model) == roots.end()) roots.push_back(model);
        }
    }

private:
    bool included(const model::Instance& instance) const {
        return (m_settings.translateHidden || !instance.hidden) &&
               (m_settings.translateSuppressed || !instance.suppressed);
    }

    const model::Reference& reference(std::uint32_t id) const { return *m_references.at(id); }

    void collectOnce(const model::Instance& instance, std::vector<ENTITY*>& out) {
        if (!included(instance) || !m_visited.insert(instance.target).second) return;
        const model::Reference& target = reference(instance.target);
        if (target.part) {
            restorePart(target, out, nullptr);
            return;
        }
        for (const model::Instance& child : target.instances) collectOnce(child, out);
    }

    void placeCopies(const model::Instance& instance, const QOBtransf& outer, std::vector<ENTITY*>& out) {
        if (!included(instance)) return;
        const QOBtransf placement = placementOf(instance) * outer;
        const model::Reference& target = reference(instance.target);
        if (target.part) {
            restorePart(target, out, &placement);
            return;
        }
        for (const model::Instance& child : target.instances) placeCopies(child, placement, out);
    }

    // The part data of a part reference: the file's own, or that of the file it names.
    const model::Part* partOf(const model::Reference& target) {
        if (!target.file) {
            const auto found = m_parts.find(target.id);
            return found != m_parts.end() ? found->second : nullptr;
        }
        const auto known = m_fileParts.find(target.id);
        if (known != m_fileParts.end()) return known->second;
        const std::shared_ptr<const model::Model> other = readModelOrFail(locate(target.file->text));
        m_loaded.push_back(other);
        const model::Part* part = lonePart(*other);
        m_fileParts[target.id] = part;
        return part;
    }

    std::filesystem::path locate(const std::string& name) const {
        std::vector<std::filesystem::path> folders = m_settings.searchPath;
        folders.push_back(m_folder);
        std::string looked;
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path candidate = folder / name;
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
    void restorePart(const model::Reference& target, std::vector<ENTITY*>& out, const QOBtransf* placement) {
        const model::Part* part = partOf(target);
        if (part == nullptr) return;
        std::vector<ENTITY*> bodies;
        for (std::size_t i = 0; i < part->bodies.size(); ++i) {
            const std::vector<unsigned char>& bytes = part->bodies[i].kernel.bytes;
            ENTITY_LIST restored;
            const outcome result = api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
            if (!result.ok()) {
                throw KernelFailure(target.name + ": body " + std::to_string(i) + ": " +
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

    asm_model* modelFor(std::uint32_t id) {
        const auto known = m_models.find(id);
        if (known != m_models.end()) return known->second;
        const model::Reference& target = reference(id);
        std::wstring name;
        utf8::utf8to32(target.name.begin(), target.name.end(), std::back_inserter(name));
        asm_model* model = nullptr;
        check(asmi_model_create(asm_model_info(name.c_str(), !target.part), model));
        m_made->push_back(model);
        m_models[id] = model;
        if (target.part) {
            fillPartModel(target, *model);
            return model;
        }
        for (const model::Instance& instance : target.instances) {
            if (!included(instance)) continue;
            asm_model* child = modelFor(instance.target);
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

    void fillPartModel(const model::Reference& target, asm_model& model) {
        std::vector<ENTITY*> entities;
        try {
            restorePart(target, entities, nullptr);
        } catch (...) {
            deleteAll(entities);
            throw;
        }
        ENTITY_LIST list;
        for (ENTITY* entity : entities) list.add(entity);
        model.begin();
        model.mgr()->add_entities(list, 0);
        model.end(outcome(), 0, nullptr);
    }

    static void check(const outcome& result) {
        if (!result.ok()) throw KernelFailure(result.get_error_info()->error_message());
    }

    const model::Model& m_model;
    const ConversionSettings& m_settings;
    std::filesystem::path m_folder;
    std::map<std::uint32_t, const model::Reference*> m_references;
    std::map<std::uint32_t, const model::Part*> m_parts;
    std::map<std::uint32_t, const model::Part*> m_fileParts;
    std::vector<std::shared_ptr<const model::Model>> m_loaded;
    std::set<std::uint32_t> m_visited;
    std::map<std::uint32_t, asm_model*> m_models;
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
    content.visualizationAsked = settings.visualization;
    if (source.isKernelFile()) {
        restoreKernelFile(source, content.entities);
        return;
    }
    std::vector<asm_model*> made;
    try {
        if (settings.brep) ModelConversion(source, settings).entities(content.entities);
        if (settings.assembly) ModelConversion(source, settings).models(made, content.rootModels);
    } catch (...) {
        deleteAll(content.entities);
        content.rootModels.clear();
        cleanUp(made);
        throw;
    }
}

}  // namespace ostrel::connect::detail
