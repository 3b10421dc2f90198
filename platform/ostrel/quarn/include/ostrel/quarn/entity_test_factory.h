#pragma once
// For tests of the code that reads entity references: references as the read-outs of a part
// result or of a product structure would hand them out, made from any description.
#include "ostrel/model/model_entity.h"
#include "ostrel/quarn/entity.h"

class QOBOstPartImportResult;
class QOBOstInputProductStructure;

namespace ostrel::testing {

// Kernel targets resolve to the result's live entities; instance paths walk the structure of
// the file the result read.
QOBOstEntity entityOf(const QOBOstPartImportResult& part, model::EntityRef ref);
// Instance paths walk the structure; kernel targets resolve to nothing.
QOBOstEntity entityOf(const QOBOstInputProductStructure& structure, model::EntityRef ref);

}  // namespace ostrel::testing
