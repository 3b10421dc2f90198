/*
 * Converts an object reference id to and from text: sixteen lower-case hex digits, a colon and a
 * decimal sequence, as in 00007f00deadbeef:42. The parsing constructor stores both fields only
 * after the whole text has passed, so a refused text assigns neither.
 */
#include "vormwerkcore/VormxObjectRefID.h"

#include <charconv>
#include <cstdio>

VormxObjectRefID::VormxObjectRefID(const std::string& text) {
  // 18 is the shortest form: 16 digits, the colon and one sequence digit. The size test must come
  // first to keep text[16] in range.
  if (text.size() < 18 || text[16] != ':') return;
  const char* begin = text.data();
  const char* end = begin + text.size();
  std::uint64_t raw = 0;
  auto rawParsed = std::from_chars(begin, begin + 16, raw, 16);
  if (rawParsed.ec != std::errc() || rawParsed.ptr != begin + 16) return;
  for (const char* c = begin; c != begin + 16; ++c)
    if (*c >= 'A' && *c <= 'F') return;  // the text form is lower case only
  std::uint32_t sequence = 0;
  // 4294967296 fails here as out of range for 32 bits.
  auto seqParsed = std::from_chars(begin + 17, end, sequence, 10);
  if (seqParsed.ec != std::errc() || seqParsed.ptr != end) return;
  m_rawID = raw;
  m_sequence = sequence;
}

std::string VormxObjectRefID::ToString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%016llx:%u", static_cast<unsigned long long>(m_rawID),
                static_cast<unsigned>(m_sequence));
  return buffer;
}
