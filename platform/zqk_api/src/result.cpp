/*
 * Carries a result's code, message and finished flag to and from JSON, as a value or as stream
 * text. The stream methods go through a document and the value methods, so both forms have the
 * same members.
 */
#include "zqk_api/result.h"

namespace zqk {

void Result::writeJson(JsonValue& value, JsonAllocator& allocator) const {
    value.SetObject();
    value.AddMember(L"code", code, allocator);
    addString(value, L"message", message, allocator);
    value.AddMember(L"finished", finished, allocator);
}

void Result::readJson(const JsonValue& value) {
    if (!value.IsObject()) throw JsonReadError("a result must be a JSON object");
    // Filled aside, so a throw leaves this object as it was; a missing member gets the default of
    // a new Result, not the old value.
    Result read;
    if (const JsonValue* member = findMember(value, L"code")) {
        if (!member->IsInt()) throw JsonReadError("member 'code' of the result must be a 32-bit integer");
        read.code = member->GetInt();
    }
    if (const JsonValue* member = findMember(value, L"message")) {
        if (!member->IsString()) throw JsonReadError("member 'message' of the result must be a text");
        read.message.assign(member->GetString(), member->GetStringLength());
    }
    if (const JsonValue* member = findMember(value, L"finished")) {
        if (!member->IsBool()) throw JsonReadError("member 'finished' of the result must be true or false");
        read.finished = member->GetBool();
    }
    *this = std::move(read);
}

void Result::writeObject(std::wostream& out) const {
    JsonDocument document;
    writeJson(document, document.GetAllocator());
    // The qualifier is needed: the member writeJson hides the free function.
    zqk::writeJson(out, document);
}

void Result::readObject(std::wistream& in) {
    JsonDocument document;
    parseJson(in, document);
    readJson(document);
}

}  // namespace zqk
