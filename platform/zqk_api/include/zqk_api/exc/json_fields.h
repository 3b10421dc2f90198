#pragma once
// JSON form of the exchange records, derived from one field table per record.
//
// Each record has two writers that give the same text: writeObject fills a JSON value (the
// library's interface), writeText writes the record's text straight into an envelope's
// text (zqk_api/exc/json_fields_text.h), with no value built first.
//
// A record declares its fields once, in a list macro of entries
//     F(Type, m_member, getter, setter, L"key")
// and ZQK_EXC_FIELDS turns that list into the members, their getters and setters, and the
// table from which the JSON writer and reader below are made. Keys are written in table
// order; the reader takes members in any order and ignores members it does not know.
//
// Reading has two modes, held per thread:
// - lenient (readObject called directly): a member of the wrong JSON type is logged and
//   skipped, the record keeps what it had;
// - strict (an exchange object's load, that is, what arrives in an envelope): a member of
//   the wrong JSON type, a number out of range or records nested too deeply raise
//   JsonReadError, and the exchange object takes nothing of the payload.
#include "zqk_api/json.h"
#include "zqk_api/exchange_object.h"
#include "zqk_api/json_object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zqk::json {

// Records nested deeper than this are refused: the readers recurse, and outside input must
// not decide how deep.
inline constexpr int kMaxRecordDepth = 200;

struct ReadState {
    bool strict = false;
    int depth = 0;
};
ReadState& readState();
inline bool strictReading() { return readState().strict; }

// Strict reading for the life of the object (nests; restores the previous state).
class StrictReadingScope {
public:
    StrictReadingScope() : m_saved(readState()) { readState() = ReadState{true, 0}; }
    ~StrictReadingScope() { readState() = m_saved; }
    StrictReadingScope(const StrictReadingScope&) = delete;
    StrictReadingScope& operator=(const StrictReadingScope&) = delete;

private:
    ReadState m_saved;
};

