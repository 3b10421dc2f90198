/*
 * Finds a named attribute on an entity and returns its text as a wide string; a null argument, a
 * failed lookup and an attribute of another kind all give an empty string.
 */
#include "import_connect/named_attribute_text.h"

#include "tesk/attributes.h"

namespace zqk::ostrel::connect {

std::wstring widenNarrowAttributeText(const char* bytes) {
    std::wstring text;
    if (!bytes) return text;
    // The step through unsigned char keeps bytes above 127 positive: 0xE9 becomes 0x00E9, where a
    // signed char would be sign-extended.
    for (const char* at = bytes; *at; ++at) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*at)));
    return text;
}

std::wstring readNamedAttributeText(const ENTITY* entity, const char* name) {
    if (!entity || !name) return {};
    ATTRIB_GEN_NAME* found = nullptr;
    if (!api_find_named_attribute(entity, name, found).ok() || !found) return {};
    if (is_ATTRIB_GEN_WSTRING(found)) {
        const wchar_t* value = static_cast<const ATTRIB_GEN_WSTRING*>(found)->value();
        return value ? value : L"";
    }
    if (is_ATTRIB_GEN_STRING(found))
        return widenNarrowAttributeText(static_cast<const ATTRIB_GEN_STRING*>(found)->value());
    return {};
}

}  // namespace zqk::ostrel::connect
