#pragma once
// VormxVLKRegistriesManagerImpl: static operations that register framework component
// objects in the registries of VormxRegistriesManagerImpl by registry name. A registry made
// here is a VormxVLKReferencesRegistryImpl; a name taken by a registry of another type is
// left alone and gives nothing. This class has no instance of its own.
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxRegistriesManagerImpl.h"
#include "ombrex/VormxUniquePtr.h"
#include "ombrex/VormxVLKReferencesRegistryImpl.h"
#include "vormwerkcore/VormxBaseImpl.h"
#include "vormwerkcore/VormxJSON.h"

VormxDeclareHandles(VormxVLKRegistriesManagerImpl);

class OMBREX_API VormxVLKRegistriesManagerImpl : public VormxBaseImpl {
  VormxDeclareSingletonClass(VormxVLKRegistriesManagerImpl)

      public : static VormxObjectReferenceImpl_sp Register(const std::string& name, VLKBaseUnknown* object);
  static VormxObjectReferenceImpl_sp Register(const std::string& name, const VLKBaseUnknown_var& object);
  // The reference's ToJSON(withValue) as a JSON value, or the null JSON value.
  static VormxJSONValue RegisterObjectAndGetJSON(const std::string& name, VLKBaseUnknown* object, bool withValue);
  static VormxJSONValue RegisterObjectAndGetJSON(const std::string& name, const VLKBaseUnknown_var& object,
                                                 bool withValue);
  static bool IsRegistered(const std::string& name, VLKBaseUnknown* object);
  static bool IsRegistered(const std::string& name, const VLKBaseUnknown_var& object);
  static void Remove(const std::string& name, const VormxObjectRefID& id);
  static void RemoveObject(const std::string& name, VLKBaseUnknown* object);
  static void RemoveObject(const std::string& name, const VLKBaseUnknown_var& object);
  // The registered object of `id`, without a count of its own; null when none.
  static VLKBaseUnknown* GetObject(const std::string& name, const VormxObjectRefID& id);
  // The registered object named by the "refID" member of `json`; a JSON object without that
  // member is reported.
  static VLKBaseUnknown* GetObjectFromJSON(const std::string& name, const VormxJSONObject& json);
  static VormxObjectReferenceImpl_sp GetRef(const std::string& name, const VormxObjectRefID& id);
  static void DeleteRegistry(const std::string& name);
  // Whether this class's own holder is set (this library never sets it).
  static bool IsInitialized();

  static VormxVLKRegistriesManagerImpl_up _upInstance;

 protected:
  VormxVLKRegistriesManagerImpl();
  ~VormxVLKRegistriesManagerImpl() override;

 private:
  // The two registry lookups, without and with creation; internal, so not exported.
  [[gnu::visibility("hidden")]] static VormxVLKReferencesRegistryImpl_sp _FindRegistry(const std::string& name);
  [[gnu::visibility("hidden")]] static VormxVLKReferencesRegistryImpl_sp _FindOrCreateRegistry(const std::string& name);
};
