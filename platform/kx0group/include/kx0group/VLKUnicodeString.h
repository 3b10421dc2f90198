/*
 * Value types that carry text in narrow and wide form. VLKString keeps its bytes as given and
 * checks nothing; VLKUnicodeString converts narrow text on the way in and back again in ToUtf8, so
 * equality and order between two of them are decided on the wide text.
 */
#pragma once
// Text types of the framework: VLKString holds narrow (UTF-8) text, VLKUnicodeString wide text.
#include <ostream>
#include <string>

class VLKString {
public:
    VLKString() = default;
    // Null becomes empty text, because a std::string must not be built from a null pointer.
    VLKString(const char* text) : text_(text ? text : "") {}
    VLKString(std::string text) : text_(std::move(text)) {}
    const char* CastToCharPtr() const { return text_.c_str(); }
    const std::string& Str() const { return text_; }
    bool IsEmpty() const { return text_.empty(); }
    friend bool operator==(const VLKString&, const VLKString&) = default;

private:
    std::string text_;
};

class VLKUnicodeString {
public:
    VLKUnicodeString() = default;
    // Narrow text is UTF-8; malformed bytes become U+FFFD.
    VLKUnicodeString(const char* utf8);
    // Passes through c_str(), so the text ends at the first NUL byte: the bytes a, b, NUL, c give
    // "ab".
    VLKUnicodeString(const std::string& utf8) : VLKUnicodeString(utf8.c_str()) {}
    VLKUnicodeString(std::wstring text) : text_(std::move(text)) {}
    VLKUnicodeString(const wchar_t* text) : text_(text ? text : L"") {}

    bool IsEmpty() const { return text_.empty(); }
    const std::wstring& Wide() const { return text_; }
    std::string ToUtf8() const;
    friend bool operator==(const VLKUnicodeString&, const VLKUnicodeString&) = default;
    friend auto operator<=>(const VLKUnicodeString& a, const VLKUnicodeString& b) { return a.text_ <=> b.text_; }
    friend std::ostream& operator<<(std::ostream& os, const VLKUnicodeString& s) { return os << s.ToUtf8(); }

private:
    std::wstring text_;
};
