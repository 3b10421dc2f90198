/*
 * Reads what manufacturing objects have in common, their ID and their linked entities. It keeps a
 * pointer to the model object and the shared source, which derived classes such as
 * QOBOstMfgFeature use for the read-outs they hand out.
 */
#include "ostrel/quarn/mfg_object.h"

#include "ostrel/model/model.h"
#include "read_out_source.h"
#include "read_out_values.h"

using ostrel::quarn::detail::answer;
using ostrel::quarn::detail::elementOf;

QOBOstMfgObject::QOBOstMfgObject(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                 const ostrel::model::MfgObject& object)
    : m_source(std::move(source)), m_object(&object) {}

bool QOBOstMfgObject::GetID(QOBOstWString& id) const {
    return answer(elementOf(m_object, "QOBOstMfgObject::GetID").id, id);
}

// Iterates the model's own list by address, with the source passed along.
QOBOstMfgEntityIterator QOBOstMfgObject::GetLinkedElementIterator() const {
    return {m_source, &elementOf(m_object, "QOBOstMfgObject::GetLinkedElementIterator").linkedElements};
}
