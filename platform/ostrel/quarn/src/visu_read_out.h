#pragma once
// What the visualization read-out's getters share: the planned-failure checkpoint each
// passes, and how they answer the model's optional members.
#include "ostrel/model/model_entity.h"
#include "ostrel/quarn/wstring.h"
#include "ostrel/quarn/wstring_iterator.h"
#include "script_state.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::quarn::detail {

// A getter's name as a template argument, so each getter has its own call record.
template <std::size_t N>
struct GetterName {
    constexpr GetterName(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT: implicit by design
    char text[N];
};

// Counts the getter's call and raises the failure a test planned for it.
template <GetterName Name>
void passGetter() {
    static Call call(Name.text);
    checkGetter(call, nullptr, std::nullopt);
}

template <class T>
bool answer(const std::optional<T>& value, T& out) {
    if (!value) return false;
    out = *value;
    return true;
}

// Each value into its out-parameter, in order.
template <std::size_t N, class T>
bool answerEach(const std::optional<std::array<T, N>>& values, std::array<T*, N> out) {
    if (!values) return false;
    for (std::size_t i = 0; i < N; ++i) *out[i] = (*values)[i];
    return true;
}

bool answerText(const std::optional<std::string>& value, QOBOstWString& out);
bool answerRgb(const std::optional<model::Rgb16>& rgb, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue);
void copyTriple(const model::Vec3f& from, float (&to)[3]);

// The file's texts as the engine's text iterator hands them out.
QOBOstWStringIterator textIterator(const std::vector<std::string>& texts);
// A view axis (origin, U, V) into three triples.
bool answerAxis(const std::optional<model::ViewAxis>& axis, float (&origin)[3], float (&u)[3], float (&v)[3]);

// An array's length as the engine's 32-bit counts give it.
std::int32_t countOf(std::size_t size);

}  // namespace ostrel::quarn::detail
