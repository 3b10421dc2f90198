/*
 * Gives access to framework objects by registry name and reference id. Registries live in the
 * table of VormxRegistriesManagerImpl, and each call finds one there, casts it to the
 * framework-object type and forwards to it. Registering creates a missing registry, while queries
 * and removals do not. Objects can go out as JSON carrying a reference id and be found again from
 * that JSON.
 */
#include "ombrex/VormxVLKRegistriesManagerImpl.h"

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxModuleObjects.h"
#include "ombrex/VormxReportError.h"
#include "ombrex/VormxSharedPtr.h"
#include "ombrex/VormxValues.h"

VormxVLKRegistriesManagerImpl::VormxVLKRegistriesManagerImpl() = default;
VormxVLKRegistriesManagerImpl::~VormxVLKRegistriesManagerImpl() = default;

// The table stores base registries, hence the cast. The result may be empty, so each caller tests
// it before use.
VormxVLKReferencesRegistryImpl_sp VormxVLKRegistriesManagerImpl::_FindRegistry(const std::string& name) {
  if (name.empty()) return {};
  return Vormx::ExactCast<VormxVLKReferencesRegistryImpl>(VormxRegistriesManagerImpl::_GetBaseRegistry(name));
}

VormxVLKReferencesRegistryImpl_sp VormxVLKRegistriesManagerImpl::_FindOrCreateRegistry(const std::string& name) {
  if (name.empty()) return {};
  // The function runs inside _FindOrAdd with the manager's mutex held, and only if the name is
  // absent. Capturing the name by reference is therefore enough, and threads racing on a new name
  // share one registry.
  return Vormx::ExactCast<VormxVLKReferencesRegistryImpl>(VormxRegistriesManagerImpl::_FindOrAdd(name, [&name] {
    return VormxReferencesRegistryImpl_sp(Vormx::BuildSharedPtr<VormxVLKReferencesRegistryImpl>(name));
  }));
}

VormxObjectReferenceImpl_sp VormxVLKRegistriesManagerImpl::Register(const std::string& name, VLKBaseUnknown* object) {
  // Tested before the registry is looked up, so a null object does not leave an empty registry
  // behind under a new name.
  if (name.empty() || !object) return {};
  VormxVLKReferencesRegistryImpl_sp registry = _FindOrCreateRegistry(name);
  return registry ? registry->Register(object) : VormxObjectReferenceImpl_sp();
}

VormxObjectReferenceImpl_sp VormxVLKRegistriesManagerImpl::Register(const std::string& name,
                                                                    const VLKBaseUnknown_var& object) {
  // An empty holder becomes a null pointer, which the other overload turns into an empty
  // reference.
  return Register(name, object ? object->GetImpl(0) : nullptr);
}

// Yields the reference's JSON, which has the id member and, if withValue is set, the value's
// members too. When nothing could be registered the result is JSON null, so callers can tell
// failure from an object.
VormxJSONValue VormxVLKRegistriesManagerImpl::RegisterObjectAndGetJSON(const std::string& name, VLKBaseUnknown* object,
                                                                       bool withValue) {
  if (name.empty() || !object) return Vormx::NullJSONValue();
  VormxObjectReferenceImpl_sp reference = Register(name, object);
  if (!reference) return Vormx::NullJSONValue();
  return VormxJSONValue(reference->ToJSON(withValue));
}

VormxJSONValue VormxVLKRegistriesManagerImpl::RegisterObjectAndGetJSON(const std::string& name,
                                                                       const VLKBaseUnknown_var& object,
                                                                       bool withValue) {
  if (!object) return Vormx::NullJSONValue();
  return RegisterObjectAndGetJSON(name, object.Get(), withValue);
}

bool VormxVLKRegistriesManagerImpl::IsRegistered(const std::string& name, VLKBaseUnknown* object) {
  if (name.empty() || !object) return false;
  // Uses the lookup that does not create, so asking about an unknown name answers false and leaves
  // the table unchanged.
  VormxVLKReferencesRegistryImpl_sp registry = _FindRegistry(name);
  return registry && registry->IsRegistered(object);
}

bool VormxVLKRegistriesManagerImpl::IsRegistered(const std::string& name, const VLKBaseUnknown_var& object) {
  return IsRegistered(name, object.Get());
}

void VormxVLKRegistriesManagerImpl::Remove(const std::string& name, const VormxObjectRefID& id) {
  // The local shared pointer keeps the registry alive until the removal ends, even if another
  // thread deletes the name meanwhile. An unknown name is ignored.
  if (VormxVLKReferencesRegistryImpl_sp registry = _FindRegistry(name)) registry->Remove(id);
}

void VormxVLKRegistriesManagerImpl::RemoveObject(const std::string& name, VLKBaseUnknown* object) {
  if (VormxVLKReferencesRegistryImpl_sp registry = _FindRegistry(name)) registry->RemoveObject(object);
}

void VormxVLKRegistriesManagerImpl::RemoveObject(const std::string& name, const VLKBaseUnknown_var& object) {
  if (!object) return;
  RemoveObject(name, object.Get());
}

// The pointer comes without a count for the caller. Removing the entry, or deleting the registry
// so that its destructor runs, gives back the count it rests on.
VLKBaseUnknown* VormxVLKRegistriesManagerImpl::GetObject(const std::string& name, const VormxObjectRefID& id) {
  VormxVLKReferencesRegistryImpl_sp registry = _FindRegistry(name);
  return registry ? registry->_GetObject(id) : nullptr;
}

// Reads the reference id from JSON of the kind RegisterObjectAndGetJSON produces and looks the
// object up under it.
VLKBaseUnknown* VormxVLKRegistriesManagerImpl::GetObjectFromJSON(const std::string& name, const VormxJSONObject& json) {
  // Checked before the registry is looked up, so a missing id is reported even when the name is
  // unknown. An unknown registry or id just gives null.
  if (!json.HasKey(Vormx::kRefIDMember, false)) {
    Vormx::ReportError("[Vormx - RegistriesManager] JSON object must have \"refID\" key!\nCurrent: " +
                       json.Stringify());
    return nullptr;
  }
  VormxVLKReferencesRegistryImpl_sp registry = _FindRegistry(name);
  if (!registry) return nullptr;
  const std::string text = static_cast<std::string>(json.Get(Vormx::kRefIDMember));
  return registry->_GetObject(VormxObjectRefID(text));
}

VormxObjectReferenceImpl_sp VormxVLKRegistriesManagerImpl::GetRef(const std::string& name, const VormxObjectRefID& id) {
  return VormxRegistriesManagerImpl::GetRef(name, id);
}

void VormxVLKRegistriesManagerImpl::DeleteRegistry(const std::string& name) {
  // Objects in the registry are released by its destructor, which runs once the last shared
  // pointer to it is gone. A call still using the registry on another thread delays that.
  VormxRegistriesManagerImpl::DeleteRegistry(name);
}

// Tests this class's own holder, which is separate from the one in VormxRegistriesManagerImpl.
bool VormxVLKRegistriesManagerImpl::IsInitialized() { return static_cast<bool>(_upInstance); }
