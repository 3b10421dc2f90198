#pragma once
// Stand-in for the framework's functions registry that hosts fill with hook functions:
// entries by 64-bit key, each a callback (possibly null) and user data. It records every
// key looked up and can be told to give no entry on its n-th lookup.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "vormwerkcore/VormxAny.h"

using VormxArgs = std::vector<VormxAny>;
using VormxFuncsCallback = void (*)(VormxAny& result, void* userData, const VormxArgs& args);

struct VormxFuncsRegistryEntry {
  VormxFuncsCallback callback = nullptr;
  void* userData = nullptr;
};
using VormxFuncsRegistryEntry_sp = std::shared_ptr<VormxFuncsRegistryEntry>;

class VormxFuncsRegistry {
 public:
  // Adds or replaces the entry of `key`; a null callback makes an uninitialised entry.
  void Register(std::uint64_t key, VormxFuncsCallback callback, void* userData);
  bool Unregister(std::uint64_t key);
  // The entry of `key`, or null.
  VormxFuncsRegistryEntry_sp GetEntryByKey(std::uint64_t key) const;

  std::vector<std::uint64_t> GetLookedUpKeys() const;
  // The n-th following GetEntryByKey gives null (n >= 1).
  void FailGetEntryByKey(unsigned n);

 private:
  mutable std::mutex m_mutex;
  std::map<std::uint64_t, VormxFuncsRegistryEntry_sp> m_entries;
  mutable std::vector<std::uint64_t> m_lookups;
  mutable unsigned m_failIn = 0;
};
