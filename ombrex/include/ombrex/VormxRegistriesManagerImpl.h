#pragma once
// VormxRegistriesManagerImpl: the process-wide singleton that keeps the references
// registries by name, one count per registry. Its static operations create it on first use
// (never for an empty name or an empty registry handle). The table is guarded by a lock of
// its own, so registries can be created and deleted from several threads.
#include <mutex>
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxFunction.h"
#include "ombrex/VormxHashTable.h"
#include "ombrex/VormxReferencesRegistryImpl.h"
#include "ombrex/VormxUniquePtr.h"
#include "vormwerkcore/VormxBaseImpl.h"

VormxDeclareHandles(VormxRegistriesManagerImpl);

struct VormxRegistriesManagerTestAccess;  // tests reach the protected registry operations

class OMBREX_API VormxRegistriesManagerImpl : public VormxBaseImpl {
  VormxDeclareSingletonClass(VormxRegistriesManagerImpl)

      public :
      // Drops the manager's count on the registry of that name, whatever its type.
      static void DeleteRegistry(const std::string& name);
  // The reference of `id` in the registry of that name when it is exactly a
  // VormxReferencesRegistryImpl; empty otherwise.
  static VormxObjectReferenceImpl_sp GetRef(const std::string& name, const VormxObjectRefID& id);
  static bool HasRegistry(const std::string& name);
  // Whether the singleton exists; never creates it.
  static bool IsInitialized();

  static VormxRegistriesManagerImpl_up _upInstance;

 protected:
  VormxRegistriesManagerImpl();
  ~VormxRegistriesManagerImpl() override;

  // Stores the registry under its name unless that name is taken (the present one stays).
  static void _AddBaseRegistry(const VormxReferencesRegistryImpl_sp& registry);
  static VormxReferencesRegistryImpl_sp _GetBaseRegistry(const std::string& name);

 private:
  friend class VormxVLKRegistriesManagerImpl;
  friend struct VormxRegistriesManagerTestAccess;

  using RegistriesTable = Vormx::HashTable<std::string, VormxReferencesRegistryImpl_sp>;

  // The singleton, created when absent; null when it cannot be built (reported). This and
  // the lookup below are internal to the library and not exported.
  [[gnu::visibility("hidden")]] static VormxRegistriesManagerImpl* _GetInstance();
  // The registry of `name`; when absent and `make` is given, the one `make` builds is stored
  // and returned. Creates the singleton when needed.
  [[gnu::visibility("hidden")]] static VormxReferencesRegistryImpl_sp _FindOrAdd(
      const std::string& name, const Vormx::Function<VormxReferencesRegistryImpl_sp()>& make);

  RegistriesTable m_registries;
};
