#pragma once
// Reads a JSON document straight into a typed struct, driven by the structs' member lists.
//
// RapidJSON's SAX reader hands over one token at a time (numbers as their text); a stack of
// frames, one per open object or array, knows where each value goes, and no DOM is built.
// The reader recurses once per container, but the handler refuses a container past the
// nesting limit before the reader goes into it, so hostile nesting stops at the limit with
// a bounded stack.
#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "in_place_stream.h"
#include "short_real.h"
#include "ostrel/model/model_io.h"

namespace ostrel::model::detail {

class ReadState;

struct Token {
    enum Kind { Flag, Number, Text } kind;
    bool flag = false;
    std::string_view text;
};

struct FieldTable;

// How values of one C++ type are read.
struct TypeOps {
    enum Shape { Scalar, Object, Array } shape;
    const char* expected;  // "an integer", "an object" ...: for type errors
    void (*scalar)(void* target, const Token& token, ReadState& state, const Bounds* bounds) = nullptr;
    const FieldTable& (*fields)() = nullptr;
    void* (*element)(void* target, std::size_t index, ReadState& state) = nullptr;
    const TypeOps& (*elementOps)() = nullptr;
    void (*closeArray)(void* target, std::size_t count, ReadState& state) = nullptr;
    bool recordsOffset = false;
    // Arrays of scalars: reads the next element (`count` so far) straight from its token,
    // the bulk of a model file (mesh coordinates, indices).
    void (*scalarElement)(void* target, std::size_t& count, const Token& token, ReadState& state,
                          const Bounds* bounds) = nullptr;
};

struct Field {
    std::string_view name;
    const TypeOps& (*ops)();
    std::ptrdiff_t offset;
    void* (*prepare)(void* member);  // makes an optional member present; identity otherwise
    std::optional<Bounds> bounds;
};

struct FieldTable {
    std::vector<Field> fields;
    const Field* find(std::string_view name, std::size_t& index) const {
        for (index = 0; index < fields.size(); ++index) {
            if (fields[index].name == name) return &fields[index];
        }
        return nullptr;
    }
};

template <class T>
const TypeOps& opsOf();

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Inner = T;
};

// Builds a struct's field table from its member list, by the members' places in a probe.
template <class T>
struct TableBuilder {
    const T* probe;
    FieldTable* table;
    template <class M>
    void operator()(std::string_view name, const M& member, std::optional<Bounds> bounds = std::nullopt) {
        const std::ptrdiff_t offset = reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(probe);
        if constexpr (IsOptional<M>::value) {
            using Inner = typename IsOptional<M>::Inner;
            table->fields.push_back(
                {name, &opsOf<Inner>, offset, [](void* m) -> void* { return &static_cast<M*>(m)->emplace(); }, bounds});
        } else {
            table->fields.push_back({name, &opsOf<M>, offset, [](void* m) { return m; }, bounds});
        }
    }
};

template <class T>
const FieldTable& fieldsOf() {
    static const FieldTable table = [] {
        FieldTable t;
        const T probe{};
        TableBuilder<T> builder{&probe, &t};
        T::members(probe, builder);
        if (t.fields.size() > 64) throw std::logic_error("a model struct has more than 64 members");
        return t;
    }();
    return table;
}

// The reader's position and what it has learnt on the way.
class ReadState {
public:
    ReadState(InPlaceStream& stream, std::size_t base) : m_stream(stream), m_base(base) {}

    [[noreturn]] void fail(const std::string& message, bool atContainer = false) const {
        throw ModelError(path(atContainer), offset(), message);
    }
    // Handlers of brackets run just past the bracket; their errors name the bracket.
    std::size_t offset() const { return m_base + m_stream.scanned() - (atBracket ? 1 : 0); }
    bool atBracket = false;
    void noteTokenEnd(const char* end) { m_stream.markTokenEnd(end); }
    // The path of the value being read; `atContainer` names the innermost container itself,
    // `nextElement` the element an array expects next (for errors of the JSON syntax).
    std::string path(bool atContainer = false, bool nextElement = false) const;

    struct Frame {
        void* target;
        const TypeOps* ops;
        const Field* field = nullptr;    // the member being read (objects)
        std::uint64_t seen = 0;          // members read so far (objects)
        std::size_t count = 0;           // elements read so far (arrays)
        const Bounds* bounds = nullptr;  // the array's member bounds, for its elements
        std::size_t nextField = 0;       // the member expected next: canonical files keep list order
    };
    std::vector<Frame> frames;
    // Where objects of types that record their offset begin, by JSON path.
    std::unordered_map<std::string, std::size_t> offsets;
    // The elements of the open array of plain scalars, moved into their vector in one
    // allocation when it closes. Such an array holds no container, so one buffer serves all.
    std::vector<unsigned char> scalars;

private:
    InPlaceStream& m_stream;
    std::size_t m_base;
};

