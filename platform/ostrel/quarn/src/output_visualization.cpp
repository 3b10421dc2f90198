// What the output part, reference and structure keep of the visualization they are given.
#include "ostrel/quarn/output_part.h"
#include "ostrel/quarn/output_product_structure.h"
#include "ostrel/quarn/output_ps_reference.h"

#include "output_data.h"
#include "visu_output_tree.h"

using namespace ostrel::quarn::detail;

namespace {

// The scripted part, then what the visualization holds now, taken before the object's lock.
template <class Data>
bool keepVisualization(Call& call, std::optional<std::uint32_t> reference, Data& data,
                       const QOBOstVisuOutputData& visualization) {
    runExportCall(call, reference);
    std::shared_ptr<const ostrel::model::VisuData> kept = snapshotOf(visualization);
    const std::lock_guard guard(data.lock);
    data.visualization = std::move(kept);
    return true;
}

}  // namespace

bool QOBOstOutputPart::SetVisualizationOutputData(const QOBOstVisuOutputData& visualization) {
    static Call call("QOBOstOutputPart::SetVisualizationOutputData");
    return keepVisualization(call, std::nullopt, *m_data, visualization);
}

bool QOBOstOutputPSReference::SetOutputVisualization(const QOBOstVisuOutputData& visualization) {
    static Call call("QOBOstOutputPSReference::SetOutputVisualization");
    return keepVisualization(call, m_data->id, *m_data, visualization);
}

bool QOBOstOutputProductStructure::SetRootOutputVisualization(const QOBOstVisuOutputData& visualization) {
    static Call call("QOBOstOutputProductStructure::SetRootOutputVisualization");
    return keepVisualization(call, std::nullopt, *m_data, visualization);
}
