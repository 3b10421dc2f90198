/*
 * Implements moving of representation paths and a light-visualization manager whose answers are
 * preset. Each of its queries logs its own name in calls, then copies the preset path or name to
 * the caller, so the order of queries can be checked afterwards.
 */
#include "scenegraph/IPLMHelper.h"
#include "scenegraph/StandInScenegraph.h"
#include "scenegraph/VLKILightVisuMngt.h"

VLKRepPath::VLKRepPath(VLKRepPath&& other) noexcept : viewpoint_(other.viewpoint_), reps_(std::move(other.reps_)) {
    // A defaulted move would only copy this raw pointer, and the source's IsEmpty() would stay
    // false.
    other.viewpoint_ = nullptr;
    other.reps_.clear();
}

VLKRepPath& VLKRepPath::operator=(VLKRepPath&& other) noexcept {
    viewpoint_ = other.viewpoint_;
    reps_ = std::move(other.reps_);
    other.viewpoint_ = nullptr;
    other.reps_.clear();
    return *this;
}

// Needs a body although it does nothing, because derived helpers' destructors call it.
sg::IPLMHelper::~IPLMHelper() = default;

VLK_DEFINE_INTERFACE(VLKILightVisuMngt, VLKBaseUnknown, "VLKPLMOccModelVisu",
                     {0x2F6B13C8, 0x9D40, 0x47A5, {0xB3, 0x2E, 0x6A, 0x0C, 0x51, 0x8F, 0x7D, 0x14}})

namespace scenegraph_standin {

VLKResult LightVisuManager::GetFallbackRepPath(VLKRepPath& path) {
    calls.push_back("GetFallbackRepPath");
    // Copied, not moved, so repeated queries give the same path.
    path = fallbackPath;
    return 0;
}

VLKResult LightVisuManager::GetRepPath(VLKRepPath& path) {
    calls.push_back("GetRepPath");
    path = primaryPath;
    return 0;
}

VLKResult LightVisuManager::GetName(VLKUnicodeString& name) {
    calls.push_back("GetName");
    name = VLKUnicodeString(primaryName.name);
    return primaryName.result;
}

VLKResult LightVisuManager::GetFallbackName(VLKUnicodeString& name) {
    calls.push_back("GetFallbackName");
    name = VLKUnicodeString(fallbackName.name);
    return fallbackName.result;
}

}  // namespace scenegraph_standin
