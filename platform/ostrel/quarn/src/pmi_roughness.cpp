/*
 * Reads a surface roughness annotation from the model: two enum values and a list of text fields
 * fetched by index. Callers take the field count first and then ask for indexes from 0 to count -
 * 1; an empty handle raises in whichever getter is called.
 */
#include "ostrel/quarn/pmi_roughness.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

#include <string>

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMIRoughness, ostrel::model::PmiRoughness>;

QOBOstPMIRoughness::QOBOstPMIRoughness(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                       const ostrel::model::PmiRoughness& roughness)
    : QOBOstPMIAnnotation(std::move(source), roughness), m_roughness(&roughness) {}

// The stored value is cast as it is, so the model has to number its values like the public enum.
QOBOstPMIRoughnessObtentionType QOBOstPMIRoughness::GetRoughnessObtention() const {
    return static_cast<QOBOstPMIRoughnessObtentionType>(
        elementOf(m_roughness, "QOBOstPMIRoughness::GetRoughnessObtention").obtention);
}

QOBOstPMIRoughnessApplicabilityType QOBOstPMIRoughness::GetRoughnessApplicability() const {
    return static_cast<QOBOstPMIRoughnessApplicabilityType>(
        elementOf(m_roughness, "QOBOstPMIRoughness::GetRoughnessApplicability").applicability);
}

std::int32_t QOBOstPMIRoughness::GetRoughnessFieldCount() const {
    return static_cast<std::int32_t>(
        elementOf(m_roughness, "QOBOstPMIRoughness::GetRoughnessFieldCount").fields.size());
}

QOBOstWString QOBOstPMIRoughness::GetRoughnessFieldAt(std::int32_t index) const {
    const auto& fields = elementOf(m_roughness, "QOBOstPMIRoughness::GetRoughnessFieldAt").fields;
    // The sign is tested first, so the cast to size_t sees values from 0 up. With three fields,
    // index 2 passes and index 3 raises with the detail "field 3 of 3".
    if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) {
        ostrel::quarn::detail::raiseInvalid("QOBOstPMIRoughness::GetRoughnessFieldAt",
                                            "field " + std::to_string(index) + " of " + std::to_string(fields.size()));
    }
    return ostrel::quarn::utf8ToWide(fields[static_cast<std::size_t>(index)]);
}
