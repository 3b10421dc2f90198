#pragma once
// Light visualization of a model object: its representation paths and names, primary and fallback.
#include "kx0group/VLKInterface.h"
#include "kx0group/VLKUnicodeString.h"
#include "scenegraph/VLKRepPath.h"

class VLKILightVisuMngt : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKILightVisuMngt)
public:
    virtual VLKResult GetFallbackRepPath(VLKRepPath& path) = 0;
    virtual VLKResult GetRepPath(VLKRepPath& path) = 0;
    // Negative when no name can be given.
    virtual VLKResult GetName(VLKUnicodeString& name) = 0;
    virtual VLKResult GetFallbackName(VLKUnicodeString& name) = 0;
};
