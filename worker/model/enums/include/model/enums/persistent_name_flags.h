#pragma once

// The persistent-name flag word that six format importers hand to the engine: the
// members of a set of persistent-name modes, each translated, ORed into 16 bits.

#include <cstdint>
#include <initializer_list>
#include <ranges>

#include "model/enums/import_option_translations.h"
#include "zqk_api/enums/import_option_enums.h"

namespace zqk {

// An empty set gives 0. A member the engine does not know translates to 255 and so sets
// the low eight bits of the word.
template <std::ranges::input_range Modes>
requires std::convertible_to<std::ranges::range_value_t<Modes>, EPersistentNameProcessingModeType> std::uint16_t
makePersistentNameFlagWord(const Modes& modes) {
    std::uint16_t word = 0;
    for (const EPersistentNameProcessingModeType mode : modes) {
        word = static_cast<std::uint16_t>(word | (toQOBOstPersistentNameProcessingMode(mode) & 0xFFFF));
    }
    return word;
}

inline std::uint16_t makePersistentNameFlagWord(std::initializer_list<EPersistentNameProcessingModeType> modes) {
    return makePersistentNameFlagWord<std::initializer_list<EPersistentNameProcessingModeType>>(modes);
}

}  // namespace zqk
