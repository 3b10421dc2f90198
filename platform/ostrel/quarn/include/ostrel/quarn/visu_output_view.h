#pragma once
// A view of the visualization output.
#include "ostrel/quarn/visu_output_handle.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::model {
struct VisuView;
}  // namespace ostrel::model

// Stands in for the engine's output view: annotation ids in the order added and a view axis
// (origin, direction U, direction V: three float triples, replacing an earlier axis; a null
// triple or a float that is not finite raises QOBOstTeskError, ostrel::kInvalidRequestId).
class QOBOstVisuOutputView : public ostrel::quarn::detail::VisuOutputHandle<ostrel::model::VisuView> {
public:
    using VisuOutputHandle::VisuOutputHandle;

    bool AddAnnotationID(const QOBOstWString& id);
    bool SetViewAxis(const float origin[3], const float directionU[3], const float directionV[3]);
};
