#pragma once
// The product loader's helper interface: it turns an input object into a representation path.
#include "scenegraph/VLKModelIdentificator.h"
#include "scenegraph/VLKRepPath.h"

namespace sg {

// What the product loader hands to its helper.
class IPLMInput {
public:
    virtual ~IPLMInput() = default;
    // The input's model identificator, borrowed; null when it has none.
    virtual VLKModelIdentificator* GetModelIdentificator() = 0;
};

class IPLMHelper {
public:
    virtual ~IPLMHelper();
    virtual VLKRepPath BuildRepPath(IPLMInput* input) = 0;
};

}  // namespace sg
