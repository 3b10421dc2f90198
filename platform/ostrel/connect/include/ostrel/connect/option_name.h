#pragma once
// The name of an older-API text option.
#include <string>

class QOBIOptionName {
public:
    explicit QOBIOptionName(const char* name) : m_name(name != nullptr ? name : "") {}
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};
