/*
 * Walks a struct recursively and feeds RapidJSON: value() picks a branch by type at compile time
 * and, for a struct, calls its members(), which hands members back to operator(), which calls
 * value() again. m_path and m_depth follow the walk, growing on the way in and shrinking on the
 * way out, so a failure can name its spot. A throw leaves both as they were and the JSON half
 * written, so a writer that has failed is not to be used again.
 */
#pragma once
// Writes a typed struct as canonical JSON, driven by the structs' member lists: members in
// list order, absent optionals left out, every other member written, numbers in their
// shortest text that reads back to the same value (32-bit floats as floats).
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base64.h"
#include "ostrel/model/model_io.h"

namespace ostrel::model::detail {

class MemberWriter {
public:
    using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                         rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>;
    explicit MemberWriter(JsonWriter& writer) : m_writer(writer) {}

    template <class M>
    void operator()(std::string_view name, const M& member, std::optional<Bounds> = std::nullopt) {
        // An absent optional returns before key() has pushed its name, so there is nothing to pop;
        // the other ways through pop the one step key() added.
        if constexpr (requires { member.has_value(); }) {
            if (!member) return;
            key(name);
            value(*member);
        } else {
            key(name);
            value(member);
        }
        m_path.pop_back();
    }

    // The order of the branches matters: bool is also an unsigned integral type and would come out
    // as 0 or 1, and std::string has begin() and size() and would come out as an array.
    template <class T>
    void value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            check(m_writer.Bool(v));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            check(m_writer.Int64(v));
        } else if constexpr (std::is_integral_v<T>) {
            check(m_writer.Uint64(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            real(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            check(m_writer.String(v.data(), static_cast<rapidjson::SizeType>(v.size())));
        } else if constexpr (std::is_same_v<T, FileName>) {
            check(m_writer.String(v.text.data(), static_cast<rapidjson::SizeType>(v.text.size())));
        } else if constexpr (std::is_same_v<T, KernelData>) {
            m_text.clear();
            appendBase64(v.bytes, m_text);
            check(m_writer.String(m_text.data(), static_cast<rapidjson::SizeType>(m_text.size())));
        } else if constexpr (requires {
                                 v.begin();
                                 v.size();
                             }) {
            enter();
            check(m_writer.StartArray());
            std::size_t index = 0;
            for (const auto& element : v) {
                m_path.emplace_back(index++);
                value(element);
                m_path.pop_back();
            }
            check(m_writer.EndArray());
            --m_depth;
        } else {
            enter();
            check(m_writer.StartObject());
            T::members(v, *this);
            check(m_writer.EndObject());
            --m_depth;
        }
    }

    std::string path() const;

private:
    void key(std::string_view name) {
        m_path.emplace_back(name);
        check(m_writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size())));
    }
    template <class T>
    void real(T v) {
        if (!std::isfinite(v)) fail("not a finite number");
        // The shortest text of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308, so it fits. The float overload gives 0.1 for 0.1f, where a
        // detour through double would give 0.10000000149011612.
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, v);
        check(m_writer.RawValue(text, static_cast<std::size_t>(result.ptr - text), rapidjson::kNumberType));
    }
    void enter() {
        // The outermost struct counts as level one, so exactly kNesting levels pass.
        if (++m_depth > Limits::kNesting) fail("nested deeper than the reader's limit");
    }
    void check(bool ok) {
        if (!ok) fail("the JSON writer refused the value (invalid UTF-8?)");
    }
    [[noreturn]] void fail(const std::string& what) const { throw ModelWriteError(path() + ": " + what); }

    JsonWriter& m_writer;
    // Names are views, so the text passed to operator() has to outlive the member's step.
    std::vector<std::variant<std::string_view, std::size_t>> m_path;
    std::size_t m_depth = 0;
    std::string m_text;
};

}  // namespace ostrel::model::detail
