#pragma once
#include <string>

// Stands in for the engine's wide string of the newer API. ToWChar gives the NUL-terminated
// text; units after an embedded NUL belong to the string but not to what ToWChar shows.
class QOBOstWString {
public:
    QOBOstWString() = default;
    QOBOstWString(const wchar_t* text) : m_text(text ? text : L"") {}
    QOBOstWString(std::wstring text) : m_text(std::move(text)) {}

    const wchar_t* ToWChar() const { return m_text.c_str(); }
    std::size_t Length() const { return m_text.size(); }
    bool IsEmpty() const { return m_text.empty(); }

private:
    std::wstring m_text;
};
