#pragma once
// Stand-in for the framework's reference id of a registered object: a 64-bit raw id and a
// 32-bit sequence. All ones in both fields is the invalid id.
#include <cstdint>
#include <string>

class VormxObjectRefID {
 public:
  static constexpr std::uint64_t kInvalidRaw = ~std::uint64_t{0};
  static constexpr std::uint32_t kInvalidSequence = ~std::uint32_t{0};

  constexpr VormxObjectRefID() = default;  // the invalid id
  constexpr VormxObjectRefID(std::uint64_t rawID, std::uint32_t sequence) : m_rawID(rawID), m_sequence(sequence) {}
  // Parses the text form of ToString(); any other text gives the invalid id.
  explicit VormxObjectRefID(const std::string& text);

  constexpr std::uint64_t GetRawID() const noexcept { return m_rawID; }
  constexpr std::uint32_t GetSequence() const noexcept { return m_sequence; }
  constexpr bool IsValid() const noexcept { return m_rawID != kInvalidRaw && m_sequence != kInvalidSequence; }
  // 16 lower-case hex digits of the raw id, ":", the sequence in decimal.
  std::string ToString() const;

  // Equal when the raw ids are equal or the sequences are equal.
  friend constexpr bool operator==(const VormxObjectRefID& a, const VormxObjectRefID& b) {
    return a.m_rawID == b.m_rawID || a.m_sequence == b.m_sequence;
  }

 private:
  std::uint64_t m_rawID = kInvalidRaw;
  std::uint32_t m_sequence = kInvalidSequence;
};
