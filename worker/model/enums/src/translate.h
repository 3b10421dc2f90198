#pragma once

#include <cstdint>

#include "model/enums/translation_table.h"

namespace zqk {

// One lookup between two 32-bit enums (or plain integers) through a built table.
template <class To, class From>
To translate(const enums::TranslationTable<std::int32_t>& table, From value) noexcept {
    return static_cast<To>(table.lookup(static_cast<std::int32_t>(value)));
}

}  // namespace zqk
