/*
 * Reads the piece count from a queue header the way std::stoi reads a number: leading blanks and
 * one sign are accepted, and reading stops at the first non-digit, so " 12x" gives 12.
 */
#include "core/frame/queue_header.h"

#include <climits>

#include "core/frame/exceptions.h"

namespace mp {
namespace {

bool isBlank(char16_t u) { return u == u' ' || (u >= u'\t' && u <= u'\r'); }

}  // namespace

int readPieceCount(std::u16string_view digits) {
    std::size_t i = 0;
    while (i < digits.size() && isBlank(digits[i])) ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == u'+' || digits[i] == u'-')) {
        negative = digits[i] == u'-';
        ++i;
    }
    const std::size_t first = i;
    long long value = 0;
    bool outOfRange = false;
    for (; i < digits.size() && digits[i] >= u'0' && digits[i] <= u'9'; ++i) {
        // After the limit is passed, further digits are skipped without being added, so no length
        // of input can overflow the value.
        if (!outOfRange) {
            value = value * 10 + (digits[i] - u'0');
            if (value > static_cast<long long>(INT_MAX) + 1) outOfRange = true;
        }
    }
    // Empty text, or a sign alone, has no digits.
    if (i == first) throw SharedMemoryException(L"invalid stoi argument");
    if (negative) value = -value;
    if (outOfRange || value > INT_MAX || value < INT_MIN) throw SharedMemoryException(L"stoi argument out of range");
    return static_cast<int>(value);
}

}  // namespace mp
