/*
 * Follows the links from an input object to its identificator, to the object that identifies, and
 * on to that object's light visualization manager, and answers with the empty path at the first
 * null link. The manager decides the result by name: the primary name and path are asked first,
 * and the fallback pair is asked while the name is still empty. A scoped holder owns the queried
 * manager, so the later returns need no release of their own.
 */
#include "ProductLoaderPLMHelper.h"

#include "kx0group/VLKAssertion.h"
#include "scenegraph/VLKILightVisuMngt.h"

namespace {

VLKRepPath emptyPath() { return VLKRepPath(nullptr); }

// Holds the reference that the interface query gave, and releases it on every way out.
class ManagerReference {
public:
    explicit ManagerReference(VLKILightVisuMngt* manager) : manager_(manager) {}
    ~ManagerReference() {
        if (manager_) manager_->Release();
    }
    ManagerReference(const ManagerReference&) = delete;
    ManagerReference& operator=(const ManagerReference&) = delete;
    // The manager, tested again before each use.
    VLKILightVisuMngt* get() const {
        if (!manager_) VLKOmx::Internals::NullPointerAssertion();
        return manager_;
    }

private:
    VLKILightVisuMngt* manager_;
};

}  // namespace

VLKRepPath ProductLoaderPLMHelper::BuildRepPath(sg::IPLMInput* input) {
    if (!input) return emptyPath();
    VLKModelIdentificator* identificator = input->GetModelIdentificator();
    if (!identificator) return emptyPath();
    VLKBaseUnknown* identified = identificator->GetId();
    if (!identified) return emptyPath();

    void* answer = nullptr;
    // The returned pointer is tested, not the result code, so answer must start as null.
    identified->QueryInterface(VLKILightVisuMngt::ClassId(), &answer);
    if (!answer) return emptyPath();
    ManagerReference manager(static_cast<VLKILightVisuMngt*>(static_cast<VLKBaseUnknown*>(answer)));

    VLKUnicodeString name;
    VLKRepPath path(nullptr);
    VLKILightVisuMngt* m = manager.get();
    if (!m) return emptyPath();
    // The path is read even when the name came back empty. A failing GetName that leaves text in
    // name skips both paths, and the result is the null path made above.
    if (m->GetName(name) >= 0) m->GetRepPath(path);
    if (name.IsEmpty()) {
        if (m->GetFallbackName(name) >= 0) m->GetFallbackRepPath(path);
    }
    if (name.IsEmpty()) return emptyPath();
    return VLKRepPath(std::move(path));
}
