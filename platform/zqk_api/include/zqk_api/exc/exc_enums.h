#pragma once
// Enumerations of the exchange records that are not option or data enums of their own
// folder (zqk_api/enums). Only the numbers are fixed; they travel unchanged in the JSON form.
#include "zqk_api/enums/all.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zqk {

// What a visualization conversion keeps: 1 PMI only, 2 without PMI, 3 everything.
enum class EVisualizationType : std::int32_t {
    PMIOnly = 1,
    WithoutPMI = 2,
    Everything = 3,
};

// World orientation of a structure or block, numbered as the engine numbers it (0: none).
enum class EWorldOrientation : std::int32_t {
    None = 0,
    First = 1,
    Last = 3,
};

enum class EVisuMarkerStyle : std::int32_t {
    None = 0,
};

// Unit texts of the material-property unit components ("units" in their JSON form).
// A unit with a name of its own gives that name; any other unit its number in decimal;
// 0 gives "none". Reading takes a name or a decimal number of the enum's range; any
// other text gives 0.
std::wstring enumToString(ELengthUnitType unit);
std::wstring enumToString(EMassUnitType unit);
std::wstring enumToString(ETimeUnitType unit);
std::wstring enumToString(ETemperatureUnitType unit);

template <class E>
E enumFromString(std::wstring_view text);
template <>
ELengthUnitType enumFromString<ELengthUnitType>(std::wstring_view text);
template <>
EMassUnitType enumFromString<EMassUnitType>(std::wstring_view text);
template <>
ETimeUnitType enumFromString<ETimeUnitType>(std::wstring_view text);
template <>
ETemperatureUnitType enumFromString<ETemperatureUnitType>(std::wstring_view text);

}  // namespace zqk
