#pragma once
// Property groups of the misc data handed to the engine's writers: user-defined and BIM.
#include "ostrel/enums/misc_enums.h"
#include "ostrel/quarn/output_slot.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::model {
struct PropertyGroup;
struct BimPropertyGroup;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// What a user and a BIM property share: a name, a type number and a text value in its group.
template <class Group>
class MiscOutputProperty {
public:
    MiscOutputProperty() = default;
    MiscOutputProperty(OutputSlot<Group> group, std::size_t property)
        : m_group(std::move(group)), m_property(property) {}

    bool SetName(const QOBOstWString& name);
    bool SetType(QOBOstMiscPropertyType type);
    bool SetValue(const QOBOstWString& value);

private:
    OutputSlot<Group> m_group;
    std::size_t m_property = 0;
};

// What a user and a BIM property group share: a name and properties added at the end.
template <class Group, class Property>
class MiscOutputGroup {
public:
    MiscOutputGroup() = default;
    explicit MiscOutputGroup(OutputSlot<Group> group) : m_group(std::move(group)) {}

    bool SetName(const QOBOstWString& name);

protected:
    Property addProperty();

private:
    OutputSlot<Group> m_group;
};

}  // namespace ostrel::quarn::detail

// These four stand in for the engine's output properties and property groups. Each is a
// light handle into the misc data that made it (QOBOstMiscOutputAsmData,
// QOBOstMiscOutputPartData): copies write the same element, and what is written shows in
// that misc data at once. Setters keep any value (a type number outside the engine's enum
// too), answer true, and raise QOBOstTeskError for a default-constructed handle. One misc
// data and its handles serve one thread at a time.
class QOBOstMiscOutputUserProperty : public ostrel::quarn::detail::MiscOutputProperty<ostrel::model::PropertyGroup> {
public:
    using MiscOutputProperty::MiscOutputProperty;
};

class QOBOstMiscOutputUserProperties
    : public ostrel::quarn::detail::MiscOutputGroup<ostrel::model::PropertyGroup, QOBOstMiscOutputUserProperty> {
public:
    using MiscOutputGroup::MiscOutputGroup;
    QOBOstMiscOutputUserProperty AddUserProperty() { return addProperty(); }
};

class QOBOstMiscOutputBimProperty : public ostrel::quarn::detail::MiscOutputProperty<ostrel::model::BimPropertyGroup> {
public:
    using MiscOutputProperty::MiscOutputProperty;
};

class QOBOstMiscOutputBimProperties
    : public ostrel::quarn::detail::MiscOutputGroup<ostrel::model::BimPropertyGroup, QOBOstMiscOutputBimProperty> {
public:
    using MiscOutputGroup::MiscOutputGroup;
    QOBOstMiscOutputBimProperty AddBimProperty() { return addProperty(); }
};
