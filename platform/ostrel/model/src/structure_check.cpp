/*
 * Checks a parsed model for faults that show only across objects, and throws ModelError at the
 * first one. The steps of run() lean on each other: the id index comes first, the target check
 * then proves that every instance and root can be looked up in it, the ring walk relies on that
 * and leaves a height for each reference, and the depth check reads those heights. Parts and
 * annotation sets need the index alone.
 */
#include "structure_check.h"

#include <cstdint>
#include <vector>

#include "ostrel/model/model_io.h"

namespace ostrel::model::detail {
namespace {

class StructureChecker {
public:
    StructureChecker(const Model& model, const std::unordered_map<std::string, std::size_t>& offsets)
        : m_structure(model.structure), m_model(model), m_offsets(offsets) {}

    void run() {
        indexReferences();
        checkTargets();
        checkRings();
        checkDepth();
        checkParts();
        checkPmiSets(m_model.rootPmi, "$.rootPmi");
        for (std::size_t p = 0; p < m_model.parts.size(); ++p) {
            checkPmiSets(m_model.parts[p].pmi, "$.parts[" + std::to_string(p) + "].pmi");
        }
    }

private:
    // The offset is looked up by the object's path without the member, so it tells where the
    // object begins; 0 stands for a path that is not in the map.
    [[noreturn]] void fail(const std::string& object, const std::string& member, const std::string& message) const {
        const auto at = m_offsets.find(object);
        throw ModelError(object + member, at == m_offsets.end() ? 0 : at->second, message);
    }
    static std::string referencePath(std::size_t r) { return "$.structure.references[" + std::to_string(r) + "]"; }
    static std::string instancePath(std::size_t r, std::size_t i) {
        return referencePath(r) + ".instances[" + std::to_string(i) + "]";
    }
    static std::string rootPath(std::size_t i) { return "$.structure.roots[" + std::to_string(i) + "]"; }

    void indexReferences() {
        const auto& refs = m_structure.references;
        // Tested before anything is reserved or indexed. The path names the first reference over
        // the limit, whose index equals the limit.
        if (refs.size() > Limits::kReferences) {
            fail(referencePath(Limits::kReferences), "",
                 "more than " + std::to_string(Limits::kReferences) + " references");
        }
        m_index.reserve(refs.size());
        for (std::size_t r = 0; r < refs.size(); ++r) {
            if (!m_index.emplace(refs[r].id, r).second) fail(referencePath(r), ".id", "reference id given twice");
        }
    }

    // A separate pass after indexing, since an instance may point at a reference listed later. It
    // also makes the at() lookups further on certain to succeed.
    void checkTargets() const {
        const auto& refs = m_structure.references;
        for (std::size_t r = 0; r < refs.size(); ++r) {
            for (std::size_t i = 0; i < refs[r].instances.size(); ++i) {
                if (!m_index.count(refs[r].instances[i].target))
                    fail(instancePath(r, i), ".target", "no reference with this id");
            }
        }
        for (std::size_t i = 0; i < m_structure.roots.size(); ++i) {
            if (!m_index.count(m_structure.roots[i].target)) fail(rootPath(i), ".target", "no reference with this id");
        }
    }

    // Depth-first over the references without recursion; a reference met again while it is
    // on the walk's path closes a ring.
    void checkRings() {
        const auto& refs = m_structure.references;
        // Done means the whole subtree is known to hold no ring, so a reference used in many
        // places is expanded only once.
        enum : std::uint8_t { Unseen, OnPath, Done };
        std::vector<std::uint8_t> mark(refs.size(), Unseen);
        // Height counts levels, a reference without instances being 1. When A holds B and B holds
        // C, C gets 1, B 2 and A 3; with several children the tallest decides.
        m_height.assign(refs.size(), 1);
        struct Step {
            std::size_t ref;
            std::size_t next;
        };
        std::vector<Step> walk;
        for (std::size_t start = 0; start < refs.size(); ++start) {
            if (mark[start] != Unseen) continue;
            walk.push_back({start, 0});
            mark[start] = OnPath;
            while (!walk.empty()) {
                Step& step = walk.back();
                const auto& instances = refs[step.ref].instances;
                if (step.next == instances.size()) {
                    mark[step.ref] = Done;
                    // Copied before pop_back(), which destroys the element step refers to.
                    const std::size_t height = m_height[step.ref];
                    walk.pop_back();
                    if (!walk.empty()) m_height[walk.back().ref] = std::max(m_height[walk.back().ref], height + 1);
                    continue;
                }
                const std::size_t child = m_index.at(instances[step.next].target);
                // next moves on before the child is pushed, so the walk resumes at the following
                // instance; through keeps the current one for the message. step must not be used
                // after push_back, which may move the elements.
                const std::size_t through = step.next++;
                // A reference that holds itself directly is caught here too, being OnPath while
                // its own instances are read.
                if (mark[child] == OnPath)
                    fail(instancePath(step.ref, through), ".target", "an assembly that contains itself");
                if (mark[child] == Done) {
                    m_height[step.ref] = std::max(m_height[step.ref], m_height[child] + 1);
                } else {
                    mark[child] = OnPath;
                    walk.push_back({child, 0});
                }
            }
        }
    }

    void checkDepth() const {
        for (std::size_t i = 0; i < m_structure.roots.size(); ++i) {
            // The root's target is level one, so a height equal to kAssemblyDepth still passes.
            if (m_height[m_index.at(m_structure.roots[i].target)] > Limits::kAssemblyDepth) {
                fail(rootPath(i), ".target",
                     "assembly deeper than " + std::to_string(Limits::kAssemblyDepth) + " levels");
            }
        }
    }

    void checkParts() const {
        std::unordered_map<std::uint32_t, std::size_t> seen;
        for (std::size_t p = 0; p < m_model.parts.size(); ++p) {
            const std::string object = "$.parts[" + std::to_string(p) + "]";
            const std::uint32_t id = m_model.parts[p].reference;
            if (!m_index.count(id)) fail(object, ".reference", "no reference with this id");
            // The error names the later of two parts that share a reference.
            if (!seen.emplace(id, p).second) fail(object, ".reference", "part data given twice for one reference");
        }
    }

    // An annotation set names the reference it belongs to.
    void checkPmiSets(const PmiData& pmi, const std::string& at) const {
        for (std::size_t i = 0; i < pmi.sets.size(); ++i) {
            if (!m_index.count(pmi.sets[i].reference)) {
                fail(at + ".sets[" + std::to_string(i) + "]", ".reference", "no reference with this id");
            }
        }
    }

    const Structure& m_structure;
    const Model& m_model;
    const std::unordered_map<std::string, std::size_t>& m_offsets;
    // From a reference's id to its position in references.
    std::unordered_map<std::uint32_t, std::size_t> m_index;
    // By the same position; filled by checkRings().
    std::vector<std::size_t> m_height;
};

}  // namespace

void checkStructure(const Model& model, const std::unordered_map<std::string, std::size_t>& offsets) {
    StructureChecker(model, offsets).run();
}

}  // namespace ostrel::model::detail
