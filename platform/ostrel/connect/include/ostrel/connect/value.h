#pragma once
// A value of the older API: an option's value or a header field.
#include <cstdint>
#include <string>
#include <variant>

class QOBIValue {
public:
    // What GetType answers.
    static constexpr int kTypeNone = 0;
    static constexpr int kTypeInt = 1;
    static constexpr int kTypeDouble = 2;
    static constexpr int kTypeString = 3;  // narrow text
    static constexpr int kTypeWString = 4;
    static constexpr int kTypeBool = 5;

    QOBIValue() = default;
    QOBIValue(const char* text) : m_value(std::string(text != nullptr ? text : "")) {}
    QOBIValue(const wchar_t* text) : m_value(std::wstring(text != nullptr ? text : L"")) {}
    QOBIValue(std::int32_t number) : m_value(number) {}
    QOBIValue(double number) : m_value(number) {}
    QOBIValue(bool flag) : m_value(flag) {}

    int GetType() const;
    // Each getter answers its kind's value, or the kind's empty value for another type.
    std::string GetString() const;
    std::wstring GetWString() const;
    std::int32_t GetInt() const;
    double GetDouble() const;
    bool GetBool() const;

private:
    std::variant<std::monostate, std::int32_t, double, std::string, std::wstring, bool> m_value;
};
