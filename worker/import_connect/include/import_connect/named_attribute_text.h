#pragma once
// Texts of the kernel's named attributes, narrow or wide, as the older-API importers read
// names, ids and material texts.
#include <string>

class ENTITY;

namespace zqk::ostrel::connect {

// Narrow kernel text widened byte for byte, each byte taken unsigned (Latin-1): 0xE9 gives
// U+00E9. Null gives empty text.
std::wstring widenNarrowAttributeText(const char* bytes);

// The text of the entity's named attribute `name`: a wide attribute's value, a narrow one's
// widened as above, empty for a null entity or name, a failed look-up, no such attribute or
// one of another kind.
std::wstring readNamedAttributeText(const ENTITY* entity, const char* name);

}  // namespace zqk::ostrel::connect
