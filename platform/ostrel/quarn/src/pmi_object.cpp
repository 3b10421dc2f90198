/*
 * Answers a PMI object's name, id and hidden flag from a pointer into the model, which m_source
 * keeps alive. Names and ids are converted from UTF-8 into new wide strings, so they outlive the
 * handle; an empty handle raises.
 */
#include "ostrel/quarn/pmi_object.h"

#include "ostrel/model/model.h"
#include "read_out_source.h"
#include "wide_text.h"

using ostrel::quarn::detail::elementOf;

QOBOstPMIObject::QOBOstPMIObject(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                 const ostrel::model::PmiObject& object)
    : m_source(std::move(source)), m_object(&object) {}

QOBOstWString QOBOstPMIObject::GetName() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_object, "QOBOstPMIObject::GetName").name);
}

QOBOstWString QOBOstPMIObject::GetID() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_object, "QOBOstPMIObject::GetID").id);
}

bool QOBOstPMIObject::IsHidden() const { return elementOf(m_object, "QOBOstPMIObject::IsHidden").hidden; }
