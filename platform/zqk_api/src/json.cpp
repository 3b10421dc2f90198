#include "zqk_api/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>


namespace zqk {
namespace {

// Full precision: a double written by the writer must read back to the same bits.
constexpr unsigned kParseFlags =
    rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;

// A read-only RapidJSON input stream over a view, so the text is parsed in place without
// a terminated copy. Past the end it reads as NUL, which ends the document.
class ViewStream {
public:
    using Ch = wchar_t;
    explicit ViewStream(std::wstring_view text) : text_(text) {}
    Ch Peek() const { return position_ < text_.size() ? text_[position_] : L'\0'; }
    Ch Take() { return position_ < text_.size() ? text_[position_++] : L'\0'; }
    std::size_t Tell() const { return position_; }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    std::wstring_view text_;
    std::size_t position_ = 0;
};

std::string narrowAscii(const char* text) { return text ? std::string(text) : std::string(); }

// The writer stops at a value it cannot write (RapidJSON refuses NaN and infinities) and
// leaves the text cut off there; such a text is never handed on.
void writeInto(rapidjson::GenericStringBuffer<JsonEncoding>& buffer, const JsonValue& value) {
    rapidjson::Writer<rapidjson::GenericStringBuffer<JsonEncoding>, JsonEncoding, JsonEncoding> writer(buffer);
    if (!value.Accept(writer)) {
        throw JsonWriteError("JSON write error: the value holds a number that JSON cannot carry (NaN or infinite)");
    }
}

}  // namespace

void parseJson(std::wstring_view text, JsonDocument& document) {
    ViewStream stream(text);
    document.ParseStream<kParseFlags, JsonEncoding>(stream);
    if (document.HasParseError()) {
        throw JsonReadError("JSON parse error at offset " + std::to_string(document.GetErrorOffset()) + ": " +
                            narrowAscii(rapidjson::GetParseError_En(document.GetParseError())));
    }
    // An embedded NUL ends the reader early; what follows it must not be ignored silently.
    if (text.find(L'\0') != std::wstring_view::npos) {
        throw JsonReadError("JSON parse error: the text holds a NUL character");
    }
}

void parseJson(std::wistream& in, JsonDocument& document) {
    // Read in large blocks: a character-by-character copy costs more than the parse.
    std::wstring text;
    constexpr std::streamsize kBlock = 1 << 16;
    for (;;) {
        const std::size_t used = text.size();
        text.resize(used + kBlock);
        const std::streamsize got = in.rdbuf() ? in.rdbuf()->sgetn(text.data() + used, kBlock) : 0;
        text.resize(used + static_cast<std::size_t>(got));
        if (got < kBlock) break;
    }
    parseJson(text, document);
}

std::wstring toJsonText(const JsonValue& value) {
    rapidjson::GenericStringBuffer<JsonEncoding> buffer;
    writeInto(buffer, value);
    return std::wstring(buffer.GetString(), buffer.GetSize() / sizeof(wchar_t));
}

void writeJson(std::wostream& out, const JsonValue& value) {
    rapidjson::GenericStringBuffer<JsonEncoding> buffer;
    writeInto(buffer, value);
    out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize() / sizeof(wchar_t)));
}

const JsonValue* findMember(const JsonValue& object, const wchar_t* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::optional<std::wstring> readString(const JsonValue& object, const wchar_t* key) {
    const JsonValue* value = findMember(object, key);
    if (!value || !value->IsString()) return std::nullopt;
    return std::wstring(value->GetString(), value->GetStringLength());
}

std::optional<std::int64_t> readInt(const JsonValue& object, const wchar_t* key) {
    const JsonValue* value = findMember(object, key);
    if (!value || !value->IsInt64()) return std::nullopt;
    return value->GetInt64();
}

std::optional<bool> readBool(const JsonValue& object, const wchar_t* key) {
    const JsonValue* value = findMember(object, key);
    if (!value || !value->IsBool()) return std::nullopt;
    return value->GetBool();
}

JsonValue makeString(std::wstring_view text, JsonAllocator& allocator) {
    JsonValue value;
    value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    return value;
}

void addString(JsonValue& object, const wchar_t* key, std::wstring_view text, JsonAllocator& allocator) {
    object.AddMember(JsonValue(key, allocator), makeString(text, allocator), allocator);
}

}  // namespace zqk
