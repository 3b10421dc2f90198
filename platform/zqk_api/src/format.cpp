/*
 * Tells from a file name's ending whether a path belongs to a format, and carries the format to
 * and from JSON. Format::is cuts the path down to its last part and tries each ending on it, and
 * tries again without a trailing version number where the format asks for that. Only the name
 * counts; the file itself is not opened.
 */
#include "zqk_api/format.h"

namespace zqk {
namespace {

wchar_t asciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool endsWithNoCase(std::wstring_view text, std::wstring_view ending) {
    if (text.size() < ending.size()) return false;
    std::wstring_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (asciiLower(tail[i]) != asciiLower(ending[i])) return false;
    }
    return true;
}

// "name.prt.12" -> "name.prt"; anything else unchanged.
std::wstring_view withoutVersion(std::wstring_view name) {
    std::size_t end = name.size();
    std::size_t digits = 0;
    while (digits < end && name[end - 1 - digits] >= L'0' && name[end - 1 - digits] <= L'9') ++digits;
    // The first two tests keep the index in range: an empty name or one of digits alone would step
    // before its start. "part12" has two digits but a 't' before them, so it stays whole.
    if (digits == 0 || digits == end || name[end - 1 - digits] != L'.') return name;
    return name.substr(0, end - 1 - digits);
}

bool matches(std::wstring_view fileName, const std::wstring& extension) {
    // "." + ending, with at least one character before the dot.
    if (fileName.size() < extension.size() + 2) return false;
    if (!endsWithNoCase(fileName, extension)) return false;
    // The size test above makes this index valid: with the ending "prt", "a.prt" passes at 5
    // characters and ".prt" fails at 4.
    return fileName[fileName.size() - extension.size() - 1] == L'.';
}

}  // namespace

Format::Format(std::wstring name, std::vector<std::wstring> extensions, bool versionSuffix)
    : m_name(std::move(name)), m_extensions(std::move(extensions)), m_versionSuffix(versionSuffix) {}

bool Format::is(std::wstring_view path) const {
    std::size_t slash = path.find_last_of(L"/\\");
    std::wstring_view fileName = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    for (const std::wstring& extension : m_extensions) {
        if (matches(fileName, extension)) return true;
        // With the ending "prt", "bolt.prt.12" fails as it stands and passes once cut to
        // "bolt.prt".
        if (m_versionSuffix && matches(withoutVersion(fileName), extension)) return true;
    }
    return false;
}

void Format::writeObject(JsonValue& value, JsonAllocator& allocator) const {
    value.SetObject();
    addString(value, L"name", m_name, allocator);
    JsonValue extensions(rapidjson::kArrayType);
    for (const std::wstring& extension : m_extensions) extensions.PushBack(makeString(extension, allocator), allocator);
    value.AddMember(L"extensions", extensions, allocator);
    value.AddMember(L"versionSuffix", m_versionSuffix, allocator);
}

// A missing 'extensions' gives a format that matches no path, and a missing or non-boolean
// 'versionSuffix' counts as false; a wrong type elsewhere throws.
std::shared_ptr<Format> Format::fromJson(const JsonValue& value) {
    if (!value.IsObject()) throw JsonReadError("a format must be a JSON object");
    auto name = readString(value, L"name");
    if (!name) throw JsonReadError("a format needs a text member 'name'");
    std::vector<std::wstring> extensions;
    if (const JsonValue* list = findMember(value, L"extensions")) {
        if (!list->IsArray()) throw JsonReadError("member 'extensions' of a format must be an array");
        for (const JsonValue& item : list->GetArray()) {
            if (!item.IsString()) throw JsonReadError("member 'extensions' of a format must hold texts");
            extensions.emplace_back(item.GetString(), item.GetStringLength());
        }
    }
    bool versionSuffix = readBool(value, L"versionSuffix").value_or(false);
    return std::make_shared<Format>(std::move(*name), std::move(extensions), versionSuffix);
}

}  // namespace zqk
