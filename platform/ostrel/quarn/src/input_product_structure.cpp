/*
 * Answers questions about a product structure that has been read, or about an empty one. Each
 * getter first goes through checked, which runs the checkpoint and yields the data or null. Plain
 * values then fall back to a default, while requests for an instance or reference raise an error.
 * Handles that are given out receive the shared data pointer along with their position or
 * instance.
 */
#include "ostrel/quarn/input_product_structure.h"

#include "ostrel/model/model.h"
#include "script_state.h"
#include "structure_data.h"
#include "wide_text.h"

using ostrel::quarn::detail::Call;
using ostrel::quarn::detail::StructureData;

namespace {

// Passes the getter's checkpoint; answers the read structure, or null for an empty one.
const StructureData* checked(const std::shared_ptr<const StructureData>& data, Call& call) {
    if (data) {
        data->check(call, std::nullopt);
    } else {
        // An empty structure still passes a checkpoint, with null in place of its data, so a
        // getter's call is not skipped just because nothing was read.
        ostrel::quarn::detail::checkGetter(call, nullptr, std::nullopt);
    }
    return data.get();
}

}  // namespace

QOBOstWString QOBOstInputProductStructure::GetProductName() const {
    static Call call("QOBOstInputProductStructure::GetProductName");
    const StructureData* data = checked(m_data, call);
    return data ? ostrel::quarn::utf8ToWide(data->model->structure.productName) : QOBOstWString();
}

QOBOstWString QOBOstInputProductStructure::GetProductConfigurationName() const {
    static Call call("QOBOstInputProductStructure::GetProductConfigurationName");
    const StructureData* data = checked(m_data, call);
    return data ? ostrel::quarn::utf8ToWide(data->model->structure.productConfigurationName) : QOBOstWString();
}

QOBOstLengthUnitType QOBOstInputProductStructure::GetUnits() const {
    static Call call("QOBOstInputProductStructure::GetUnits");
    const StructureData* data = checked(m_data, call);
    // The cast carries the number over unchanged, so the model's unit values must match those of
    // QOBOstLengthUnitType. An empty structure answers millimetres.
    return data ? static_cast<QOBOstLengthUnitType>(data->model->units) : QOBOstLengthUnitType::Millimetre;
}

bool QOBOstInputProductStructure::GetWorldOrientation(std::int32_t& worldOrientation) const {
    static Call call("QOBOstInputProductStructure::GetWorldOrientation");
    const StructureData* data = checked(m_data, call);
    // Returns before the output is touched, so on false the caller's variable keeps its old value.
    // False covers both an empty structure and one that records no orientation.
    if (!data || !data->model->structure.worldOrientation) return false;
    worldOrientation = *data->model->structure.worldOrientation;
    return true;
}

std::size_t QOBOstInputProductStructure::GetRootInstancesCount() const {
    static Call call("QOBOstInputProductStructure::GetRootInstancesCount");
    const StructureData* data = checked(m_data, call);
    return data ? data->structure().roots.size() : 0;
}

QOBOstInputPSInstance QOBOstInputProductStructure::GetRootInstance(std::size_t index) const {
    static Call call("QOBOstInputProductStructure::GetRootInstance");
    const StructureData* data = checked(m_data, call);
    // Null is tested first, so the size is not read from an empty structure. With 3 roots, index 2
    // is the last accepted and 3 raises. The return below relies on raiseInvalid not coming back.
    if (!data || index >= data->structure().roots.size()) {
        ostrel::quarn::detail::raiseInvalid(call.name, "no root instance " + std::to_string(index));
    }
    return StructureData::instanceOf(m_data, data->structure().roots[index]);
}

std::size_t QOBOstInputProductStructure::GetUniqueReferencesCount() const {
    static Call call("QOBOstInputProductStructure::GetUniqueReferencesCount");
    const StructureData* data = checked(m_data, call);
    return data ? data->uniqueOrder.size() : 0;
}

QOBOstInputPSReference QOBOstInputProductStructure::GetUniqueReference(std::size_t index) const {
    static Call call("QOBOstInputProductStructure::GetUniqueReference");
    const StructureData* data = checked(m_data, call);
    if (!data || index >= data->uniqueOrder.size()) {
        ostrel::quarn::detail::raiseInvalid(call.name, "no unique reference " + std::to_string(index));
    }
    // Two positions are involved: index counts within uniqueOrder, and the entry found there is
    // the position of the reference in the structure's data. Passing index straight on would pick
    // the wrong reference wherever the two orders differ.
    return StructureData::referenceAt(m_data, data->uniqueOrder[index]);
}

QOBOstInputPSReference QOBOstInputProductStructure::GetReferenceFromId(std::uint32_t uniqueId) const {
    static Call call("QOBOstInputProductStructure::GetReferenceFromId");
    const StructureData* data = checked(m_data, call);
    // Without data there is no table to look the id up in, so this has to come before indexOfId.
    if (!data) ostrel::quarn::detail::raiseInvalid(call.name, "the structure was not read");
    return StructureData::referenceAt(m_data, data->indexOfId(uniqueId));
}