// One level of record nesting; false when the limit is passed (strict reading raises).
class DepthGuard {
public:
    explicit DepthGuard(const char* record);
    ~DepthGuard() { --readState().depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    explicit operator bool() const { return m_ok; }

private:
    bool m_ok;
};

// A member of the wrong JSON type: raises in strict reading, else logs (level 2).
void reportWrongMember(const char* record, const wchar_t* key, const char* expected);
// A record value that is no JSON object: raises in strict reading, else logs (level 2).
void reportNotObject(const char* record);

template <class Owner, class T>
struct Field {
    const wchar_t* key;
    rapidjson::SizeType keyLength;
    T Owner::*member;
};

template <class Owner, class T, std::size_t N>
constexpr Field<Owner, T> field(const wchar_t (&key)[N], T Owner::*member) {
    return {key, static_cast<rapidjson::SizeType>(N - 1), member};
}

// ---------------------------------------------------------------------------------------
// Codecs: how one C++ type is written and read. read answers false when the JSON value is
// of the wrong type or out of range (the caller reports it); it may leave `out` changed
// only when it answers true.

template <class T, class = void>
struct Codec;

template <class T>
concept JsonRecord = std::is_base_of_v<IJsonObject, T>;

template <>
struct Codec<bool> {
    static constexpr const char* kind = "a boolean";
    static void write(bool v, JsonValue& out, JsonAllocator&) { out.SetBool(v); }
    static bool read(const JsonValue& in, bool& out) {
        if (!in.IsBool()) return false;
        out = in.GetBool();
        return true;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kind = "an integer in range";
    static void write(T v, JsonValue& out, JsonAllocator&) {
        if constexpr (std::is_signed_v<T>) out.SetInt64(v);
        else out.SetUint64(v);
    }
    static bool read(const JsonValue& in, T& out) {
        if constexpr (std::is_signed_v<T>) {
            if (!in.IsInt64()) return false;
            const std::int64_t v = in.GetInt64();
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
            out = static_cast<T>(v);
        } else {
            if (!in.IsUint64()) return false;
            const std::uint64_t v = in.GetUint64();
            if (v > std::numeric_limits<T>::max()) return false;
            out = static_cast<T>(v);
        }
        return true;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Under = std::underlying_type_t<T>;
    static constexpr const char* kind = "an integer in range";
    static void write(T v, JsonValue& out, JsonAllocator& a) { Codec<Under>::write(static_cast<Under>(v), out, a); }
    static bool read(const JsonValue& in, T& out) {
        Under v{};
        if (!Codec<Under>::read(in, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

template <>
struct Codec<double> {
    static constexpr const char* kind = "a number";
    static void write(double v, JsonValue& out, JsonAllocator&) { out.SetDouble(v); }
    static bool read(const JsonValue& in, double& out) {
        if (!in.IsNumber()) return false;
        out = in.GetDouble();
        return true;
    }
};

template <>
struct Codec<float> {
    static constexpr const char* kind = "a number";
    static void write(float v, JsonValue& out, JsonAllocator&) { out.SetDouble(v); }
    static bool read(const JsonValue& in, float& out) {
        if (!in.IsNumber()) return false;
        const double v = in.GetDouble();
        // A double beyond the float range would become infinity: refuse it.
        if (v > std::numeric_limits<float>::max() || v < -std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(v);
        return true;
    }
};

template <>
struct Codec<std::wstring> {
    static constexpr const char* kind = "a text";
    static void write(const std::wstring& v, JsonValue& out, JsonAllocator& a) {
        out.SetString(v.data(), static_cast<rapidjson::SizeType>(v.size()), a);
    }
    static bool read(const JsonValue& in, std::wstring& out) {
        if (!in.IsString()) return false;
        out.assign(in.GetString(), in.GetStringLength());
        return true;
    }
};

// Records held by value: their own writeObject and readObject (which judge the JSON type).
template <class T>
struct Codec<T, std::enable_if_t<std::is_base_of_v<IJsonObject, T>>> {
    static constexpr const char* kind = "a record";
    static void write(const T& v, JsonValue& out, JsonAllocator& a) { v.writeObject(out, a); }
    static bool read(const JsonValue& in, T& out) {
        out.readObject(in);
        return true;
    }
};

// Shared links: null, or the linked record. A class whose records are of several kinds
// gives `static std::shared_ptr<T> createFromJson(const JsonValue&)` (empty for an unknown
// kind).
template <class T>
struct Codec<std::shared_ptr<T>> {
    static constexpr const char* kind = "null or a record";
    static void write(const std::shared_ptr<T>& v, JsonValue& out, JsonAllocator& a) {
        if (v) Codec<T>::write(*v, out, a);
        else out.SetNull();
    }
    static bool read(const JsonValue& in, std::shared_ptr<T>& out) {
        if (in.IsNull()) {
            out.reset();
            return true;
        }
        std::shared_ptr<T> fresh;
        if constexpr (requires { T::createFromJson(in); }) {
            fresh = T::createFromJson(in);
            if (!fresh) return false;
        } else {
            fresh = std::make_shared<T>();
        }
        if (!Codec<T>::read(in, *fresh)) return false;
        out = std::move(fresh);
        return true;
    }
};

// Lists, sets and maps are arrays (maps: arrays of [key, value] pairs). In lenient reading
// an element of the wrong type is left out; in strict reading it fails the whole member.
template <class Container, class Element, class Insert>
bool readArray(const JsonValue& in, Container& out, Insert insert) {
    if (!in.IsArray()) return false;
    Container fresh;
    if constexpr (requires { fresh.reserve(std::size_t{}); }) fresh.reserve(in.Size());
    const bool strict = strictReading();
    for (const auto& item : in.GetArray()) {
        Element element{};
        if (Codec<Element>::read(item, element)) insert(fresh, std::move(element));
        else if (strict) return false;
    }
    out = std::move(fresh);
    return true;
}

template <class T, class A>
struct Codec<std::vector<T, A>> {
    static constexpr const char* kind = "an array";
    static void write(const std::vector<T, A>& v, JsonValue& out, JsonAllocator& a) {
        out.SetArray();
        out.Reserve(static_cast<rapidjson::SizeType>(v.size()), a);
        for (const auto& item : v) {
            JsonValue element;
            Codec<T>::write(item, element, a);
            out.PushBack(element, a);
        }
    }
    static bool read(const JsonValue& in, std::vector<T, A>& out) {
        return readArray<std::vector<T, A>, T>(in, out, [](auto& c, T&& e) { c.push_back(std::move(e)); });
    }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static constexpr const char* kind = "an array of the right size";
    static void write(const std::array<T, N>& v, JsonValue& out, JsonAllocator& a) {
        out.SetArray();
        out.Reserve(static_cast<rapidjson::SizeType>(N), a);
        for (const auto& item : v) {
            JsonValue element;
            Codec<T>::write(item, element, a);
            out.PushBack(element, a);
        }
    }
    static bool read(const JsonValue& in, std::array<T, N>& out) {
        if (!in.IsArray() || in.Size() != N) return false;
        std::array<T, N> fresh = out;
        for (std::size_t i = 0; i < N; ++i) {
            if (!Codec<T>::read(in[static_cast<rapidjson::SizeType>(i)], fresh[i])) return false;
        }
        out = fresh;
        return true;
    }
};

template <class Set>
struct SetCodec {
    using T = typename Set::value_type;
    static constexpr const char* kind = "an array";
    static void write(const Set& v, JsonValue& out, JsonAllocator& a) {
        out.SetArray();
        out.Reserve(static_cast<rapidjson::SizeType>(v.size()), a);
        for (const auto& item : v) {
            JsonValue element;
            Codec<T>::write(item, element, a);
            out.PushBack(element, a);
        }
    }
    static bool read(const JsonValue& in, Set& out) {
        return readArray<Set, T>(in, out, [](auto& c, T&& e) { c.insert(std::move(e)); });
    }
};
template <class T, class C, class A>
struct Codec<std::set<T, C, A>> : SetCodec<std::set<T, C, A>> {};
template <class T, class C, class A>
struct Codec<std::multiset<T, C, A>> : SetCodec<std::multiset<T, C, A>> {};

template <class Map>
struct MapCodec {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    static constexpr const char* kind = "an array of [key, value] pairs";
    static void write(const Map& v, JsonValue& out, JsonAllocator& a) {
        out.SetArray();
        out.Reserve(static_cast<rapidjson::SizeType>(v.size()), a);
        for (const auto& [key, value] : v) {
            JsonValue pair(rapidjson::kArrayType);
            JsonValue k;
            JsonValue val;
            Codec<K>::write(key, k, a);
            Codec<V>::write(value, val, a);
            pair.PushBack(k, a);
            pair.PushBack(val, a);
            out.PushBack(pair, a);
        }
    }
    struct Entry {
        K key{};
        V value{};
    };
    static bool read(const JsonValue& in, Map& out) {
        if (!in.IsArray()) return false;
        Map fresh;
        const bool strict = strictReading();
        for (const auto& item : in.GetArray()) {
            Entry entry;
            const bool ok = item.IsArray() && item.Size() == 2 && Codec<K>::read(item[0], entry.key) &&
                            Codec<V>::read(item[1], entry.value);
            if (ok) fresh.emplace(std::move(entry.key), std::move(entry.value));
            else if (strict) return false;
        }
        out = std::move(fresh);
        return true;
    }
};
template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> : MapCodec<std::map<K, V, C, A>> {};
template <class K, class V, class C, class A>
struct Codec<std::multimap<K, V, C, A>> : MapCodec<std::multimap<K, V, C, A>> {};

// ---------------------------------------------------------------------------------------
// Records from their field tables.

template <class Base>
auto inheritedFields() {
    if constexpr (requires { Base::jsonFields(); }) return Base::jsonFields();
    else return std::tuple<>();
}

template <class Record>
void writeRecord(const Record& record, JsonValue& out, JsonAllocator& a) {
    const auto& fields = Record::jsonFields();
    out.SetObject();
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    using T = std::decay_t<decltype(record.*(f.member))>;
                    JsonValue value;
                    Codec<T>::write(record.*(f.member), value, a);
                    out.AddMember(JsonValue(rapidjson::StringRef(f.key, f.keyLength)), value, a);
                }(),
                ...);
        },
        fields);
    // Records of several kinds held through one base carry their kind number, so that the
    // reader can make the right class (the base's createFromJson).
    if constexpr (requires { requires Record::kWritesKindNumber; }) {
        out.AddMember(JsonValue(rapidjson::StringRef(L"kind", 4)), JsonValue(static_cast<std::int64_t>(record.type())),
                      a);
    }
    if constexpr (requires { record.onWritten(); }) record.onWritten();
}

// Finds a member; the writer's order is tried first, so reading our own text costs one
// comparison per field.
inline const JsonValue* nextMember(const JsonValue& object, JsonValue::ConstMemberIterator& cursor, const wchar_t* key,
                                   rapidjson::SizeType keyLength) {
    auto matches = [&](JsonValue::ConstMemberIterator it) {
        return it->name.GetStringLength() == keyLength &&
               std::char_traits<wchar_t>::compare(it->name.GetString(), key, keyLength) == 0;
    };
    if (cursor != object.MemberEnd() && matches(cursor)) return &(cursor++)->value;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (matches(it)) {
            cursor = it + 1;
            return &it->value;
        }
    }
    return nullptr;
}

template <class Record>
void readRecord(Record& record, const JsonValue& in) {
    if (!in.IsObject()) {
        reportNotObject(Record::recordName());
        return;
    }
    DepthGuard depth(Record::recordName());
    if (!depth) return;
    const bool strict = strictReading();
    auto cursor = in.MemberBegin();
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    using T = std::decay_t<decltype(record.*(f.member))>;
                    const JsonValue* value = nextMember(in, cursor, f.key, f.keyLength);
                    if (!value) return;
                    if (strict) {
                        if (!Codec<T>::read(*value, record.*(f.member)))
                            reportWrongMember(Record::recordName(), f.key, Codec<T>::kind);
                        return;
                    }
                    T fresh = record.*(f.member);
                    if (Codec<T>::read(*value, fresh)) record.*(f.member) = std::move(fresh);
                    else reportWrongMember(Record::recordName(), f.key, Codec<T>::kind);
                }(),
                ...);
        },
        Record::jsonFields());
}

