/*
 * Compares interface identifiers field by field and formats them as braced hexadecimal text.
 */
#include "kx0group/VLKIID.h"

#include <cstdio>
#include <cstring>

bool operator==(const VLKIID& a, const VLKIID& b) noexcept {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

std::string VLKIIDToString(const VLKIID& iid) {
    // The text takes 38 characters: 32 digits, four dashes and two braces. With the terminator
    // that is 39, within the 40 available.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", iid.Data1, iid.Data2,
                  iid.Data3, iid.Data4[0], iid.Data4[1], iid.Data4[2], iid.Data4[3], iid.Data4[4], iid.Data4[5],
                  iid.Data4[6], iid.Data4[7]);
    return text;
}
