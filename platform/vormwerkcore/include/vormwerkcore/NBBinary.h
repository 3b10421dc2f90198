/*
 * Keeps its bytes in a vector, so copies are independent of each other and equality compares
 * contents.
 */
#pragma once
// Stand-in for the framework's byte buffer (NB::Binary): an owned, contiguous run of bytes.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace NB {

class Binary {
 public:
  Binary() = default;
  // Copies the bytes, so the source may go away afterwards. Null is fine only with a size of 0.
  Binary(const void* data, std::size_t size)
      : m_bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size) {}
  explicit Binary(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  Binary(std::initializer_list<std::uint8_t> bytes) : m_bytes(bytes) {}

  // May be null when empty, and is valid only until the object is assigned to or destroyed.
  const std::uint8_t* GetData() const noexcept { return m_bytes.data(); }
  std::size_t GetSize() const noexcept { return m_bytes.size(); }
  bool IsEmpty() const noexcept { return m_bytes.empty(); }
  const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }

  friend bool operator==(const Binary& a, const Binary& b) { return a.m_bytes == b.m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace NB