// Moves every field of `from` into `to` (an exchange object takes a strictly read payload
// only when all of it could be read).
template <class Record>
void takeFields(Record& to, Record& from) {
    std::apply([&](const auto&... f) { ((to.*(f.member) = std::move(from.*(f.member))), ...); }, Record::jsonFields());
}

// Reads an exchange object. Strictly read at the top, the payload goes into a fresh record
// first and is taken only once all of it was read.
template <class Record>
void readExchangeObject(Record& record, const JsonValue& in) {
    if (strictReading() && readState().depth == 0) {
        Record fresh;
        readRecord(fresh, in);
        takeFields(record, fresh);
    } else {
        readRecord(record, in);
    }
}

}  // namespace zqk::json

// ---------------------------------------------------------------------------------------
// Declaration macros.

#define ZQK_EXC_DECLARE_MEMBER(Type, member, getter, setter, key) \
public:                                                           \
    const Type& getter() const noexcept { return member; }        \
    Type& getter() noexcept { return member; }                    \
    void setter(Type value) { member = std::move(value); }        \
                                                                  \
private:                                                          \
    Type member{};

#define ZQK_EXC_FIELD_ENTRY(Type, member, getter, setter, key) std::make_tuple(::zqk::json::field(key, &Self::member)),

#define ZQK_EXC_WIDEN2(text) L##text
#define ZQK_EXC_WIDEN(text) ZQK_EXC_WIDEN2(text)