// ---- scalars ----------------------------------------------------------------------------

inline void expectKind(const Token& token, Token::Kind kind, const char* expected, ReadState& state) {
    if (token.kind != kind) state.fail(std::string("expected ") + expected);
}

template <class T>
void readInteger(void* target, const Token& token, ReadState& state, const Bounds* bounds) {
    expectKind(token, Token::Number, "an integer", state);
    using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
    Wide value{};
    const auto [end, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    if (ec != std::errc() || end != token.text.data() + token.text.size()) {
        // A fraction or an exponent is the wrong type whatever the digits.
        if (token.text.find_first_of(".eE") != std::string_view::npos) state.fail("expected an integer");
        state.fail("integer out of range");
    }
    if (value < static_cast<Wide>(std::numeric_limits<T>::min()) ||
        value > static_cast<Wide>(std::numeric_limits<T>::max())) {
        state.fail("integer out of range");
    }
    if (bounds) {
        const bool fits = std::is_signed_v<T> || static_cast<std::uint64_t>(value) <= std::uint64_t{INT64_MAX};
        const std::int64_t wide = static_cast<std::int64_t>(value);
        if (!fits || wide < bounds->min || wide > bounds->max) {
            state.fail("integer out of range " + std::to_string(bounds->min) + " to " + std::to_string(bounds->max));
        }
    }
    *static_cast<T*>(target) = static_cast<T>(value);
}

template <class T>
void readReal(void* target, const Token& token, ReadState& state, const Bounds*) {
    expectKind(token, Token::Number, "a number", state);
    T value{};
    if (!readShortReal(token.text, value)) {
        const auto [end, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
        if (ec != std::errc() || end != token.text.data() + token.text.size() || !std::isfinite(value)) {
            state.fail(std::is_same_v<T, float> ? "number out of the range of a 32-bit float" : "number out of range");
        }
    }
    *static_cast<T*>(target) = value;
}

void readBool(void* target, const Token& token, ReadState& state, const Bounds*);
void readString(void* target, const Token& token, ReadState& state, const Bounds*);
void readFileName(void* target, const Token& token, ReadState& state, const Bounds*);
void readKernelData(void* target, const Token& token, ReadState& state, const Bounds*);

// ---- the ops of each type -----------------------------------------------------------------

template <class T>
struct OpsFor;

template <>
struct OpsFor<bool> {
    static constexpr TypeOps ops{TypeOps::Scalar, "true or false", &readBool};
};
template <>
struct OpsFor<std::string> {
    static constexpr TypeOps ops{TypeOps::Scalar, "a string", &readString};
};
template <>
struct OpsFor<FileName> {
    static constexpr TypeOps ops{TypeOps::Scalar, "a file name", &readFileName};
};
template <>
struct OpsFor<KernelData> {
    static constexpr TypeOps ops{TypeOps::Scalar, "base64 kernel file data", &readKernelData};
};
template <class T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)struct OpsFor<T> {
    static constexpr TypeOps ops{TypeOps::Scalar, "an integer", &readInteger<T>};
};
template <class T>
requires std::is_floating_point_v<T>
struct OpsFor<T> {
    static constexpr TypeOps ops{TypeOps::Scalar, "a number", &readReal<T>};
};
// The element reader of an array of T when T is a scalar, else none.
template <class T, void* (*element)(void*, std::size_t, ReadState&)>
constexpr auto scalarElementOf() {
    using Reader = void (*)(void*, std::size_t&, const Token&, ReadState&, const Bounds*);
    if constexpr (OpsFor<T>::ops.shape == TypeOps::Scalar) {
        return static_cast<Reader>(
            [](void* target, std::size_t& count, const Token& token, ReadState& state, const Bounds* bounds) {
                void* value = element(target, count, state);
                ++count;  // before reading, so that an error names this element
                OpsFor<T>::ops.scalar(value, token, state, bounds);
            });
    } else {
        return static_cast<Reader>(nullptr);
    }
}

inline void checkArrayElements(std::size_t index, ReadState& state) {
    if (index >= Limits::kArrayElements)
        state.fail("more than " + std::to_string(Limits::kArrayElements) + " elements");
}

template <class T>
struct OpsFor<std::vector<T>> {
    static void* element(void* target, std::size_t index, ReadState& state) {
        auto& list = *static_cast<std::vector<T>*>(target);
        checkArrayElements(index, state);
        return &list.emplace_back();
    }
    static constexpr TypeOps ops{TypeOps::Array, "an array", nullptr,
                                 nullptr,        &element,   &opsOf<T>,
                                 nullptr,        false,      scalarElementOf<T, &element>()};
};
// Numbers gather in the state's buffer, so that their vector is allocated once, at its
// size, instead of growing element by element.
template <class T>
requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)struct OpsFor<std::vector<T>> {
    static void* element(void*, std::size_t index, ReadState& state) {
        checkArrayElements(index, state);
        // The buffer only grows (geometrically, as a vector does): what an earlier array left
        // behind is overwritten.
        const std::size_t needed = (index + 1) * sizeof(T);
        if (state.scalars.size() < needed) state.scalars.resize(needed);
        return state.scalars.data() + index * sizeof(T);
    }
    static void close(void* target, std::size_t count, ReadState& state) {
        if (count == 0) return;
        auto& list = *static_cast<std::vector<T>*>(target);
        const std::size_t before = list.size();
        list.resize(before + count);
        std::memcpy(list.data() + before, state.scalars.data(), count * sizeof(T));
    }
    static constexpr TypeOps ops{TypeOps::Array, "an array", nullptr,
                                 nullptr,        &element,   &opsOf<T>,
                                 &close,         false,      scalarElementOf<T, &element>()};
};
template <class T, std::size_t N>
struct OpsFor<std::array<T, N>> {
    static void* element(void* target, std::size_t index, ReadState& state) {
        if (index >= N) state.fail(std::to_string(N) + " elements expected", true);
        return &(*static_cast<std::array<T, N>*>(target))[index];
    }
    static void close(void*, std::size_t count, ReadState& state) {
        if (count != N) state.fail(std::to_string(N) + " elements expected", true);
    }
    static constexpr TypeOps ops{TypeOps::Array, "an array", nullptr,
                                 nullptr,        &element,   &opsOf<T>,
                                 &close,         false,      scalarElementOf<T, &element>()};
};
// Accepts any member list, to tell structs with one from other types.
struct AnyVisitor {
    template <class M>
    void operator()(std::string_view, const M&, std::optional<Bounds> = std::nullopt) {}
};
template <class T>
requires requires(const T& t, AnyVisitor& v) { T::members(t, v); }
struct OpsFor<T> {
    static constexpr bool recordsOffset = requires { T::kRecordsOffset; };
    static constexpr TypeOps ops{TypeOps::Object, "an object", nullptr, &fieldsOf<T>,
                                 nullptr,         nullptr,     nullptr, recordsOffset};
};

