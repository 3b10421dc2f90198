/*
 * Builds misc data for output through small handles. The assembly and part classes own the data in
 * a shared pointer; their Add methods append an element and return a handle holding an OutputSlot,
 * which is the owner, the list and an index. Each setter goes through the slot to reach its
 * element and writes there at once, so no final commit is needed. Setters return true, and a
 * handle that was not handed out by a misc data makes get() throw.
 */
#include "ostrel/quarn/misc_output_asm_data.h"
#include "ostrel/quarn/misc_output_part_data.h"
#include "ostrel/quarn/misc_output_properties.h"
#include "ostrel/quarn/misc_output_wcs.h"

#include "ostrel/model/model.h"
#include "ostrel/quarn/tesk_error.h"
#include "wide_text.h"

#include <algorithm>

namespace ostrel::quarn::detail {

// Looks the element up by index on every call, as a stored pointer would dangle once the vector
// grows. After adding two groups the slots hold indexes 0 and 1, and the first stays usable even
// if the second append moved the elements.
template <class Element>
Element& OutputSlot<Element>::get() const {
    if (list == nullptr || index >= list->size()) {
        throw QOBOstTeskError(ostrel::kInvalidRequestId, L"misc output data", L"",
                              L"the handle was not handed out by a misc data");
    }
    return (*list)[index];
}

template struct OutputSlot<model::PropertyGroup>;
template struct OutputSlot<model::BimPropertyGroup>;
template struct OutputSlot<model::Wcs>;

// A property is addressed in two steps, the group by its slot and then the property by its
// position, so it survives growth of either list. An unknown position makes at() throw
// std::out_of_range.
template <class Group>
bool MiscOutputProperty<Group>::SetName(const QOBOstWString& name) {
    m_group.get().properties.at(m_property).name = wideToUtf8(name.ToWChar());
    return true;
}

template <class Group>
bool MiscOutputProperty<Group>::SetType(QOBOstMiscPropertyType type) {
    m_group.get().properties.at(m_property).type = static_cast<std::int32_t>(type);
    return true;
}

template <class Group>
bool MiscOutputProperty<Group>::SetValue(const QOBOstWString& value) {
    m_group.get().properties.at(m_property).value = wideToUtf8(value.ToWChar());
    return true;
}

template <class Group, class Property>
bool MiscOutputGroup<Group, Property>::SetName(const QOBOstWString& name) {
    m_group.get().name = wideToUtf8(name.ToWChar());
    return true;
}

// The new property starts with default values and is identified by the last position, so the first
// one added gets 0. It carries a copy of the group's slot and does not need the group handle to
// stay alive.
template <class Group, class Property>
Property MiscOutputGroup<Group, Property>::addProperty() {
    auto& properties = m_group.get().properties;
    properties.emplace_back();
    return Property(m_group, properties.size() - 1);
}

template class MiscOutputProperty<model::PropertyGroup>;
template class MiscOutputProperty<model::BimPropertyGroup>;
template class MiscOutputGroup<model::PropertyGroup, QOBOstMiscOutputUserProperty>;
template class MiscOutputGroup<model::BimPropertyGroup, QOBOstMiscOutputBimProperty>;

namespace {

// owner must be the object that contains list, because the slot keeps list as a bare address. Held
// as shared_ptr<void>, it still destroys the data with its original type and lets slots stay
// independent of the assembly or part class.
template <class Element>
OutputSlot<Element> append(const std::shared_ptr<void>& owner, std::vector<Element>& list, Element element = {}) {
    list.push_back(std::move(element));
    return {owner, &list, list.size() - 1};
}

}  // namespace
}  // namespace ostrel::quarn::detail

using ostrel::quarn::wideToUtf8;
using ostrel::quarn::detail::append;

bool QOBOstMiscOutputWCS::SetName(const QOBOstWString& name) {
    m_wcs.get().name = wideToUtf8(name.ToWChar());
    return true;
}

// Array parameters decay to pointers, so the length of three is not checked by the compiler; each
// argument must point to at least three doubles.
bool QOBOstMiscOutputWCS::SetAxis(const double origin[3], const double xAxis[3], const double yAxis[3],
                                  const double zAxis[3]) {
    ostrel::model::WcsAxis axis;
    std::copy(origin, origin + 3, axis.origin.begin());
    std::copy(xAxis, xAxis + 3, axis.x.begin());
    std::copy(yAxis, yAxis + 3, axis.y.begin());
    std::copy(zAxis, zAxis + 3, axis.z.begin());
    // Stored in one assignment after all copies, so a throwing get() changes nothing and a second
    // call replaces the whole axis.
    m_wcs.get().axis = axis;
    return true;
}

// The 16-bit channels are widened to the model's 32-bit entries, in the order red, green, blue,
// alpha.
bool QOBOstMiscOutputWCS::SetColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue, std::uint16_t alpha) {
    m_wcs.get().color = std::array<std::uint32_t, 4>{red, green, blue, alpha};
    return true;
}

bool QOBOstMiscOutputWCS::MakeActive() {
    m_wcs.get().active = true;
    return true;
}

// Reverses the visible state that AddWCS gives a new coordinate system.
bool QOBOstMiscOutputWCS::MakeInvisible() {
    m_wcs.get().shown = false;
    return true;
}

bool QOBOstMiscOutputWCS::SetLayerNumber(int layer) {
    m_wcs.get().layer = layer;
    return true;
}

QOBOstMiscOutputAsmData::QOBOstMiscOutputAsmData() : m_data(std::make_shared<ostrel::model::StructureMiscData>()) {}

QOBOstMiscOutputUserProperties QOBOstMiscOutputAsmData::AddUserProperties() {
    return QOBOstMiscOutputUserProperties(append(m_data, m_data->userProperties));
}

QOBOstMiscOutputBimProperties QOBOstMiscOutputAsmData::AddBimProperties() {
    return QOBOstMiscOutputBimProperties(append(m_data, m_data->bimProperties));
}

QOBOstMiscOutputPartData::QOBOstMiscOutputPartData() : m_data(std::make_shared<ostrel::model::MiscData>()) {}

QOBOstMiscOutputUserProperties QOBOstMiscOutputPartData::AddUserProperties() {
    return QOBOstMiscOutputUserProperties(append(m_data, m_data->userProperties));
}

QOBOstMiscOutputBimProperties QOBOstMiscOutputPartData::AddBimProperties() {
    return QOBOstMiscOutputBimProperties(append(m_data, m_data->bimProperties));
}

QOBOstMiscOutputWCS QOBOstMiscOutputPartData::AddWCS() {
    ostrel::model::Wcs fresh;
    // Set explicitly so that a new coordinate system is visible unless MakeInvisible is called on
    // its handle.
    fresh.shown = true;
    return QOBOstMiscOutputWCS(append(m_data, m_data->coordinateSystems, fresh));
}
