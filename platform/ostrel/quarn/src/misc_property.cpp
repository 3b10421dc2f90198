/*
 * Reads user and BIM property groups and the properties inside them. A group object gives its name
 * and an iterator over its properties, and a property gives name, type and value as text or enum.
 * QOBOstMiscProperty serves both kinds by holding one pointer for each, of which its constructors
 * set the matching one. QOBOstMiscBimProperty derives from it and adds the unit and value type
 * that only BIM properties have.
 */
#include "ostrel/quarn/misc_property.h"

#include "ostrel/model/model_misc.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

using ostrel::quarn::utf8ToWide;
using ostrel::quarn::detail::elementOf;
using ostrel::quarn::detail::ReadOutSource;

// Explicit instantiation emits the iterator members in this translation unit, for users that do
// not see the template bodies. A new element type needs its own line.
template class QOBOstReadOutIterator<QOBOstMiscProperty, ostrel::model::Property>;
template class QOBOstReadOutIterator<QOBOstMiscBimProperty, ostrel::model::BimProperty>;
template class QOBOstReadOutIterator<QOBOstMiscUserProperties, ostrel::model::PropertyGroup>;
template class QOBOstReadOutIterator<QOBOstMiscBimProperties, ostrel::model::BimPropertyGroup>;

// Sets m_property alone; the overload below sets m_bim alone. Which one is set decides where the
// getters read.
QOBOstMiscProperty::QOBOstMiscProperty(std::shared_ptr<const ReadOutSource> source,
                                       const ostrel::model::Property& property)
    : m_source(std::move(source)), m_property(&property) {}

QOBOstMiscProperty::QOBOstMiscProperty(std::shared_ptr<const ReadOutSource> source,
                                       const ostrel::model::BimProperty& property)
    : m_source(std::move(source)), m_bim(&property) {}

// m_bim is tested first, and otherwise the access goes through elementOf, so an object with
// neither pointer set is also handled there, under this method's name. GetType and GetValue choose
// in the same way.
QOBOstWString QOBOstMiscProperty::GetName() const {
    if (m_bim) return utf8ToWide(m_bim->name);
    return utf8ToWide(elementOf(m_property, "QOBOstMiscProperty::GetName").name);
}

QOBOstMiscPropertyType QOBOstMiscProperty::GetType() const {
    if (m_bim) return static_cast<QOBOstMiscPropertyType>(m_bim->type);
    return static_cast<QOBOstMiscPropertyType>(elementOf(m_property, "QOBOstMiscProperty::GetType").type);
}

QOBOstWString QOBOstMiscProperty::GetValue() const {
    if (m_bim) return utf8ToWide(m_bim->value);
    return utf8ToWide(elementOf(m_property, "QOBOstMiscProperty::GetValue").value);
}

// Passing a BimProperty selects the base constructor that sets m_bim, so the inherited getters
// work unchanged on BIM properties.
QOBOstMiscBimProperty::QOBOstMiscBimProperty(std::shared_ptr<const ReadOutSource> source,
                                             const ostrel::model::BimProperty& property)
    : QOBOstMiscProperty(std::move(source), property) {}

// Reads m_bim directly with no fallback to m_property, since a plain property has no unit to
// offer.
QOBOstWString QOBOstMiscBimProperty::GetUnit() const {
    return utf8ToWide(elementOf(m_bim, "QOBOstMiscBimProperty::GetUnit").unit);
}

QOBOstMiscPropertyValueType QOBOstMiscBimProperty::GetValueType() const {
    return static_cast<QOBOstMiscPropertyValueType>(elementOf(m_bim, "QOBOstMiscBimProperty::GetValueType").valueType);
}

QOBOstMiscUserProperties::QOBOstMiscUserProperties(std::shared_ptr<const ReadOutSource> source,
                                                   const ostrel::model::PropertyGroup& group)
    : m_source(std::move(source)), m_group(&group) {}

QOBOstWString QOBOstMiscUserProperties::GetName() const {
    return utf8ToWide(elementOf(m_group, "QOBOstMiscUserProperties::GetName").name);
}

// The iterator refers to the list inside the model and holds its own share of the source, so the
// group object may be dropped while iterating.
QOBOstMiscPropertyIterator QOBOstMiscUserProperties::GetPropertyIterator() const {
    return {m_source, &elementOf(m_group, "QOBOstMiscUserProperties::GetPropertyIterator").properties};
}

QOBOstMiscBimProperties::QOBOstMiscBimProperties(std::shared_ptr<const ReadOutSource> source,
                                                 const ostrel::model::BimPropertyGroup& group)
    : m_source(std::move(source)), m_group(&group) {}

QOBOstWString QOBOstMiscBimProperties::GetName() const {
    return utf8ToWide(elementOf(m_group, "QOBOstMiscBimProperties::GetName").name);
}

// Yields QOBOstMiscBimProperty objects, which keep the unit and value type within reach; the user
// property iterator yields the plain base class.
QOBOstMiscBimPropertyIterator QOBOstMiscBimProperties::GetBimPropertyIterator() const {
    return {m_source, &elementOf(m_group, "QOBOstMiscBimProperties::GetBimPropertyIterator").properties};
}
