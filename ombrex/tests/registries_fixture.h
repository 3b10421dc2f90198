#pragma once
// Framework objects for the registries tests: a counted object, and an adapter whose
// implementation is another object.
#include <atomic>
#include <string>

#include "kx0group/VLKBaseUnknown.h"
#include "kx0group/VLKBaseUnknown_var.h"
#include "ombrex/VormxVLKRegistriesManagerImpl.h"

// Answers another object as its implementation, as adapters do.
class AdapterObject : public VLKBaseUnknown {
 public:
  explicit AdapterObject(VLKBaseUnknown* impl) : m_impl(impl) {}
  VLKBaseUnknown* GetImpl(int) const override { return m_impl; }

 private:
  VLKBaseUnknown* m_impl;
};

// A new framework object held by one handle (the creator's reference is handed over).
inline VLKBaseUnknown_var NewObject(VLKBaseUnknown* object = new VLKBaseUnknown) {
  VLKBaseUnknown_var handle;
  handle.Attach(object);
  return handle;
}

// A registry name no other test uses.
inline std::string UniqueRegistryName(const std::string& stem) {
  static std::atomic<int> next{0};
  return stem + "-" + std::to_string(next.fetch_add(1));
}
