#pragma once
// Type identities of the communication-core base library: a 64-bit id per type, stable
// across shared libraries because it is computed from the compiler's spelling of the type.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VormxTypes {

constexpr std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

template <class T>
constexpr std::string_view Spelling() {
  return __PRETTY_FUNCTION__;
}

}  // namespace VormxTypes

// The 64-bit type id of T (cv-qualifiers and references are part of the spelling: use
// the plain type).
template <class T>
constexpr std::uint64_t VormxTypeID() {
  return VormxTypes::Fnv1a(VormxTypes::Spelling<T>());
}

// Exact-type record of a framework class: its id and "class " + its name.
struct VormxExactType {
  std::uint64_t id;
  const char* name;
  std::size_t length;
  std::string_view Name() const { return {name, length}; }
};
