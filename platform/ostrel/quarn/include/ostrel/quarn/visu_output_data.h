#pragma once
// The visualization handed to the engine's writers (QOBOstOutputPart::
// SetVisualizationOutputData, QOBOstOutputPSReference::SetOutputVisualization,
// QOBOstOutputProductStructure::SetRootOutputVisualization); includes every class it hands out.
#include "ostrel/enums/unit_enums.h"
#include "ostrel/quarn/visu_output_node.h"
#include "ostrel/quarn/visu_output_view.h"

#include <memory>

namespace ostrel::quarn::detail {
struct VisuOutputTree;
struct VisuOutputAccess;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's visualization output data: the length unit (any number; 4,
// millimetres, until set), the scene roots and the views in the order added. A handle:
// copies share one data, and every handle it hands out keeps it alive. The object it is set
// on keeps what it holds then: later changes do not reach that object. A data and its handles
// take the data's lock for each call, so calls from two threads never corrupt it; which of
// two such calls comes first is the callers' to order. Records for tests: every call is
// counted under its class and name ("QOBOstVisuOutputFace::SetPoints", the leaves' shared
// calls as "QOBOstVisuOutputLeaf::SetID") and ostrel::testing::failCall makes it raise
// QOBOstTeskError 2004; AddSceneRoot and AddView, like the node's AddChild and leaf calls, also
// fail or wait as the writers' script says.
class QOBOstVisuOutputData {
public:
    QOBOstVisuOutputData();

    bool SetUnits(QOBOstLengthUnitType units);
    QOBOstVisuOutputNode AddSceneRoot();
    QOBOstVisuOutputView AddView();

private:
    friend struct ostrel::quarn::detail::VisuOutputAccess;
    std::shared_ptr<ostrel::quarn::detail::VisuOutputTree> m_tree;
};
