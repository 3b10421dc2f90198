#pragma once
// How the older engine's documents hand out the same visualization read-out as the newer
// API's results.
#include "ostrel/quarn/visu_data.h"

#include <memory>

namespace ostrel::model {
struct Model;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// A read-out of `visualization`, which lives in `model`; the read-out keeps the model alive.
// Its entity references walk the model's own structure; kernel references resolve to none.
QOBOstVisuData visuDataOfModel(std::shared_ptr<const model::Model> model, const model::VisuData& visualization);

}  // namespace ostrel::quarn::detail
