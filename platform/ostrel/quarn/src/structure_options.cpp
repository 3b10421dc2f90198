/*
 * Applies the import options to a structure. A configuration looked up by name marks the instances
 * its paths end at as hidden or suppressed, and a filter then drops the marked instances that the
 * settings do not keep. adjustedStructure works on a full copy, so the model's structure stays as
 * it was read, while leavesOutFirstRoot decides the same for the first root alone without copying
 * the structure.
 */
#include "structure_options.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel::quarn::detail {
namespace {

using InstancePath = std::vector<std::string>;

// Takes the first configuration of that name; an unknown name gives null, which the callers treat
// like no choice at all.
const model::Configuration* findConfiguration(const model::Structure& structure, const std::string& name) {
    for (const model::Configuration& configuration : structure.configurations)
        if (configuration.name == name) return &configuration;
    return nullptr;
}

// The instance a path of persistent ids ends at, walking from the roots; null when the path
// leads nowhere.
model::Instance* instanceAt(model::Structure& structure,
                            const std::unordered_map<std::uint32_t, model::Reference*>& byId,
                            const InstancePath& path) {
    // For the path {a, b} this finds a among the roots, moves to the instances of the reference a
    // targets and finds b there. An empty path never enters the loop and gives null.
    std::vector<model::Instance>* level = &structure.roots;
    model::Instance* found = nullptr;
    for (const std::string& persistentId : path) {
        if (level == nullptr) return nullptr;
        const auto match = std::find_if(level->begin(), level->end(), [&](const model::Instance& instance) {
            return instance.persistentId == persistentId;
        });
        if (match == level->end()) return nullptr;
        found = &*match;
        const auto target = byId.find(found->target);
        // An unknown target is no failure by itself: the instance is still the answer if the path
        // ends here, and only a further step gives null.
        level = target == byId.end() ? nullptr : &target->second->instances;
    }
    return found;
}

void applyConfiguration(model::Structure& structure, const model::Configuration& configuration) {
    // Holds pointers into structure.references, so that vector must not grow or shrink while the
    // map is in use.
    std::unordered_map<std::uint32_t, model::Reference*> byId;
    for (model::Reference& reference : structure.references) byId.emplace(reference.id, &reference);
    // Marks are only set, never cleared, and a path that leads nowhere is skipped.
    for (const InstancePath& path : configuration.hides)
        if (model::Instance* instance = instanceAt(structure, byId, path)) instance->hidden = true;
    for (const InstancePath& path : configuration.suppresses)
        if (model::Instance* instance = instanceAt(structure, byId, path)) instance->suppressed = true;
}

bool leftOut(const model::Instance& instance, const FormatImportSettings& settings) {
    // Each mark is judged alone: an instance both hidden and suppressed goes when hidden ones are
    // kept but suppressed ones are not.
    return (instance.hidden && !settings.keepHidden) || (instance.suppressed && !settings.keepSuppressed);
}

void leaveOut(std::vector<model::Instance>& instances, const FormatImportSettings& settings) {
    std::erase_if(instances, [&](const model::Instance& instance) { return leftOut(instance, settings); });
}

const model::Configuration* chosenConfiguration(const model::Structure& structure,
                                                const FormatImportSettings& settings) {
    return settings.configuration.empty() ? nullptr : findConfiguration(structure, settings.configuration);
}

}  // namespace

std::shared_ptr<const model::Structure> adjustedStructure(const model::Structure& structure,
                                                          const FormatImportSettings& settings) {
    const model::Configuration* configuration = settings.configuration.empty()
                                                    ? nullptr
                                                    : findConfiguration(structure, settings.configuration);
    if (configuration == nullptr && !settings.leavesOutInstances()) return nullptr;
    auto adjusted = std::make_shared<model::Structure>(structure);
    // The marks have to be in place before the filter below reads them. The configuration still
    // points into the original structure, so changing the copy does not disturb it.
    if (configuration != nullptr) applyConfiguration(*adjusted, *configuration);
    if (settings.leavesOutInstances()) {
        leaveOut(adjusted->roots, settings);
        // Only instances are erased; the references keep their positions even when nothing leads
        // to them any more.
        for (model::Reference& reference : adjusted->references) leaveOut(reference.instances, settings);
    }
    return adjusted;
}

bool leavesOutFirstRoot(const model::Structure& structure, const FormatImportSettings& settings) {
    if (structure.roots.empty()) return false;
    // A copy, so the configuration's marks can be tried without touching the model.
    model::Instance first = structure.roots.front();
    if (const model::Configuration* configuration = chosenConfiguration(structure, settings)) {
        // Only a path of one step can end at a root, so comparing whole paths is enough; {a, b}
        // ends one level below and does not match {a}.
        const InstancePath own{first.persistentId.value_or(std::string())};
        const auto names = [&](const std::vector<InstancePath>& paths) {
            // A root without a persistent id matches no path, not even one holding an empty
            // string.
            return first.persistentId && std::find(paths.begin(), paths.end(), own) != paths.end();
        };
        first.hidden = first.hidden || names(configuration->hides);
        first.suppressed = first.suppressed || names(configuration->suppresses);
    }
    return leftOut(first, settings);
}

}  // namespace ostrel::quarn::detail
