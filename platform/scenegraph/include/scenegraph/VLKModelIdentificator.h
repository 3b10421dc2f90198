#pragma once
// Identifies the model object behind a scene-graph input.
#include "kx0group/VLKBaseUnknown_var.h"

class VLKModelIdentificator {
public:
    explicit VLKModelIdentificator(VLKBaseUnknown* identified = nullptr) : identified_(identified) {}
    // The identified object, borrowed; null when it identifies nothing.
    VLKBaseUnknown* GetId() const { return identified_.Get(); }

private:
    VLKBaseUnknown_var identified_;
};
