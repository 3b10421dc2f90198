#include "zqk_api/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <iterator>

namespace zqk {
namespace {

constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

std::string narrowAscii(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

void parseJson(std::wstring_view text, JsonDocument& document) {
    // The reader needs a terminated buffer; a view may not be one.
    std::wstring copy(text);
    rapidjson::GenericStringStream<JsonEncoding> stream(copy.c_str());
    document.ParseStream<kParseFlags, JsonEncoding>(stream);
    if (document.HasParseError()) {
        throw JsonReadError("JSON parse error at offset " + std::to_string(document.GetErrorOffset()) + ": " +
                            narrowAscii(rapidjson::GetParseError_En(document.GetParseError())));
    }
    // An embedded NUL ends the reader early; what follows it must not be ignored silently.
    if (copy.find(L'\0') != std::wstring::npos) {
        throw JsonReadError("JSON parse error: the text holds a NUL character");
    }
}

void parseJson(std::wistream& in, JsonDocument& document) {
    std::wstring text{std::istreambuf_iterator<wchar_t>(in), std::istreambuf_iterator<wchar_t>()};
    parseJson(text, document);
}

std::wstring toJsonText(const JsonValue& value) {
    rapidjson::GenericStringBuffer<JsonEncoding> buffer;
    rapidjson::Writer<rapidjson::GenericStringBuffer<JsonEncoding>, JsonEncoding, JsonEncoding> writer(buffer);
    value.Accept(writer);
    return std::wstring(buffer.GetString(), buffer.GetSize() / sizeof(wchar_t));
}

void writeJson(std::wostream& out, const JsonValue& value) {
    rapidjson::GenericStringBuffer<JsonEncoding> buffer;
    rapidjson::Writer<rapidjson::GenericStringBuffer<JsonEncoding>, JsonEncoding, JsonEncoding> writer(buffer);
    value.Accept(writer);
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
