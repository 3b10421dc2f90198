#pragma once
// VormxVLKReferencesRegistryImpl: a references registry of framework component objects.
// A reference's id is {address of the object's implementation, a number of the process-wide
// sequence}; the registry holds one count (AddRef) on each registered object and gives it
// back when the reference is removed through this class or the registry is destroyed.
// AddRef runs under the exclusive lock, Release always after the lock is released.
#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxReferencesRegistryImpl.h"
#include "kx0group/VLKBaseUnknown.h"
#include "kx0group/VLKBaseUnknown_var.h"

VormxDeclareHandles(VormxVLKReferencesRegistryImpl);

class OMBREX_API VormxVLKReferencesRegistryImpl : public VormxReferencesRegistryImpl {
  VormxDeclareClass(VormxVLKReferencesRegistryImpl)

      public :
      // The object's reference: the present one when it is registered already, else a new one.
      // Empty for a null object, a null implementation, a registry being destroyed, or when the
      // reference cannot be built (the count taken for it is given back).
      VormxObjectReferenceImpl_sp Register(VLKBaseUnknown* object);
  VormxObjectReferenceImpl_sp Register(const VLKBaseUnknown_var& object);
  bool IsRegistered(VLKBaseUnknown* object) const;
  bool IsRegistered(const VLKBaseUnknown_var& object) const;
  // Removes the reference of `id` and gives back its object's count.
  void Remove(const VormxObjectRefID& id);
  void RemoveObject(VLKBaseUnknown* object);
  void RemoveObject(const VLKBaseUnknown_var& object);

 protected:
  explicit VormxVLKReferencesRegistryImpl(const std::string& name);
  ~VormxVLKReferencesRegistryImpl() override;

 private:
  friend class VormxVLKRegistriesManagerImpl;

  // The object held by the reference of `id`, without a count; null when none. Only the
  // manager uses it, so it is not exported (nor is the removal helper below).
  [[gnu::visibility("hidden")]] VLKBaseUnknown* _GetObject(const VormxObjectRefID& id) const;
  // Exclusive removal of `id`, then the Release of its object after the lock.
  [[gnu::visibility("hidden")]] void _RemoveAndRelease(const VormxObjectRefID& id);
};
