/*
 * Maps names to shared reference registries for the whole process. Lookups and insertions both go
 * through _FindOrAdd, which holds one mutex from the search to the insertion, so two threads
 * asking for the same new name end up with one registry. The manager itself is created on demand
 * under that same mutex.
 */
#include "ombrex/VormxRegistriesManagerImpl.h"

#include <mutex>
#include <utility>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxSharedPtr.h"

namespace {
// Guards the singleton's creation and its table. Registries that leave the table are
// released after it is unlocked, since their destruction runs outside code.
std::mutex g_managerLock;
}  // namespace

VormxRegistriesManagerImpl::VormxRegistriesManagerImpl() = default;
VormxRegistriesManagerImpl::~VormxRegistriesManagerImpl() = default;

// Takes no lock itself, so the caller must hold g_managerLock; otherwise two threads could both
// see an empty holder and create a manager.
VormxRegistriesManagerImpl* VormxRegistriesManagerImpl::_GetInstance() {
  if (!_upInstance) _upInstance.Reset(Vormx::BuildPtr<VormxRegistriesManagerImpl>());
  return _upInstance.Get();
}

// An empty make turns this into a plain lookup, which is how _GetBaseRegistry uses it. A non-empty
// make runs with the mutex held, so it must not call a manager method that locks: the mutex is not
// recursive.
VormxReferencesRegistryImpl_sp VormxRegistriesManagerImpl::_FindOrAdd(
    const std::string& name, const Vormx::Function<VormxReferencesRegistryImpl_sp()>& make) {
  std::lock_guard<std::mutex> lock(g_managerLock);
  VormxRegistriesManagerImpl* manager = _GetInstance();
  if (!manager) return {};
  auto entry = manager->m_registries.find(name);
  if (entry != manager->m_registries.end()) return entry->second;
  VormxReferencesRegistryImpl_sp made = make ? make() : VormxReferencesRegistryImpl_sp();
  if (!made) return {};
  // The exact type is recorded here, under the lock, so that callers on several threads
  // casting the registry only read it.
  if (!made->_GetExactType()) Vormx::ExactTypeAccess::SetExactType(*made);
  auto [stored, inserted] = manager->m_registries.emplace(name, made);
  return inserted ? stored->second : VormxReferencesRegistryImpl_sp();
}

void VormxRegistriesManagerImpl::DeleteRegistry(const std::string& name) {
  if (name.empty()) return;
  // Outlives the lock, so if this was the last pointer the registry is destroyed after the unlock.
  VormxReferencesRegistryImpl_sp dropped;
  std::unique_lock<std::mutex> lock(g_managerLock);
  VormxRegistriesManagerImpl* manager = _GetInstance();
  if (!manager) return;
  auto entry = manager->m_registries.find(name);
  if (entry == manager->m_registries.end()) return;
  dropped = std::move(entry->second);
  manager->m_registries.erase(entry);
  lock.unlock();
}

VormxObjectReferenceImpl_sp VormxRegistriesManagerImpl::GetRef(const std::string& name, const VormxObjectRefID& id) {
  // The two locks are taken one after the other, not nested. The shared pointer keeps the registry
  // alive in between, even if its name is deleted meanwhile.
  VormxReferencesRegistryImpl_sp registry = Vormx::ExactCast<VormxReferencesRegistryImpl>(_GetBaseRegistry(name));
  return registry ? registry->GetRef(id) : VormxObjectReferenceImpl_sp();
}

bool VormxRegistriesManagerImpl::HasRegistry(const std::string& name) {
  if (name.empty()) return false;
  std::lock_guard<std::mutex> lock(g_managerLock);
  VormxRegistriesManagerImpl* manager = _GetInstance();
  return manager && manager->m_registries.contains(name);
}

bool VormxRegistriesManagerImpl::IsInitialized() { return static_cast<bool>(_upInstance); }

void VormxRegistriesManagerImpl::_AddBaseRegistry(const VormxReferencesRegistryImpl_sp& registry) {
  if (!registry) return;
  const std::string name = registry->GetName();
  if (name.empty()) return;
  // Capturing by reference is enough because _FindOrAdd runs the function before it returns. If
  // the name is taken, the existing registry stays and this one is not added.
  _FindOrAdd(name, [&registry] { return registry; });
}

VormxReferencesRegistryImpl_sp VormxRegistriesManagerImpl::_GetBaseRegistry(const std::string& name) {
  if (name.empty()) return {};
  return _FindOrAdd(name, {});
}
