#pragma once
// VormxReferencesRegistryImpl: a named, thread-safe table from reference id to reference,
// guarded by a reader/writer lock. Once its destruction is requested, registration and
// removal do nothing and give empty handles; lookups still work.
#include <shared_mutex>
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxHash.h"
#include "ombrex/VormxHashTable.h"
#include "ombrex/VormxObjectReferenceImpl.h"
#include "vormwerkcore/VormxBaseImpl.h"

VormxDeclareHandles(VormxReferencesRegistryImpl);

struct VormxReferencesRegistryTestAccess;  // tests reach the private registration

class OMBREX_API VormxReferencesRegistryImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxReferencesRegistryImpl)

      public : std::string GetName() const;
  VormxObjectReferenceImpl_sp GetRef(const VormxObjectRefID& id) const;
  bool IsIDRegistered(const VormxObjectRefID& id) const;
  // Takes the reference out and gives it back; releases nothing else.
  VormxObjectReferenceImpl_sp Remove(const VormxObjectRefID& id);
  unsigned long long Size() const;
  bool Empty() const;

 protected:
  using ReferencesTable = Vormx::HashTable<VormxObjectRefID, VormxObjectReferenceImpl_sp>;

  explicit VormxReferencesRegistryImpl(const std::string& name);
  ~VormxReferencesRegistryImpl() override;

  // The caller holds the lock exclusively.
  VormxObjectReferenceImpl_sp _RemoveUnlocked(const VormxObjectRefID& id);

  const std::string m_name;
  ReferencesTable m_references;
  mutable std::shared_mutex m_lock;

 private:
  friend struct VormxReferencesRegistryTestAccess;

  bool _IsRegistered(const VormxObjectReferenceImpl_sp& reference) const;
  // The present reference of an equal id, else `reference` once stored.
  VormxObjectReferenceImpl_sp _Register(const VormxObjectReferenceImpl_sp& reference);
};
