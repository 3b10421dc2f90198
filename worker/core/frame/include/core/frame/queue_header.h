#pragma once
// The header that announces a chunked text on a queue: "__package=" and the piece count.
#include <string_view>

namespace mp {

// The piece count in the rest of a header (after "__package="), read as a string-to-int
// conversion reads it: leading blanks and a sign, then digits up to the first other unit.
// Raises mp::SharedMemoryException "invalid stoi argument" when there is no digit and
// "stoi argument out of range" beyond the 32-bit signed range.
int readPieceCount(std::u16string_view rest);

}  // namespace mp
