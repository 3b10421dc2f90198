/*
 * Extends the reference registry to framework objects, holding one reference count on each object
 * for as long as its entry is in the table. Register takes that count, and removal or destruction
 * gives it back. An entry's raw id is the address returned by GetImpl, so lookups by object
 * resolve that pointer first. Calls to Release are made after the lock is dropped, since they may
 * run an object's own cleanup.
 */
#include "ombrex/VormxVLKReferencesRegistryImpl.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxValues.h"

namespace {

// The process-wide sequence of the framework-object layer: every number is spent once,
// by new references and by the probe ids of lookups by object alike.
std::atomic<std::uint32_t> g_sequence{0};

// Returns the number before the increment. If the first use in the process is a Register of a new
// object, its probe id takes 0 and the stored reference gets 1.
std::uint32_t NextReferenceSequence() noexcept { return g_sequence.fetch_add(1); }

// The framework object a reference's value holds, or null.
VLKBaseUnknown* HeldFrameworkObject(const VormxValue& value) noexcept {
  VLKBaseUnknown* const* held = value.TryGet<VLKBaseUnknown*>();
  return held ? *held : nullptr;
}

// Lives on Register's stack. That is long enough because the reference's constructor computes the
// id at once and the context is not needed afterwards.
struct NewReferenceIDContext {
  std::uint32_t sequence;
};

// The id of a new reference: the raw id is the held implementation's address.
void ComputeReferenceID(VormxObjectRefID* place, const VormxValue& value, void* context) {
  const auto* ids = static_cast<const NewReferenceIDContext*>(context);
  *place = VormxObjectRefID(reinterpret_cast<std::uintptr_t>(HeldFrameworkObject(value)), ids->sequence);
}

VormxObjectRefID ProbeID(VLKBaseUnknown* impl) {
  return VormxObjectRefID(reinterpret_cast<std::uintptr_t>(impl), NextReferenceSequence());
}

}  // namespace

VormxVLKReferencesRegistryImpl::VormxVLKReferencesRegistryImpl(const std::string& name)
    : VormxReferencesRegistryImpl(name) {}

// Gives back the count held for each entry still in the table. The pointers are gathered under the
// lock and released after it; the base destructor then empties the table.
VormxVLKReferencesRegistryImpl::~VormxVLKReferencesRegistryImpl() {
  std::vector<VLKBaseUnknown*> objects;
  {
    std::shared_lock<std::shared_mutex> lock(m_lock);
    for (const auto& entry : m_references)
      if (VLKBaseUnknown* object = entry.second ? HeldFrameworkObject(entry.second->_GetValue()) : nullptr)
        objects.push_back(object);
  }
  for (VLKBaseUnknown* object : objects) object->Release();
}

// Registering an object that is already present returns the existing reference and takes no
// further count, so one removal is enough however often it was registered.
VormxObjectReferenceImpl_sp VormxVLKReferencesRegistryImpl::Register(VLKBaseUnknown* object) {
  if (!object || IsDestroying()) return {};
  VLKBaseUnknown* impl = object->GetImpl(0);
  if (!impl) return {};
  // Declared outside the try block so that the handler can tell whether there is a count to give
  // back; a failure during the lookup happens before AddRef.
  bool countTaken = false;
  try {
    std::unique_lock<std::shared_mutex> lock(m_lock);
    auto present = m_references.find(ProbeID(impl));
    if (present != m_references.end()) return present->second;

    // Taken before the reference is built, so the pointer it stores is already backed by a count.
    impl->AddRef();
    countTaken = true;
    NewReferenceIDContext ids{NextReferenceSequence()};
    VormxObjectReferenceImpl_sp reference = Vormx::BuildSharedPtr<VormxObjectReferenceImpl>(
        VormxValueWithFunc<VormxObjectRefID>(VormxValue(impl), &ComputeReferenceID, &ids));
    if (reference) {
      auto [stored, inserted] = m_references.emplace(reference->GetID(), reference);
      // On this path the count stays with the table entry. Leaving the block otherwise means
      // nothing was stored, and the count is returned below.
      if (inserted) return stored->second;
    }
  } catch (...) {
    if (countTaken) impl->Release();  // the lock is released by now
    throw;
  }
  // No reference holds the count taken above: give it back, after the lock.
  impl->Release();
  return {};
}

VormxObjectReferenceImpl_sp VormxVLKReferencesRegistryImpl::Register(const VLKBaseUnknown_var& object) {
  return Register(object.Get());
}

bool VormxVLKReferencesRegistryImpl::IsRegistered(VLKBaseUnknown* object) const {
  if (!object) return false;
  VLKBaseUnknown* impl = object->GetImpl(0);
  if (!impl) return false;
  std::shared_lock<std::shared_mutex> lock(m_lock);
  // The probe spends a sequence number even though this is only a query.
  return m_references.contains(ProbeID(impl));
}

bool VormxVLKReferencesRegistryImpl::IsRegistered(const VLKBaseUnknown_var& object) const {
  return IsRegistered(object.Get());
}

void VormxVLKReferencesRegistryImpl::Remove(const VormxObjectRefID& id) {
  // During destruction the entry is left alone, and the destructor gives back its count instead.
  if (IsDestroying()) return;
  _RemoveAndRelease(id);
}

void VormxVLKReferencesRegistryImpl::RemoveObject(VLKBaseUnknown* object) {
  if (!object || IsDestroying()) return;
  VLKBaseUnknown* impl = object->GetImpl(0);
  if (!impl) return;
  _RemoveAndRelease(ProbeID(impl));
}

void VormxVLKReferencesRegistryImpl::RemoveObject(const VLKBaseUnknown_var& object) { RemoveObject(object.Get()); }

// Shared by removal by id and by object. An unknown id does nothing, so removing twice does not
// release twice.
void VormxVLKReferencesRegistryImpl::_RemoveAndRelease(const VormxObjectRefID& id) {
  // Declared outside the locked block to keep the reference, and the pointer inside it, available
  // after the unlock.
  VormxObjectReferenceImpl_sp removed;
  {
    std::unique_lock<std::shared_mutex> lock(m_lock);
    removed = _RemoveUnlocked(id);
  }
  if (!removed) return;
  if (VLKBaseUnknown* object = HeldFrameworkObject(removed->_GetValue())) object->Release();
}

// Returns a borrowed pointer: no count is added for the caller. It rests on the table's count, so
// a caller who keeps it past the entry's removal needs a count of their own.
VLKBaseUnknown* VormxVLKReferencesRegistryImpl::_GetObject(const VormxObjectRefID& id) const {
  std::shared_lock<std::shared_mutex> lock(m_lock);
  auto entry = m_references.find(id);
  if (entry == m_references.end() || !entry->second) return nullptr;
  return HeldFrameworkObject(entry->second->_GetValue());
}
