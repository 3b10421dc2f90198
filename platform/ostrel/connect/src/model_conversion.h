#pragma once
// One conversion of a model file and the model files its references name: the walk of its
// structure that kernel entities, assembly models and E-BOMs are made from.
#include "conversion.h"
#include "ostrel/model/model.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ENTITY;
class QOBtransf;
class asm_model;

namespace ostrel::connect::detail {

// One model file a conversion reads: the input, or a file a reference names.
struct ModelScope {
    std::shared_ptr<const model::Model> model;
    std::string fileName;
    std::map<std::uint32_t, const model::Reference*> references;
    std::map<std::uint32_t, const model::Part*> parts;

    ModelScope(std::shared_ptr<const model::Model> read, std::string name);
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

class ModelConversion {
public:
    ModelConversion(const SourceFile& source, const ConversionSettings& settings);

    void entities(std::vector<ENTITY*>& out);
    void models(std::vector<asm_model*>& made, std::vector<asm_model*>& roots);

    // The pieces of the walk, for writers of the structure.
    const ModelScope& input() const { return *m_input; }
    bool included(const model::Instance& instance) const;
    static Node target(const ModelScope& scope, const model::Instance& instance) {
        return {&scope, &scope.reference(instance.target)};
    }
    // The instances an assembly places, with the file they are read in: its own, or the
    // root instances of the file it names.
    std::pair<const ModelScope*, const std::vector<model::Instance>*> content(const Node& node);
    NodeKey keyOf(const Node& node);
    // Raises ReadFailure when the node is being expanded: the files name each other.
    void refuseCycle(const Node& node);
    // The part data of a part reference: its file's own, or that of the file it names.
    const model::Part* partOf(const Node& node);
    // Restores the part's bodies (placed, when given) and its materials, appending them.
    void restorePart(const Node& node, std::vector<ENTITY*>& out, const QOBtransf* placement);

    // Marks an assembly as being expanded while it lives; files naming each other would
    // expand for ever.
    class Expansion {
    public:
        Expansion(ModelConversion& conversion, const Node& node);
        ~Expansion() { m_open.erase(m_key); }
        Expansion(const Expansion&) = delete;
        Expansion& operator=(const Expansion&) = delete;

    private:
        std::set<NodeKey>& m_open;
        NodeKey m_key;
    };

private:
    [[noreturn]] static void throwCycle(const Node& node);
    void collectOnce(const ModelScope& scope, const model::Instance& instance, std::vector<ENTITY*>& out);
    void placeCopies(const ModelScope& scope, const model::Instance& instance, const QOBtransf& outer,
                     std::vector<ENTITY*>& out);
    const ModelScope& fileScope(const Node& node);
    const ModelScope& scopeOf(const std::filesystem::path& file, std::shared_ptr<const model::Model> read);
    std::filesystem::path locate(const std::string& name) const;
    static const model::Part* lonePart(const model::Model& other);
    asm_model* modelFor(const Node& node);
    asm_model* partModel(const Node& node);
    asm_model* newModel(const std::string& name, bool assembly);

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

// Hands the entities to the part model.
void fillPartModel(asm_model& model, const std::vector<ENTITY*>& entities);
// Deletes the entities on the calling thread and empties the list.
void deleteAll(std::vector<ENTITY*>& entities);

}  // namespace ostrel::connect::detail
