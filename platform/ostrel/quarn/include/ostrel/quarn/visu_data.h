#pragma once
// The visualization read-out: what the visualization importers' results and the older
// engine's documents hand out (GetVisualizationData).
#include "ostrel/enums/unit_enums.h"
#include "ostrel/quarn/visu_capture.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/visu_node.h"
#include "ostrel/quarn/visu_view.h"

namespace ostrel::model {
struct VisuData;
}  // namespace ostrel::model

// Stands in for the engine's visualization data: the length unit (the file's number), the
// scene roots, the views and the captures of one visualization section of the model file.
// An empty one (default-constructed, or a part without visualization) answers millimetres
// and empty iterators. Records for tests: each data handed out counts as one read-out
// (ostrel::testing::liveReadOuts) while it or anything it handed out lives; every getter of
// the read-out is counted and can be failed by ostrel::testing::failCall under its name
// ("QOBOstVisuNode::GetTransform", ...), raising QOBOstTeskError 2004.
class QOBOstVisuData : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuData> {
public:
    using VisuHandle::VisuHandle;

    QOBOstLengthUnitType GetLengthUnit() const;
    QOBOstVisuChildIter GetSceneRootIterator() const;
    QOBOstVisuViewIter GetViewIterator() const;
    QOBOstVisuCaptureIter GetCaptureIterator() const;
};
