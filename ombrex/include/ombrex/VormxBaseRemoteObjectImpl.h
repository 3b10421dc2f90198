#pragma once
// VormxBaseRemoteObjectImpl: a server-side object that front ends address by namespace and
// object ID. It carries named remote functions, publishes remote events under its own ID
// through the communication manager, and consults three host hooks. It is also a local
// events emitter. It takes no lock: callers serialise Call and _AddRemoteFunction.
#include <cstdint>
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxEventsEmitterImpl.h"
#include "ombrex/VormxHashTable.h"
#include "ombrex/VormxRemoteFunctionImpl.h"
#include "vormwerkcore/NBBinary.h"
#include "vormwerkcore/VormxAny.h"
#include "vormwerkcore/VormxJSON.h"
#include "vormwerkcore/VormxRemoteFuncBasicConverters.h"

VormxDeclareHandles(VormxBaseRemoteObjectImpl);

namespace Vormx {
inline constexpr std::uint64_t kManageInterruptionHookKey = 0x27D72B311EA06E52ull;
inline constexpr std::uint64_t kMustProcessRequestsInMainThreadHookKey = 0xDB151D31CE469518ull;
inline constexpr std::uint64_t kStopUpdateHookKey = 0x3AB63DC82FC3B8CBull;
}  // namespace Vormx

class OMBREX_API VormxBaseRemoteObjectImpl : public VormxEventsEmitterImpl {
  VormxDeclareClass(VormxBaseRemoteObjectImpl)

      public :
      // Runs the named function; an unknown name is reported and answered with a failed result.
      void Call(const std::string& functionName, const Vormx::RemoteFuncResultCallback& callback,
                const VormxJSONObject& arguments) const;
  const std::string& GetID() const noexcept { return m_id; }
  const std::string& GetNamespace() const noexcept { return m_namespace; }

  // The remote event without payload; false with an empty name or without a node.
  bool PublishRemoteEvent(const std::string& eventName);

  void ManageInterruption();
  bool MustProcessRequestsInMainThread();
  void StopUpdate();

 protected:
  // An empty ID is replaced by a fresh UUID text.
  VormxBaseRemoteObjectImpl(const std::string& id, const std::string& nameSpace,
                            const VormxRemoteFuncBasicConverters_sp& converters);
  ~VormxBaseRemoteObjectImpl() override;

 private:
  // Server-side code that builds remote objects reaches the private operations through it.
  friend struct VormxRemoteObjectAccess;

  void _AddRemoteFunction(const std::string& functionName, const VormxRemoteFunctionImpl_sp& function);
  VormxRemoteFuncBasicConverters_sp _GetConverters() const;
  bool _PublishRemoteEvent(const std::string& eventName, const NB::Binary& data);
  bool _PublishRemoteEvent(const std::string& eventName, const VormxJSONValue& data);
  bool _PublishRemoteEvent(const std::string& eventName, const VormxValue& data);

  std::string m_id;
  std::string m_namespace;
  Vormx::HashTable<std::string, VormxRemoteFunctionImpl_sp> m_functions;
  VormxRemoteFuncBasicConverters_sp m_converters;
};

// The builders' access to the private operations of a remote object.
struct VormxRemoteObjectAccess {
  static void AddRemoteFunction(VormxBaseRemoteObjectImpl& object, const std::string& name,
                                const VormxRemoteFunctionImpl_sp& function) {
    object._AddRemoteFunction(name, function);
  }
  static VormxRemoteFuncBasicConverters_sp GetConverters(const VormxBaseRemoteObjectImpl& object) {
    return object._GetConverters();
  }
  template <class Data>
  static bool PublishRemoteEvent(VormxBaseRemoteObjectImpl& object, const std::string& eventName, const Data& data) {
    return object._PublishRemoteEvent(eventName, data);
  }
};
