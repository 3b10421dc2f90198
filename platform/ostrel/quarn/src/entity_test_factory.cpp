#include "ostrel/quarn/entity_test_factory.h"

#include "entity_scope.h"
#include "ostrel/quarn/part_import_result.h"
#include "result_data.h"
#include "structure_data.h"

namespace ostrel::testing {

using quarn::detail::EntityScope;

QOBOstEntity entityOf(const QOBOstPartImportResult& part, model::EntityRef ref) {
    const quarn::detail::ResultData* data = quarn::detail::ResultData::of(part);
    if (data == nullptr) return EntityScope::ofStructure(nullptr).ownEntity(std::move(ref));
    return EntityScope::ofPart(*data).ownEntity(std::move(ref));
}

QOBOstEntity entityOf(const QOBOstInputProductStructure& structure, model::EntityRef ref) {
    return EntityScope::ofStructure(quarn::detail::StructureData::of(structure)).ownEntity(std::move(ref));
}

}  // namespace ostrel::testing
