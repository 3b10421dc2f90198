/*
 * Keeps a table of shared references by id, guarded by a shared mutex. Lookups and size queries
 * take the lock shared, while removal and registration take it exclusively. Once destruction has
 * begun, Remove and _Register return an empty pointer without touching the table.
 */
#include "ombrex/VormxReferencesRegistryImpl.h"

#include <mutex>
#include <utility>

VormxReferencesRegistryImpl::VormxReferencesRegistryImpl(const std::string& name) : m_name(name) {}

VormxReferencesRegistryImpl::~VormxReferencesRegistryImpl() {
  // Declared before the lock so that it is destroyed after the unlock; the references are then
  // dropped without holding m_lock.
  ReferencesTable dropped;
  std::unique_lock<std::shared_mutex> lock(m_lock);
  dropped.swap(m_references);
}

std::string VormxReferencesRegistryImpl::GetName() const { return m_name; }

VormxObjectReferenceImpl_sp VormxReferencesRegistryImpl::GetRef(const VormxObjectRefID& id) const {
  std::shared_lock<std::shared_mutex> lock(m_lock);
  auto entry = m_references.find(id);
  return entry == m_references.end() ? VormxObjectReferenceImpl_sp() : entry->second;
}

bool VormxReferencesRegistryImpl::IsIDRegistered(const VormxObjectRefID& id) const {
  std::shared_lock<std::shared_mutex> lock(m_lock);
  return m_references.contains(id);
}

VormxObjectReferenceImpl_sp VormxReferencesRegistryImpl::Remove(const VormxObjectRefID& id) {
  if (IsDestroying()) return {};
  std::unique_lock<std::shared_mutex> lock(m_lock);
  return _RemoveUnlocked(id);
}

unsigned long long VormxReferencesRegistryImpl::Size() const {
  std::shared_lock<std::shared_mutex> lock(m_lock);
  return m_references.size();
}

bool VormxReferencesRegistryImpl::Empty() const {
  std::shared_lock<std::shared_mutex> lock(m_lock);
  return m_references.empty();
}

// The caller must already hold m_lock exclusively, since taking it again here would deadlock.
VormxObjectReferenceImpl_sp VormxReferencesRegistryImpl::_RemoveUnlocked(const VormxObjectRefID& id) {
  auto entry = m_references.find(id);
  if (entry == m_references.end()) return {};
  // Moving the pointer out first means that erasing the entry does not destroy the reference while
  // the lock is held.
  VormxObjectReferenceImpl_sp removed = std::move(entry->second);
  m_references.erase(entry);
  return removed;
}

bool VormxReferencesRegistryImpl::_IsRegistered(const VormxObjectReferenceImpl_sp& reference) const {
  if (!reference) return false;
  const VormxObjectRefID id = reference->GetID();
  std::shared_lock<std::shared_mutex> lock(m_lock);
  return m_references.contains(id);
}

VormxObjectReferenceImpl_sp VormxReferencesRegistryImpl::_Register(const VormxObjectReferenceImpl_sp& reference) {
  if (!reference || IsDestroying()) return {};
  const VormxObjectRefID id = reference->GetID();
  std::unique_lock<std::shared_mutex> lock(m_lock);
  auto entry = m_references.find(id);
  // The first registration of an id wins: a second reference with the same id is not stored, and
  // the caller gets the earlier one. Callers should therefore go on with the returned pointer.
  if (entry != m_references.end()) return entry->second;
  auto [stored, inserted] = m_references.emplace(id, reference);
  if (!inserted) return {};  // refused by the table after a report
  return stored->second;
}
