#pragma once
// How the read-outs hand the file's values out: into the caller's arrays, and as optional
// values that answer false and leave the out-value alone when the file has none.
#include "ostrel/quarn/wstring.h"
#include "wide_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace ostrel::quarn::detail {

template <class T, std::size_t N>
void copyTo(const std::array<T, N>& from, T* to) {
    for (std::size_t i = 0; i < N; ++i) to[i] = from[i];
}

template <class T>
bool answer(const std::optional<T>& from, T& to) {
    if (!from) return false;
    to = *from;
    return true;
}

inline bool answer(const std::optional<std::string>& from, QOBOstWString& to) {
    if (!from) return false;
    to = utf8ToWide(*from);
    return true;
}

template <class T, std::size_t N>
bool answer(const std::optional<std::array<T, N>>& from, T* to) {
    if (!from) return false;
    copyTo(*from, to);
    return true;
}

template <class Enum>
Enum asEnum(std::int32_t number) {
    return static_cast<Enum>(number);
}

}  // namespace ostrel::quarn::detail
