#pragma once
// JSON values of the library: wide (wchar_t) strings, memory-pool storage.
// On this platform wchar_t holds one code point, so the in-memory encoding is UTF-32 over
// wchar_t; texts that leave the process are converted by the transport, not here.
#include <rapidjson/document.h>
#include <rapidjson/encodings.h>

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zqk {

using JsonEncoding = rapidjson::UTF32<wchar_t>;
using JsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;
using JsonValue = rapidjson::GenericValue<JsonEncoding, JsonAllocator>;
using JsonDocument = rapidjson::GenericDocument<JsonEncoding, JsonAllocator>;

// Raised when a text is not JSON, or not the JSON a reader expects. The message names what
// was wrong and where, in plain words, so it can be handed to the parent as it is.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a value cannot be written as JSON text (a NaN or an infinite number). Nothing
// of the text is written then: a cut-off text must never leave the process.
class JsonWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole text; anything after the single root value is an error. Nesting is parsed
// iteratively, so deep input cannot exhaust the stack.
void parseJson(std::wstring_view text, JsonDocument& document);
// Reads the rest of the stream and parses it as above.
void parseJson(std::wistream& in, JsonDocument& document);
// Compact text of a value; both raise JsonWriteError for a value they cannot write, and
// writeJson then writes nothing to the stream.
std::wstring toJsonText(const JsonValue& value);
void writeJson(std::wostream& out, const JsonValue& value);

// Member access that never throws; absent members and members of another type give nothing.
const JsonValue* findMember(const JsonValue& object, const wchar_t* key);
std::optional<std::wstring> readString(const JsonValue& object, const wchar_t* key);
std::optional<std::int64_t> readInt(const JsonValue& object, const wchar_t* key);
std::optional<bool> readBool(const JsonValue& object, const wchar_t* key);

// Adds a copied string member.
void addString(JsonValue& object, const wchar_t* key, std::wstring_view text, JsonAllocator& allocator);
JsonValue makeString(std::wstring_view text, JsonAllocator& allocator);

}  // namespace zqk
