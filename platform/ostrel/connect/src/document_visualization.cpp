/*
 * Picks the visualization to show for a whole model and returns it with a share in the model that
 * owns it.
 */
#include "document_visualization.h"

#include "ostrel/model/model.h"

namespace ostrel::connect::detail {
namespace {

// Matches the first root only. If its target is no part, a model with exactly one part still gives
// that one, and otherwise the answer is null.
const model::Part* documentPart(const model::Model& model) {
    if (!model.structure.roots.empty()) {
        for (const model::Part& part : model.parts)
            if (part.reference == model.structure.roots.front().target) return &part;
    }
    return model.parts.size() == 1 ? &model.parts.front() : nullptr;
}

}  // namespace

DocumentVisualization documentVisualization(std::shared_ptr<const model::Model> model) {
    DocumentVisualization out;
    if (!model) return out;
    if (model->rootVisualization) {
        out.visualization = &*model->rootVisualization;
    } else if (const model::Part* part = documentPart(*model)) {
        out.visualization = &part->visualization;
    }
    out.model = std::move(model);
    return out;
}

}  // namespace ostrel::connect::detail
