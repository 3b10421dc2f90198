#pragma once
// The transform of a node of the visualization output.
#include "ostrel/quarn/visu_output_handle.h"

namespace ostrel::model {
struct NodeTransform;
}  // namespace ostrel::model

// Stands in for the engine's output transform. SetData takes the 3x3 matrix row by row (nine
// floats) and the translation (three floats), replacing what an earlier call gave; a null
// array leaves that part out of the file (the read-out then answers a null pointer for it).
// A float that is not finite raises QOBOstTeskError (ostrel::kInvalidRequestId).
class QOBOstVisuOutputTransform : public ostrel::quarn::detail::VisuOutputHandle<ostrel::model::NodeTransform> {
public:
    using VisuOutputHandle::VisuOutputHandle;

    bool SetData(const float matrix[9], const float translation[3]);
};
