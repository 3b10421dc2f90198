#pragma once
// The records' JSON text written straight from their field tables, with no JSON value built
// first. It is the text writeObject's value gives, character for character: the same members
// in the same order, the same writer for numbers and texts, NaN and infinities refused.
//
// Included by the source files that define records (ZQK_EXC_DEFINE_RECORD / _OBJECT).
#include "zqk_api/exc/common.h"
#include "zqk_api/exc/json_fields.h"
#include "zqk_api/json_text_writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zqk::json {

template <class T>
void writeText(const T& value, JsonTextWriter& writer);

// The records whose JSON form is their own field table.
template <class T>
concept OwnFieldTable = requires {
    typename T::JsonFieldsOwner;
}
&&std::is_same_v<typename T::JsonFieldsOwner, T>;

template <class T>
concept CoordinateVector = std::is_base_of_v<ExcVectorBase<2>, T> || std::is_base_of_v<ExcVectorBase<3>, T>;

// A value of a form of its own (a record class that writes itself, or a record held through a
// link to its base): its JSON value, written. Such values are few and small.
template <class T>
void writeThroughValue(const T& value, JsonTextWriter& writer) {
    JsonDocument document;
    Codec<T>::write(value, document, document.GetAllocator());
    if (!document.Accept(writer)) throwUnwritableNumber();
}

inline void writeNumber(double number, JsonTextWriter& writer) {
    if (!writer.Double(number)) throwUnwritableNumber();
}

template <class Sequence>
void writeElements(const Sequence& values, JsonTextWriter& writer) {
    writer.StartArray();
    for (const auto& value : values) writeText(value, writer);
    writer.EndArray();
}

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct IsSequence<std::array<T, N>> : std::true_type {};
template <class T, class C, class A>
struct IsSequence<std::set<T, C, A>> : std::true_type {};
template <class T, class C, class A>
struct IsSequence<std::multiset<T, C, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class C, class A>
struct IsMap<std::multimap<K, V, C, A>> : std::true_type {};

// One value, in the form its Codec gives it.
template <class T>
void writeText(const T& value, JsonTextWriter& writer) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        writeText(static_cast<std::underlying_type_t<T>>(value), writer);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.Int64(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.Uint64(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        writeNumber(static_cast<double>(value), writer);
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    } else if constexpr (IsSharedPtr<T>::value) {
        using Element = typename T::element_type;
        if (!value) writer.Null();
        // A link to a base may hold a derived record, whose form is its own.
        else if (typeid(*value) == typeid(Element)) writeText(*value, writer);
        else writeThroughValue(*value, writer);
    } else if constexpr (IsSequence<T>::value) {
        writeElements(value, writer);
    } else if constexpr (IsMap<T>::value) {
        writer.StartArray();
        for (const auto& [key, mapped] : value) {
            writer.StartArray();
            writeText(key, writer);
            writeText(mapped, writer);
            writer.EndArray();
        }
        writer.EndArray();
    } else if constexpr (CoordinateVector<T>) {
        writer.StartArray();
        for (double coordinate : value.coordinates()) writeNumber(coordinate, writer);
        writer.EndArray();
    } else if constexpr (OwnFieldTable<T>) {
        value.writeText(writer);
    } else {
        static_assert(std::is_base_of_v<IJsonObject, T>, "no JSON form for this type");
        writeThroughValue(value, writer);
    }
}

// A key as the writer writes it, quotes and all.
inline std::wstring keyText(const wchar_t* key, rapidjson::SizeType length) {
    std::wstring text;
    WideTextStream stream(text, 0);
    JsonTextWriter writer(stream);
    writer.String(key, length);
    stream.finish();
    return text;
}

// The texts of a record's keys, made once, so that each record copies its keys instead of
// escaping them character by character.
template <class Record>
const auto& keyTexts() {
    static const auto texts = std::apply(
        [](const auto&... f) { return std::array<std::wstring, sizeof...(f)>{keyText(f.key, f.keyLength)...}; },
        Record::jsonFields());
    return texts;
}

// A record's object from its field table (writeRecord's twin).
template <class Record>
void writeRecordText(const Record& record, JsonTextWriter& writer) {
    const auto& fields = Record::jsonFields();
    const auto& keys = keyTexts<Record>();
    writer.StartObject();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((writer.writtenKey(keys[I]), writeText(record.*(std::get<I>(fields).member), writer)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(fields)>>>{});
    if constexpr (requires { requires Record::kWritesKindNumber; }) {
        writer.Key(L"kind", 4);
        writer.Int64(record.type());
    }
    writer.EndObject();
    if constexpr (requires { record.onWritten(); }) record.onWritten();
}

}  // namespace zqk::json
