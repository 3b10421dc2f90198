#pragma once
// Properties and property groups of misc data: user-defined and BIM.
#include "ostrel/enums/misc_enums.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct Property;
struct BimProperty;
struct PropertyGroup;
struct BimPropertyGroup;
}  // namespace ostrel::model

// Stands in for the engine's property: a name, a type number and a text value, as the file
// gives them (escapes left in). Handed out by the iterators of the misc read-out.
class QOBOstMiscProperty {
public:
    QOBOstMiscProperty() = default;
    QOBOstMiscProperty(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::Property& property);

    QOBOstWString GetName() const;
    QOBOstMiscPropertyType GetType() const;
    QOBOstWString GetValue() const;

protected:
    QOBOstMiscProperty(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::BimProperty& property);

    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::Property* m_property = nullptr;
    const ostrel::model::BimProperty* m_bim = nullptr;
};

// Stands in for the engine's BIM property: a property with a unit text and a value type.
class QOBOstMiscBimProperty : public QOBOstMiscProperty {
public:
    QOBOstMiscBimProperty() = default;
    QOBOstMiscBimProperty(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                          const ostrel::model::BimProperty& property);

    QOBOstWString GetUnit() const;
    QOBOstMiscPropertyValueType GetValueType() const;
};

using QOBOstMiscPropertyIterator = QOBOstReadOutIterator<QOBOstMiscProperty, ostrel::model::Property>;
using QOBOstMiscBimPropertyIterator = QOBOstReadOutIterator<QOBOstMiscBimProperty, ostrel::model::BimProperty>;

// These two stand in for the engine's property groups, user-defined and BIM: a name and the
// properties. Like every handle of the misc read-out they record nothing of their own; they
// keep their misc data's read-out alive (ostrel::testing::liveReadOuts).
class QOBOstMiscUserProperties {
public:
    QOBOstMiscUserProperties() = default;
    QOBOstMiscUserProperties(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::PropertyGroup& group);

    QOBOstWString GetName() const;
    QOBOstMiscPropertyIterator GetPropertyIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PropertyGroup* m_group = nullptr;
};

class QOBOstMiscBimProperties {
public:
    QOBOstMiscBimProperties() = default;
    QOBOstMiscBimProperties(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                            const ostrel::model::BimPropertyGroup& group);

    QOBOstWString GetName() const;
    QOBOstMiscBimPropertyIterator GetBimPropertyIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::BimPropertyGroup* m_group = nullptr;
};

using QOBOstMiscUserPropertiesIterator = QOBOstReadOutIterator<QOBOstMiscUserProperties, ostrel::model::PropertyGroup>;

// The BIM groups' iterator gives its element through CurrentBim.
class QOBOstMiscBimPropertiesIterator
    : private QOBOstReadOutIterator<QOBOstMiscBimProperties, ostrel::model::BimPropertyGroup> {
    using Base = QOBOstReadOutIterator<QOBOstMiscBimProperties, ostrel::model::BimPropertyGroup>;

public:
    using Base::Base;
    using Base::Next;
    QOBOstMiscBimProperties CurrentBim() const { return Base::Current(); }
};
