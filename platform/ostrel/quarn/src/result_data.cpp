/*
 * Forgets the entities kept under a result's key when its data is destroyed; key 0 means none.
 */
#include "result_data.h"

#include "part_entities.h"

namespace ostrel::quarn::detail {

ResultData::~ResultData() {
    if (entityKey != 0) part_entities::forgetResult(entityKey);
}

}  // namespace ostrel::quarn::detail
