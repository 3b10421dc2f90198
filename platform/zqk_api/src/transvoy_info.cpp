/*
 * Carries the information record, with its module records and format lists, to and from JSON, as a
 * value or as stream text. The stream methods parse or build a document and leave the rest to the
 * value methods. Missing members of the two records read as empty or zero, while a wrong type
 * among them throws.
 */
#include "zqk_api/transvoy_info.h"

namespace zqk {
namespace {

// key serves the lookup, and what repeats it in narrow form for the error message.
std::wstring textMember(const JsonValue& value, const wchar_t* key, const char* what) {
    const JsonValue* member = findMember(value, key);
    if (!member) return {};
    if (!member->IsString()) throw JsonReadError(std::string("member '") + what + "' must be a text");
    return std::wstring(member->GetString(), member->GetStringLength());
}

int intMember(const JsonValue& value, const wchar_t* key, const char* what) {
    const JsonValue* member = findMember(value, key);
    if (!member) return 0;
    // IsInt refuses fractions and numbers beyond 32 bits, so 3000000000 throws instead of being
    // cut.
    if (!member->IsInt()) throw JsonReadError(std::string("member '") + what + "' must be a 32-bit integer");
    return member->GetInt();
}

// Null means the member is missing, so callers test the pointer before they loop.
const JsonValue* arrayMember(const JsonValue& value, const wchar_t* key, const char* what) {
    const JsonValue* member = findMember(value, key);
    if (member && !member->IsArray()) throw JsonReadError(std::string("member '") + what + "' must be an array");
    return member;
}

JsonValue formatArray(const FormatList& formats, JsonAllocator& allocator) {
    JsonValue list(rapidjson::kArrayType);
    for (const FormatPtr& format : formats) {
        // Null entries are left out, so a list read back can be shorter than the one written.
        if (!format) continue;
        JsonValue item;
        format->writeObject(item, allocator);
        list.PushBack(item, allocator);
    }
    return list;
}

FormatList readFormats(const JsonValue& value, const wchar_t* key, const char* what) {
    FormatList formats;
    if (const JsonValue* list = arrayMember(value, key, what)) {
        // One bad item throws out of Format::fromJson and fails the whole list.
        for (const JsonValue& item : list->GetArray()) formats.push_back(Format::fromJson(item));
    }
    return formats;
}

}  // namespace

void ThirdpartyCore::writeJson(JsonValue& value, JsonAllocator& allocator) const {
    value.SetObject();
    addString(value, L"name", m_name, allocator);
    addString(value, L"version", m_version, allocator);
}

void ThirdpartyCore::readJson(const JsonValue& value) {
    if (!value.IsObject()) throw JsonReadError("a module record must be a JSON object");
    std::wstring name = textMember(value, L"name", "name");
    std::wstring version = textMember(value, L"version", "version");
    // Set only after both reads, which may throw, so name and version change together.
    m_name = std::move(name);
    m_version = std::move(version);
}

void ThirdpartyCore::writeObject(std::wostream& out) const {
    JsonDocument document;
    // The document is both the value to fill and the owner of the allocator, so the texts copied
    // into it live until the write below is done.
    writeJson(document, document.GetAllocator());
    zqk::writeJson(out, document);
}

void ThirdpartyCore::readObject(std::wistream& in) {
    JsonDocument document;
    parseJson(in, document);
    readJson(document);
}

void TransvoyInfo::writeJson(JsonValue& value, JsonAllocator& allocator) const {
    value.SetObject();
    addString(value, L"name", name, allocator);
    addString(value, L"version", version, allocator);
    // The JSON key is 'interface', unlike the field's name; readJson must use the same key.
    value.AddMember(L"interface", requestedInterface, allocator);
    JsonValue moduleList(rapidjson::kArrayType);
    for (const auto& module : modules) {
        if (!module) continue;
        JsonValue item;
        module->writeJson(item, allocator);
        moduleList.PushBack(item, allocator);
    }
    value.AddMember(L"modules", moduleList, allocator);
    value.AddMember(L"parasolidMode", parasolidMode, allocator);
    value.AddMember(L"modelerMajorVersion", modelerMajorVersion, allocator);
    // The list must come from the allocator used for value, since AddMember moves it in without
    // copying.
    value.AddMember(L"importFormats", formatArray(importFormats, allocator), allocator);
    value.AddMember(L"exportFormats", formatArray(exportFormats, allocator), allocator);
}

void TransvoyInfo::readJson(const JsonValue& value) {
    if (!value.IsObject()) throw JsonReadError("an information record must be a JSON object");
    // Built aside: a bad module or format found late leaves this object untouched. Members missing
    // from value do not keep their old content.
    TransvoyInfo read;
    read.name = textMember(value, L"name", "name");
    read.version = textMember(value, L"version", "version");
    read.requestedInterface = intMember(value, L"interface", "interface");
    if (const JsonValue* list = arrayMember(value, L"modules", "modules")) {
        for (const JsonValue& item : list->GetArray()) {
            auto module = std::make_shared<ThirdpartyCore>();
            module->readJson(item);
            read.modules.push_back(std::move(module));
        }
    }
    read.parasolidMode = intMember(value, L"parasolidMode", "parasolidMode");
    read.modelerMajorVersion = intMember(value, L"modelerMajorVersion", "modelerMajorVersion");
    read.importFormats = readFormats(value, L"importFormats", "importFormats");
    read.exportFormats = readFormats(value, L"exportFormats", "exportFormats");
    *this = std::move(read);
}

void TransvoyInfo::writeObject(std::wostream& out) const {
    JsonDocument document;
    writeJson(document, document.GetAllocator());
    zqk::writeJson(out, document);
}

void TransvoyInfo::readObject(std::wistream& in) {
    JsonDocument document;
    parseJson(in, document);
    readJson(document);
}

}  // namespace zqk
