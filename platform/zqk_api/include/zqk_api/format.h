#pragma once
#include "zqk_api/json.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zqk {

// One file format of a converter: a display name and the file endings it accepts.
class Format {
public:
    // Endings are given without the dot, in lower case. With versionSuffix, a trailing
    // ".<digits>" after the ending is accepted too (files that keep numbered versions,
    // "bracket.prt.12").
    Format(std::wstring name, std::vector<std::wstring> extensions, bool versionSuffix = false);

    const std::wstring& name() const { return m_name; }
    const std::vector<std::wstring>& extensions() const { return m_extensions; }
    bool acceptsVersionSuffix() const { return m_versionSuffix; }

    // Whether the file belongs to the format, from its name alone: the last component of the
    // path (after '/' or '\') ends, case-insensitively, with "." and one of the endings, and
    // has something before that dot. The file is not opened.
    bool is(std::wstring_view path) const;

    void writeObject(JsonValue& value, JsonAllocator& allocator) const;
    // Reads a format written by writeObject; raises JsonReadError when it is not one.
    static std::shared_ptr<Format> fromJson(const JsonValue& value);

    bool operator==(const Format& other) const = default;

private:
    std::wstring m_name;
    std::vector<std::wstring> m_extensions;
    bool m_versionSuffix;
};

using FormatPtr = std::shared_ptr<Format>;
using FormatList = std::vector<FormatPtr>;

}  // namespace zqk