// JsonFieldsOwner names the class whose field table this is: a derived class without a
// table of its own (and so with a JSON form of its own) is not written by its base's table.
#define ZQK_EXC_FIELDS_COMMON(Record, Base, FIELDS)                                            \
    FIELDS(ZQK_EXC_DECLARE_MEMBER)                                                             \
public:                                                                                        \
    using JsonFieldsOwner = Record;                                                            \
    static const char* recordName() noexcept { return #Record; }                               \
    static const auto& jsonFields() {                                                          \
        using Self [[maybe_unused]] = Record;                                                  \
        static const auto fields = std::tuple_cat(::zqk::json::inheritedFields<Base>(),        \
                                                  FIELDS(ZQK_EXC_FIELD_ENTRY) std::tuple<>()); \
        return fields;                                                                         \
    }                                                                                          \
    void writeObject(::zqk::JsonValue& value, ::zqk::JsonAllocator& allocator) const override;

// Members, accessors, field table and JSON form of a record held inside others, whose JSON
// base is `Base` (IJsonObject or another record). Leaves the access at private.
#define ZQK_EXC_FIELDS(Record, Base, FIELDS)                 \
    ZQK_EXC_FIELDS_COMMON(Record, Base, FIELDS)              \
    void readObject(const ::zqk::JsonValue& value) override; \
    void writeText(::zqk::JsonTextWriter& writer) const;     \
                                                             \
private:

// The same for an exchange object (derived from IExchangeObject), with its class name, its
// copy and its two constant answers (both `answer`). Its load reads strictly: a payload that
// cannot be read whole raises JsonReadError and is not taken.
#define ZQK_EXC_OBJECT_FIELDS(Record, answer, FIELDS)          \
    ZQK_EXC_OBJECT_FIELDS_WITHOUT_LOAD(Record, answer, FIELDS) \
    bool load() override {                                     \
        ::zqk::json::StrictReadingScope strict;                \
        return ::zqk::IExchangeObject::load();                 \
    }                                                          \
                                                               \
private:

// For an exchange object that answers isLoaded and load itself. Leaves the access at public.
#define ZQK_EXC_OBJECT_FIELDS_WITHOUT_LOAD(Record, answer, FIELDS)                                             \
    ZQK_EXC_FIELDS_COMMON(Record, ::zqk::IExchangeObject, FIELDS)                                              \
    static std::wstring objName() { return ZQK_EXC_WIDEN(#Record); }                                           \
    std::wstring objectName() const override { return objName(); }                                             \
    std::shared_ptr<::zqk::IExchangeObject> clone() const override { return std::make_shared<Record>(*this); } \
    bool supportsDelayedLoading() const override { return answer; }                                            \
    bool carriesModelData() const override { return answer; }                                                  \
    void readObject(const ::zqk::JsonValue& value) override;                                                   \
    void writeText(::zqk::JsonTextWriter& writer) const override;

// The JSON reader and writers of a record, in one source file of the library (so that the
// field-table code is compiled there once, not in every file that uses the record). That
// file includes zqk_api/exc/json_fields_text.h, the text writer's half.
#define ZQK_EXC_DEFINE_RECORD(Record)                                                                            \
    void Record::writeObject(::zqk::JsonValue& value, ::zqk::JsonAllocator& allocator) const {                   \
        ::zqk::json::writeRecord(*this, value, allocator);                                                       \
    }                                                                                                            \
    void Record::writeText(::zqk::JsonTextWriter& writer) const { ::zqk::json::writeRecordText(*this, writer); } \
    void Record::readObject(const ::zqk::JsonValue& value) { ::zqk::json::readRecord(*this, value); }

#define ZQK_EXC_DEFINE_OBJECT(Record)                                                                            \
    void Record::writeObject(::zqk::JsonValue& value, ::zqk::JsonAllocator& allocator) const {                   \
        ::zqk::json::writeRecord(*this, value, allocator);                                                       \
    }                                                                                                            \
    void Record::writeText(::zqk::JsonTextWriter& writer) const { ::zqk::json::writeRecordText(*this, writer); } \
    void Record::readObject(const ::zqk::JsonValue& value) { ::zqk::json::readExchangeObject(*this, value); }

// A record without fields of its own beyond its base's.
#define ZQK_EXC_NO_FIELDS(F)
