#pragma once
// For tests of the code that reads entity references: references as the read-outs of a part
// result or of a product structure would hand them out, made from any description.
#include "ostrel/model/model.h"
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

// A product file for entity tests: the root instance "outer" places an assembly (id 1), whose
// instance "inner" places the assembly 2, whose instance "leaf" places the part 3. The part
// has two bodies of one box each, the first placed by a transform, the second not. Building
// it saves kernel data, so the calling thread needs the modeller.
model::Model entityTestModel();

}  // namespace ostrel::testing
