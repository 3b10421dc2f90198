#include "zqk_api/json.h"
#include "zqk_api/json_text_writer.h"

#include <algorithm>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "json_number/json_number.h"

namespace zqk {
namespace {

// Not the parser's full-precision path (it has no range guard). Its plain path is safe but
// only close; every number that is not a 64-bit integer is read again from its text by
// json_number::read, which rounds correctly, so a written double reads back to the same bits.
// (The parser's numbers-as-text mode would do, but it garbles numbers of wide texts.)
constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

// A read-only RapidJSON input stream over a view, so the text is parsed in place without
// a terminated copy. Past the end it reads as NUL, which ends the document.
class ViewStream {
public:
    using Ch = wchar_t;
    explicit ViewStream(std::wstring_view text) : text_(text) {}
    Ch Peek() const { return position_ < text_.size() ? text_[position_] : L'\0'; }
    Ch Take() { return position_ < text_.size() ? text_[position_++] : L'\0'; }
    std::size_t Tell() const { return position_; }
    // The text of the number that ends where the stream stands (the parser reports a number
    // right after its last character). No character of a number can stand before one.
    std::wstring_view numberBeforePosition() const {
        std::size_t start = position_;
        while (start > 0 && isNumberCharacter(text_[start - 1])) --start;
        return text_.substr(start, position_ - start);
    }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    static bool isNumberCharacter(wchar_t c) {
        return (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+' || c == L'e' || c == L'E';
    }

    std::wstring_view text_;
    std::size_t position_ = 0;
};

std::string narrowAscii(const char* text) { return text ? std::string(text) : std::string(); }

// Hands the reader's events to the document; doubles are read again from their text.
class NumberConvertingHandler {
public:
    NumberConvertingHandler(JsonDocument& document, const ViewStream& stream) : document_(document), stream_(stream) {}
    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t u) { return document_.Uint64(u); }
    bool Double(double) {
        const std::wstring_view wide = stream_.numberBeforePosition();
        // The grammar allows only ASCII here; a number of ordinary length is narrowed on the stack.
        char shortDigits[64];
        std::string longDigits;
        std::string_view digits;
        if (wide.size() <= sizeof shortDigits) {
            std::copy(wide.begin(), wide.end(), shortDigits);
            digits = std::string_view(shortDigits, wide.size());
        } else {
            longDigits.assign(wide.begin(), wide.end());
            digits = longDigits;
        }
        const std::optional<json_number::Number> number = json_number::read(digits);
        if (!number) {
            numberTooBig_ = true;
            return false;
        }
        return std::visit(
            [this](auto value) {
                using T = decltype(value);
                if constexpr (std::is_same_v<T, std::int64_t>) return document_.Int64(value);
                else if constexpr (std::is_same_v<T, std::uint64_t>) return document_.Uint64(value);
                else return document_.Double(value);
            },
            *number);
    }
    bool RawNumber(const wchar_t*, rapidjson::SizeType, bool) { return false; }  // not asked for
    bool String(const wchar_t* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool StartObject() { return document_.StartObject(); }
    bool Key(const wchar_t* text, rapidjson::SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }

    bool numberTooBig() const { return numberTooBig_; }

private:
    JsonDocument& document_;
    const ViewStream& stream_;
    bool numberTooBig_ = false;
};

// Feeds one parse into JsonDocument::Populate and keeps what went wrong.
struct ParseIntoDocument {
    ViewStream& stream;
    rapidjson::ParseResult result{};
    bool numberTooBig = false;

    bool operator()(JsonDocument& document) {
        NumberConvertingHandler handler(document, stream);
        rapidjson::GenericReader<JsonEncoding, JsonEncoding> reader;
        result = reader.Parse<kParseFlags>(stream, handler);
        numberTooBig = handler.numberTooBig();
        return !result.IsError();
    }
};

}  // namespace

namespace {

// The writer stops at a value it cannot write (RapidJSON refuses NaN and infinities) and
// leaves the text cut off there; such a text is never handed on.
void writeInto(rapidjson::GenericStringBuffer<JsonEncoding>& buffer, const JsonValue& value) {
    rapidjson::Writer<rapidjson::GenericStringBuffer<JsonEncoding>, JsonEncoding, JsonEncoding> writer(buffer);
    if (!value.Accept(writer)) throwUnwritableNumber();
}

}  // namespace

void throwUnwritableNumber() {
    throw JsonWriteError("JSON write error: the value holds a number that JSON cannot carry (NaN or infinite)");
}

void parseJson(std::wstring_view text, JsonDocument& document) {
    ViewStream stream(text);
    ParseIntoDocument parse{stream};
    document.Populate(parse);
    if (parse.result.IsError()) {
        const rapidjson::ParseErrorCode code = parse.numberTooBig ? rapidjson::kParseErrorNumberTooBig
                                                                  : parse.result.Code();
        throw JsonReadError("JSON parse error at offset " + std::to_string(parse.result.Offset()) + ": " +
                            narrowAscii(rapidjson::GetParseError_En(code)));
    }
    // An embedded NUL ends the reader early; what follows it must not be ignored silently.
    if (text.find(L'\0') != std::wstring_view::npos) {
        throw JsonReadError("JSON parse error: the text holds a NUL character");
    }
}

void parseJson(std::wistream& in, JsonDocument& document) {
    // Read in large blocks: a character-by-character copy costs more than the parse. The
    // first block is what the stream holds at hand (all of a string stream), and one more
    // character, so that a stream read whole needs no second block to see its end.
    std::wstring text;
    std::wstreambuf* const buffer = in.rdbuf();
    if (buffer == nullptr) {
        parseJson(std::wstring_view(), document);
        return;
    }
    constexpr std::streamsize kBlock = 1 << 16;
    const std::streamsize atHand = buffer->in_avail();
    std::streamsize block = atHand > 0 ? atHand + 1 : kBlock;
    for (;;) {
        const std::size_t used = text.size();
        text.resize(used + static_cast<std::size_t>(block));
        const std::streamsize got = buffer->sgetn(text.data() + used, block);
        text.resize(used + static_cast<std::size_t>(got));
        if (got < block) break;
        block = kBlock;
    }
    parseJson(text, document);
}

std::wstring toJsonText(const JsonValue& value) {
    std::wstring text;
    WideTextStream stream(text, 0);
    JsonTextWriter writer(stream);
    if (!value.Accept(writer)) throwUnwritableNumber();
    stream.finish();
    return text;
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
