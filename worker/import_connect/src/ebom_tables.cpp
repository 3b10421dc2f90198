/*
 * Maps fixed texts to enum codes through one shared lookup over constant tables, each built on the
 * first call of its function.
 */
#include "ebom_tables.h"

#include <map>
#include <string>

namespace zqk::ostrel::connect {
namespace {

// An unknown text gives the value-initialised code, which is 0. The transparent comparator lets
// find take the string_view without building a std::string.
template <class Code>
Code lookUp(const std::map<std::string, Code, std::less<>>& table, std::string_view text) {
    const auto found = table.find(text);
    return found == table.end() ? Code{} : found->second;
}

}  // namespace

ELengthUnitType lengthUnitOf(std::string_view unitText) {
    static const std::map<std::string, ELengthUnitType, std::less<>> table = {
        {"NANOMETER", ELengthUnitType::Nanometre},
        {"MICROMETER", ELengthUnitType::Micrometre},
        {"MILLIMETER", ELengthUnitType::Millimetre},
        {"CENTIMETER", ELengthUnitType::Centimetre},
        {"DECIMETER", ELengthUnitType::Decimetre},
        {"METER", ELengthUnitType::Metre},
        {"INCH", ELengthUnitType::Inch},
        {"FOOT", ELengthUnitType::Foot},
        {"MILE", ELengthUnitType::Mile},
        {"KM", ELengthUnitType::Kilometre},
        {"MILLIINCH", ELengthUnitType::MilliInch},
        {"MICROINCH", ELengthUnitType::MicroInch},
    };
    // Letter case counts: "KM" gives Kilometre, while "km" gives 0.
    return lookUp(table, unitText);
}

ExcMiscProperty::EType miscPropertyTypeOf(std::string_view valueTypeText) {
    using EType = ExcMiscProperty::EType;
    static const std::map<std::string, EType, std::less<>> table = {
        {"0", EType{0}}, {"1", EType{1}}, {"2", EType{2}}, {"3", EType{3}}, {"4", EType{4}}, {"5", EType{5}},
    };
    // The text "0" and an unknown one such as "05" both give 0, so callers cannot tell them apart.
    return lookUp(table, valueTypeText);
}

}  // namespace zqk::ostrel::connect
