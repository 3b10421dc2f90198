#pragma once
// One component of a material-property unit: a dimension and a unit of the enum E.
// JSON form: {"dimension": <integer>, "units": <enumToString of the unit>}.
#include "zqk_api/exc/exc_enums.h"
#include "zqk_api/exc/json_fields.h"

#include <cstdint>
#include <limits>
#include <string>

namespace zqk {

namespace detail {
// Level-2 line for a value that is no object (strict reading raises instead).
void reportUnitComponentNotObject();
}  // namespace detail

template <class E>
class ExcUnitComponent : public IJsonObject {
public:
    ExcUnitComponent() = default;

    std::int32_t dimension() const { return m_dimension; }
    void setDimension(std::int32_t dimension) { m_dimension = dimension; }
    E unit() const { return m_unit; }
    void setUnit(E unit) { m_unit = unit; }

    void writeObject(JsonValue& value, JsonAllocator& allocator) const override {
        value.SetObject();
        value.AddMember(L"dimension", JsonValue(m_dimension), allocator);
        value.AddMember(L"units", makeString(enumToString(m_unit), allocator), allocator);
    }

    // Takes "dimension" when it is an integer of 32 signed bits and "units" when it is a
    // text; any other member, or a member of another type, is skipped without a word.
    void readObject(const JsonValue& value) override {
        if (!value.IsObject()) {
            detail::reportUnitComponentNotObject();
            return;
        }
        auto dimension = value.FindMember(L"dimension");
        if (dimension != value.MemberEnd() && dimension->value.IsInt()) m_dimension = dimension->value.GetInt();
        auto units = value.FindMember(L"units");
        if (units != value.MemberEnd() && units->value.IsString()) {
            m_unit = enumFromString<E>(std::wstring_view(units->value.GetString(), units->value.GetStringLength()));
        }
    }

private:
    std::int32_t m_dimension = 0;
    E m_unit = static_cast<E>(0);
};

}  // namespace zqk
