/*
 * Reads the properties of one reference, a part or an assembly, in a product structure. The handle
 * holds the shared structure data and a position in it, and checked turns that position into the
 * reference each time a getter runs. GetInstance goes one level down to a placed child, whose own
 * GetReference leads back to a reference, so callers can walk the whole tree.
 */
#include "ostrel/quarn/input_ps_reference.h"

#include "ostrel/model/model.h"
#include "ostrel/quarn/input_ps_instance.h"
#include "script_state.h"
#include "structure_data.h"
#include "wide_text.h"

using ostrel::quarn::detail::Call;
using ostrel::quarn::detail::StructureData;

namespace {

// Passes the getter's checkpoint with the reference's id; raises for a handle without a
// structure.
const ostrel::model::Reference& checked(const std::shared_ptr<const StructureData>& data, std::size_t index,
                                        Call& call) {
    if (!data) ostrel::quarn::detail::raiseInvalid(call.name, "the reference belongs to no structure");
    // The lookup comes before the checkpoint because the checkpoint needs the reference's id, and
    // the handle stores just its position.
    const ostrel::model::Reference& reference = data->reference(index);
    data->check(call, reference.id);
    return reference;
}

}  // namespace

QOBOstInputPSReference::QOBOstInputPSReference(std::shared_ptr<const ostrel::quarn::detail::StructureData> data,
                                               std::size_t index)
    : m_data(std::move(data)), m_index(index) {}

std::uint32_t QOBOstInputPSReference::GetUniqueID() const {
    static Call call("QOBOstInputPSReference::GetUniqueID");
    return checked(m_data, m_index, call).id;
}

bool QOBOstInputPSReference::IsPart() const {
    static Call call("QOBOstInputPSReference::IsPart");
    return checked(m_data, m_index, call).part;
}

QOBOstWString QOBOstInputPSReference::GetReferenceName() const {
    static Call call("QOBOstInputPSReference::GetReferenceName");
    return ostrel::quarn::utf8ToWide(checked(m_data, m_index, call).name);
}

QOBOstWString QOBOstInputPSReference::GetStorageName() const {
    static Call call("QOBOstInputPSReference::GetStorageName");
    return ostrel::quarn::utf8ToWide(checked(m_data, m_index, call).storageName);
}

bool QOBOstInputPSReference::GetWorldOrientation(std::int32_t& worldOrientation) const {
    static Call call("QOBOstInputPSReference::GetWorldOrientation");
    const ostrel::model::Reference& reference = checked(m_data, m_index, call);
    // An absent orientation leaves the caller's variable unchanged, so the return value must be
    // read first.
    if (!reference.worldOrientation) return false;
    worldOrientation = *reference.worldOrientation;
    return true;
}

std::size_t QOBOstInputPSReference::GetInstancesCount() const {
    static Call call("QOBOstInputPSReference::GetInstancesCount");
    return checked(m_data, m_index, call).instances.size();
}

QOBOstInputPSInstance QOBOstInputPSReference::GetInstance(std::size_t index) const {
    static Call call("QOBOstInputPSReference::GetInstance");
    const ostrel::model::Reference& reference = checked(m_data, m_index, call);
    // The index counts within this reference's own instances, not across the structure. With 2
    // instances, 0 and 1 are valid and 2 raises; with none, even 0 raises.
    if (index >= reference.instances.size()) {
        ostrel::quarn::detail::raiseInvalid(call.name, "reference " + std::to_string(reference.id) +
                                                           " has no instance " + std::to_string(index));
    }
    return StructureData::instanceOf(m_data, reference.instances[index]);
}

const QOBOstDocument& QOBOstInputPSReference::GetDocument() const {
    static Call call("QOBOstInputPSReference::GetDocument");
    // Called for its effects, with the result dropped: it raises for a handle without a structure,
    // which protects the dereference below, and it passes the checkpoint with this reference's id.
    checked(m_data, m_index, call);
    return m_data->documentOf(m_index);
}
