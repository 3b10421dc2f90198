/*
 * Walks two values of one type side by side and appends an entry for each mismatch to the caller's
 * list. compare picks a branch by type at compile time and calls itself for optionals, list
 * elements and struct members, extending the path on the way. The branch order matters, since some
 * types would also fit a later branch.
 */
#pragma once
// Lists the differences of two typed structs by member path, driven by the structs' member
// lists. Numbers compare by their bits, as the canonical text would.
#include <algorithm>
#include <array>
#include <charconv>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ostrel/model/model_io.h"

namespace ostrel::model::detail {

std::string shortText(std::string_view text);

class MemberComparer {
public:
    // Keeps a reference, so the list must outlive the comparer. Entries already in it stay.
    explicit MemberComparer(std::vector<Difference>& out) : m_out(out) {}

    template <class T>
    void compare(const std::string& path, const T& a, const T& b) {
        if constexpr (requires { a.has_value(); }) {
            if (a.has_value() != b.has_value()) {
                // When just one side has a value, this single entry stands for the whole subtree.
                m_out.push_back({path, a ? "present" : "absent", b ? "present" : "absent"});
            } else if (a) {
                compare(path, *a, *b);
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            // Must precede the arithmetic branch, which would accept bool too and print 1 and 0.
            if (a != b) m_out.push_back({path, a ? "true" : "false", b ? "true" : "false"});
        } else if constexpr (std::is_arithmetic_v<T>) {
            // Comparing bits makes 0.0 and -0.0 differ, and a NaN equal to another with the same
            // bits.
            if (std::memcmp(&a, &b, sizeof(T)) != 0) m_out.push_back({path, number(a), number(b)});
        } else if constexpr (std::is_same_v<T, std::string>) {
            // Must precede the list branch: a string has begin and size too and would be compared
            // character by character.
            if (a != b) m_out.push_back({path, shortText(a), shortText(b)});
        } else if constexpr (std::is_same_v<T, FileName>) {
            if (a != b) m_out.push_back({path, shortText(a.text), shortText(b.text)});
        } else if constexpr (std::is_same_v<T, KernelData>) {
            // Only the sizes are reported, so the content never reaches the list.
            if (a != b)
                m_out.push_back(
                    {path, std::to_string(a.bytes.size()) + " bytes", std::to_string(b.bytes.size()) + " bytes"});
        } else if constexpr (requires {
                                 a.begin();
                                 a.size();
                             }) {
            if (a.size() != b.size()) {
                m_out.push_back({path, std::to_string(a.size()) + " elements", std::to_string(b.size()) + " elements"});
            }
            // A differing length doesn't stop the walk: with 3 and 5 elements the sizes are
            // reported and then [0] to [2] are compared.
            const std::size_t common = std::min(a.size(), b.size());
            for (std::size_t i = 0; i < common; ++i) {
                compare(path + "[" + std::to_string(i) + "]", a[i], b[i]);
            }
        } else {
            // Walk a's member list; each member of b sits at the same place in b.
            auto visit = [&](std::string_view name, const auto& member, std::optional<Bounds> = std::nullopt) {
                using M = std::remove_cvref_t<decltype(member)>;
                // Works only if the member list passes references to members that lie inside a; a
                // temporary or a computed value would give a meaningless distance.
                const std::ptrdiff_t at = reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&a);
                const M& other = *reinterpret_cast<const M*>(reinterpret_cast<const char*>(&b) + at);
                compare(path + "." + std::string(name), member, other);
            };
            T::members(a, visit);
        }
    }

private:
    template <class N>
    static std::string number(N value) {
        if constexpr (std::is_floating_point_v<N>) {
            char text[32];
            // Writes the shortest text that reads back as the same value, such as 0.1 for a float
            // 0.1f, so two different finite numbers never look alike in the list.
            const auto result = std::to_chars(text, text + sizeof text, value);
            return std::string(text, result.ptr);
        } else {
            return std::to_string(value);
        }
    }
    std::vector<Difference>& m_out;
};

}  // namespace ostrel::model::detail
