/*
 * Maps keys to shared entries under one mutex; a caller's entry outlives a later Register or
 * Unregister of its key.
 */
#include "vormwerkcore/VormxFuncsRegistry.h"

void VormxFuncsRegistry::Register(std::uint64_t key, VormxFuncsCallback callback, void* userData) {
  auto entry = std::make_shared<VormxFuncsRegistryEntry>();
  entry->callback = callback;
  entry->userData = userData;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_entries[key] = std::move(entry);
}

bool VormxFuncsRegistry::Unregister(std::uint64_t key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_entries.erase(key) > 0;
}

VormxFuncsRegistryEntry_sp VormxFuncsRegistry::GetEntryByKey(std::uint64_t key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lookups.push_back(key);
  // With n = 2 the first lookup lowers the count to 1 and proceeds, the second reaches 0 and gives
  // null; 0 then means no failure is pending.
  if (m_failIn != 0 && --m_failIn == 0) return nullptr;
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : it->second;
}

std::vector<std::uint64_t> VormxFuncsRegistry::GetLookedUpKeys() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lookups;
}

void VormxFuncsRegistry::FailGetEntryByKey(unsigned n) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failIn = n;
}
