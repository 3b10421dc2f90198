#pragma once
// The product loader's helper: turns an input object into the representation path of its light
// visualization.
#include "scenegraph/IPLMHelper.h"

class ProductLoaderPLMHelper : public sg::IPLMHelper {
public:
    ~ProductLoaderPLMHelper() override = default;
    // The path named by the manager's primary name and path, else by its fallback name and path;
    // the empty path whenever a link is missing or no name is given.
    VLKRepPath BuildRepPath(sg::IPLMInput* input) override;
};