template <class T>
const TypeOps& opsOf() {
    return OpsFor<T>::ops;
}

// ---- the SAX handler ------------------------------------------------------------------------

class MemberHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberHandler> {
public:
    MemberHandler(ReadState& state, void* root, const TypeOps& rootOps)
        : m_state(state), m_root(root), m_rootOps(rootOps) {}

    bool Null() { return scalarWrongType(); }
    bool Bool(bool b) { return scalar(Token{Token::Flag, b, {}}); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        m_state.noteTokenEnd(text + length);
        return scalar(Token{Token::Number, false, std::string_view(text, length)});
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return scalar(Token{Token::Text, false, std::string_view(text, length)});
    }
    bool StartObject() { return open(TypeOps::Object); }
    bool Key(const char* text, rapidjson::SizeType length, bool);
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(TypeOps::Array); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    // Never reached with numbers read as text; kept so that a reader without that flag fails.
    bool Default() { m_state.fail("unexpected value"); }

private:
    struct Slot {
        void* target;
        const TypeOps* ops;
        const Bounds* bounds;
    };
    Slot nextSlot();
    bool scalar(const Token& token);
    bool scalarWrongType();
    bool open(TypeOps::Shape shape);
    bool close();

    ReadState& m_state;
    void* m_root;
    const TypeOps& m_rootOps;
    bool m_rootTaken = false;
};

// Reads `json` (the bytes after the signature line, which start at file offset `base`) into
// `root`, parsing in place: the bytes are overwritten. Raises ModelError.
void readMembers(char* json, std::size_t size, std::size_t base, void* root, const TypeOps& rootOps,
                 std::unordered_map<std::string, std::size_t>* offsets);

}  // namespace ostrel::model::detail
