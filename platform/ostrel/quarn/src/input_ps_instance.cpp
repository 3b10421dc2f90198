/*
 * Reads the properties of one placed instance in a product structure. The handle pairs the shared
 * structure data with a pointer to the instance, and each getter passes both through checked
 * before it reads a field. Properties the file may lack are optional: their getters return false
 * and leave the outputs alone. From the instance, GetReference leads on to the reference it
 * places.
 */
#include "ostrel/quarn/input_ps_instance.h"

#include "ostrel/model/model.h"
#include "ostrel/quarn/input_ps_reference.h"
#include "script_state.h"
#include "structure_data.h"
#include "wide_text.h"

using ostrel::quarn::detail::Call;
using ostrel::quarn::detail::StructureData;

namespace {

// Passes the getter's checkpoint with the id of the reference the instance places; raises
// for a handle without a structure.
const ostrel::model::Instance& checked(const std::shared_ptr<const StructureData>& data,
                                       const ostrel::model::Instance* instance, Call& call) {
    // Both halves of the handle are tested before the checkpoint, since the next step reads the
    // target through the instance pointer.
    if (!data || instance == nullptr) {
        ostrel::quarn::detail::raiseInvalid(call.name, "the instance belongs to no structure");
    }
    data->check(call, instance->target);
    return *instance;
}

bool optionalText(const std::optional<std::string>& value, QOBOstWString& out) {
    // On false, out keeps what the caller had in it. A text that is present but empty still
    // returns true, so the two cases can be told apart.
    if (!value) return false;
    out = ostrel::quarn::utf8ToWide(*value);
    return true;
}

}  // namespace

QOBOstInputPSInstance::QOBOstInputPSInstance(std::shared_ptr<const ostrel::quarn::detail::StructureData> data,
                                             const ostrel::model::Instance* instance)
    : m_data(std::move(data)), m_instance(instance) {}

bool QOBOstInputPSInstance::GetGUID(QOBOstWString& guid) const {
    static Call call("QOBOstInputPSInstance::GetGUID");
    return optionalText(checked(m_data, m_instance, call).guid, guid);
}

bool QOBOstInputPSInstance::GetPID(QOBOstWString& persistentId) const {
    static Call call("QOBOstInputPSInstance::GetPID");
    return optionalText(checked(m_data, m_instance, call).persistentId, persistentId);
}

bool QOBOstInputPSInstance::GetPersistentName(QOBOstWString& persistentName) const {
    static Call call("QOBOstInputPSInstance::GetPersistentName");
    return optionalText(checked(m_data, m_instance, call).persistentName, persistentName);
}

QOBOstWString QOBOstInputPSInstance::GetInstanceName() const {
    static Call call("QOBOstInputPSInstance::GetInstanceName");
    return ostrel::quarn::utf8ToWide(checked(m_data, m_instance, call).name);
}

QOBOstInputPSReference QOBOstInputPSInstance::GetReference() const {
    static Call call("QOBOstInputPSInstance::GetReference");
    const ostrel::model::Instance& instance = checked(m_data, m_instance, call);
    // target is an id, not a position, so indexOfId has to translate it first. m_data can be used
    // directly here because checked has already raised for a null one.
    return StructureData::referenceAt(m_data, m_data->indexOfId(instance.target));
}

bool QOBOstInputPSInstance::GetInstancePositionMatrix(double matrix[3][3], double translation[3]) const {
    static Call call("QOBOstInputPSInstance::GetInstancePositionMatrix");
    const ostrel::model::Instance& instance = checked(m_data, m_instance, call);
    for (std::size_t row = 0; row < 3; ++row) {
        // The nine stored values are laid out row by row: row 1, column 2 reads element 1 * 3 + 2
        // = 5.
        for (std::size_t column = 0; column < 3; ++column) matrix[row][column] = instance.matrix[row * 3 + column];
        translation[row] = instance.translation[row];
    }
    return true;
}

bool QOBOstInputPSInstance::GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    static Call call("QOBOstInputPSInstance::GetRGBColor");
    const ostrel::model::Instance& instance = checked(m_data, m_instance, call);
    // The three channels are stored as one optional, so either all are written or none is.
    if (!instance.rgb) return false;
    red = (*instance.rgb)[0];
    green = (*instance.rgb)[1];
    blue = (*instance.rgb)[2];
    return true;
}

bool QOBOstInputPSInstance::GetAlphaColor(std::uint16_t& alpha) const {
    static Call call("QOBOstInputPSInstance::GetAlphaColor");
    const ostrel::model::Instance& instance = checked(m_data, m_instance, call);
    // Alpha has its own optional apart from the colour, so an instance can have one without the
    // other.
    if (!instance.alpha) return false;
    alpha = *instance.alpha;
    return true;
}

bool QOBOstInputPSInstance::GetHidden(bool& hidden) const {
    static Call call("QOBOstInputPSInstance::GetHidden");
    hidden = checked(m_data, m_instance, call).hidden;
    // The flag is stored as a plain value, so there is no "not recorded" case and the result is
    // always true once checked has passed.
    return true;
}

bool QOBOstInputPSInstance::GetSuppressed(bool& suppressed) const {
    static Call call("QOBOstInputPSInstance::GetSuppressed");
    suppressed = checked(m_data, m_instance, call).suppressed;
    return true;
}
