#pragma once
// What the elements of the visualization output share: mesh, wire, point set and PMI (the
// leaves), face, edge and points.
#include "ostrel/quarn/visu_output_handle.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::quarn::detail {

// The names and the points of an element. Faces, edges and the leaves count points (three
// floats each); points elements count floats, a whole number of points. SetPoints raises
// QOBOstTeskError (ostrel::kInvalidRequestId) for a negative count, a null array with a
// positive count, a float that is not finite, a points element's float count that is no
// multiple of three, and fewer points than the element's indices already reach. Calls are
// counted under "QOBOstVisuOutputLeaf::<call>" for the four leaves, else under the element's
// class ("QOBOstVisuOutputFace::SetPoints"); ostrel::testing::failCall fails them.
template <class Build>
class VisuOutputElement : public VisuOutputHandle<Build> {
public:
    using VisuOutputHandle<Build>::VisuOutputHandle;

    bool SetMechanicalID(const QOBOstWString& id);
    bool SetID(const QOBOstWString& id);
    bool SetDisplayName(const QOBOstWString& name);
    bool SetPoints(int count, const float* points);
};

}  // namespace ostrel::quarn::detail
