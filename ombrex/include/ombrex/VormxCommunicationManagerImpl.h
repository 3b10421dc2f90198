#pragma once
// VormxCommunicationManagerImpl: the process-wide singleton that joins server-side remote
// objects and functions to the remote front ends. It owns the transport (a messaging node in
// the pool "VormwerkServerPool" and, without a server port, a local-only WebSocket
// hypervisor), keeps four tables (remote functions by namespace, library functions by
// library, remote objects by namespace and ID, destruction callbacks of registered objects),
// dispatches calls by name and publishes remote events and data-refresh notices.
// Server-side code registers and publishes through the protected statics, from a class
// derived from this one.
// It takes no lock: callers serialise every operation (see VormxRemoteCallsBridge.h for the
// lock the WebSocket calls take).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nimbrel/Context.h"
#include "nimbrel/Hypervisor.h"
#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxBaseRemoteObjectImpl.h"
#include "ombrex/VormxEventsEmitterImpl.h"
#include "ombrex/VormxHashTable.h"
#include "ombrex/VormxRemoteFunctionImpl.h"
#include "rqm/Commands.h"
#include "rqm/Node.h"
#include "rqm/Parameters.h"
#include "vormwerkcore/NBBinary.h"
#include "vormwerkcore/VormxBaseImpl.h"
#include "vormwerkcore/VormxJSON.h"

VormxDeclareHandles(VormxCommunicationManagerImpl);

namespace Vormx {
class RemoteCallsGate;
}
struct VormxCommunicationManagerTestAccess;  // ships with the tests, not with the library

class OMBREX_API VormxCommunicationManagerImpl : public VormxBaseImpl {
  VormxDeclareSingletonClass(VormxCommunicationManagerImpl)

      public : using Callback = Vormx::RemoteFuncResultCallback;
  template <class V>
  using Table = Vormx::HashTable<std::string, V>;
  using FunctionsTable = Table<Table<VormxRemoteFunctionImpl_sp>>;
  using ObjectsTable = Table<Table<VormxBaseRemoteObjectImpl_sp>>;
  using CallbacksTable = Table<std::uint32_t>;
  using DataByContext = Table<std::vector<std::string>>;

  static const char* const ServerPoolName;             // "VormwerkServerPool"
  static const char* const ClientPoolName;             // "VormwerkClientPool"
  static const char* const RemoteEventSplitter;        // "$VORMX$"
  static const char* const NamespaceObjectIDSplitter;  // "/"

  // Creates the singleton once (with that server port) and publishes "onInitialization".
  static void Init(const std::string& serverPort);
  static bool IsInitialized();
  static Rqm::Node* GetRqmNode();
  static std::string GetWebSocketPort();
  static bool IsQ7R();
  static VormxRemoteFunctionImpl_sp GetRemoteFunction(const std::string& nameSpace, const std::string& functionName);
  static VormxBaseRemoteObjectImpl_sp GetRemoteObject(const std::string& nameSpace, const std::string& objectID);
  static bool HasLibraryFunction(const std::string& library, const std::string& functionName);
  static bool TryCallRemoteObjectFunc(const std::string& nameSpace, const std::string& objectID,
                                      const std::string& functionName, const Callback& callback,
                                      const VormxJSONObject& arguments);
  static bool TryCallRemoteFunction(const std::string& nameSpace, const std::string& functionName,
                                    const Callback& callback, const VormxJSONObject& arguments);
  static bool TryCallLibraryFunction(const std::string& library, const std::string& functionName,
                                     const Callback& callback, const VormxJSONObject& arguments);
  static VormxEventSubTokenImpl_sp Subscribe(const std::string& eventName, Vormx::EventCallback function);
  static VormxEventSubTokenImpl_sp SubscribeOnce(const std::string& eventName, Vormx::EventCallback function);

 protected:
  static void _AddRemoteFunctionNS(const std::string& nameSpace, const std::string& functionName,
                                   const VormxRemoteFunctionImpl_sp& function);
  static void _AddRemoteFunctionLib(const std::string& library, const std::string& functionName,
                                    const VormxRemoteFunctionImpl_sp& function);
  static void _AddRemoteObject(const VormxBaseRemoteObjectImpl_sp& object);
  static void _RemoveRemoteObject(const std::string& objectID, const std::string& nameSpace, bool removeCallback);
  static bool _PublishRemoteEvent(const std::string& objectID, const std::string& eventName);
  static bool _PublishRemoteEvent(const std::string& objectID, const std::string& eventName, const NB::Binary& data);
  static bool _PublishRemoteEvent(const std::string& objectID, const std::string& eventName,
                                  const VormxJSONValue& data);
  static bool _PublishRemoteEventInternal(const std::string& objectID, const std::string& eventName,
                                          const Rqm::Parameters& parameters);
  static bool _EmitDataRefreshEvent(const DataByContext& dataByContext, const std::string& emitter,
                                    const std::vector<std::string>& excludedClientApps);

  VormxCommunicationManagerImpl();
  explicit VormxCommunicationManagerImpl(const std::string& serverPort);
  ~VormxCommunicationManagerImpl() override;

  void _SetServerPort(const std::string& serverPort);
  bool _EmitRqmEvent(const std::string& eventName, const Rqm::Parameters& parameters, std::vector<std::string> targets);
  virtual void _StartHypervisor();
  virtual void _StartCommunicationNode();
  virtual bool _IsQ7R() const;

  static VormxEventsEmitterImpl_up& _upEventsEmitter;

 private:
  friend class VormxBaseRemoteObjectImpl;  // publishes its remote events through the statics
  friend struct VormxCommunicationManagerTestAccess;

  struct DestructionContext;
  static VormxCommunicationManagerImpl& _GetInstance();
  static void _OnRemoteObjectDestructionRequest(Vormx_BaseClass* object, void* context);
  static void _DeleteDestructionContext(void* context);
  static std::string _CallbackKey(const std::string& nameSpace, const std::string& objectID);

  std::string m_webSocketPort;
  std::unique_ptr<NB::Context> m_context;
  std::unique_ptr<Rqm::Commands> m_commands;
  std::unique_ptr<NB::Hypervisor> m_hypervisor;
  Rqm::Node* m_node = nullptr;  // owned by the commands object
  FunctionsTable m_remoteFunctions;
  FunctionsTable m_libraryFunctions;
  ObjectsTable m_remoteObjects;
  CallbacksTable m_destructionCallbacks;
  std::shared_ptr<Vormx::RemoteCallsGate> m_callsGate;  // closes the WebSocket calls first

  static VormxCommunicationManagerImpl_up _upInstance;
};

extern "C" OMBREX_API int CORVANNE_VALDRIC_ZQA2_INTERNAL_Ombrex();
