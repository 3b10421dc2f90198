#pragma once
// Property groups of the misc data handed to the engine's writers: user-defined and BIM.
#include "ostrel/enums/misc_enums.h"
#include "ostrel/quarn/output_slot.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::model {
struct PropertyGroup;
struct BimPropertyGroup;
}  // namespace ostrel::model

// These four stand in for the engine's output properties and property groups. Each is a
// light handle into the misc data that made it (QOBOstMiscOutputAsmData,
// QOBOstMiscOutputPartData): copies write the same element, and what is written shows in
// that misc data at once. Setters keep any value (a type number outside the engine's enum
// too), answer true, and raise QOBOstTeskError for a default-constructed handle. One misc
// data and its handles serve one thread at a time.
class QOBOstMiscOutputUserProperty {
public:
    QOBOstMiscOutputUserProperty() = default;

    bool SetName(const QOBOstWString& name);
    bool SetType(QOBOstMiscPropertyType type);
    bool SetValue(const QOBOstWString& value);

private:
    friend class QOBOstMiscOutputUserProperties;
    ostrel::quarn::detail::OutputSlot<ostrel::model::PropertyGroup> m_group;
    std::size_t m_property = 0;
};

class QOBOstMiscOutputUserProperties {
public:
    QOBOstMiscOutputUserProperties() = default;
    explicit QOBOstMiscOutputUserProperties(ostrel::quarn::detail::OutputSlot<ostrel::model::PropertyGroup> group)
        : m_group(std::move(group)) {}

    bool SetName(const QOBOstWString& name);
    // A new property at the end of the group.
    QOBOstMiscOutputUserProperty AddUserProperty();

private:
    ostrel::quarn::detail::OutputSlot<ostrel::model::PropertyGroup> m_group;
};

class QOBOstMiscOutputBimProperty {
public:
    QOBOstMiscOutputBimProperty() = default;

    bool SetName(const QOBOstWString& name);
    bool SetType(QOBOstMiscPropertyType type);
    bool SetValue(const QOBOstWString& value);

private:
    friend class QOBOstMiscOutputBimProperties;
    ostrel::quarn::detail::OutputSlot<ostrel::model::BimPropertyGroup> m_group;
    std::size_t m_property = 0;
};

class QOBOstMiscOutputBimProperties {
public:
    QOBOstMiscOutputBimProperties() = default;
    explicit QOBOstMiscOutputBimProperties(ostrel::quarn::detail::OutputSlot<ostrel::model::BimPropertyGroup> group)
        : m_group(std::move(group)) {}

    bool SetName(const QOBOstWString& name);
    // A new property at the end of the group.
    QOBOstMiscOutputBimProperty AddBimProperty();

private:
    ostrel::quarn::detail::OutputSlot<ostrel::model::BimPropertyGroup> m_group;
};
