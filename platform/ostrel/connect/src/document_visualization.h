#pragma once
// What a conversion with the Visualization representation keeps for GetVisualizationData.
#include <memory>

namespace ostrel::model {
struct Model;
struct VisuData;
}  // namespace ostrel::model

namespace ostrel::connect::detail {

struct DocumentVisualization {
    std::shared_ptr<const model::Model> model;       // null: a kernel file, which has none
    const model::VisuData* visualization = nullptr;  // inside `model`; null: an empty read-out
};

// The document's visualization: the saved root-assembly visualization when the file holds
// one, else the part the file stands for (its first root instance's, else its only part).
DocumentVisualization documentVisualization(std::shared_ptr<const model::Model> model);

}  // namespace ostrel::connect::detail
