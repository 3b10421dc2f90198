/*
 * Holds the registry of remote objects, remote functions and library functions, routes calls to
 * them and sends events through an Rqm node. The static methods share the instance in _upInstance:
 * Init builds it with a given port, and _GetInstance builds it without one on first need.
 * Construction settles the WebSocket port, then creates the node. A registered object carries a
 * callback that takes it out of the registry when its destruction is requested. Publishing packs
 * the data into parameters, and _EmitRqmEvent sends them to the chosen targets.
 */
#include "ombrex/VormxCommunicationManagerImpl.h"

#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "nimbrel/JOStream.h"
#include "ombrex/VormxModuleObjects.h"
#include "ombrex/VormxRemoteCallsBridge.h"
#include "ombrex/VormxReportError.h"
#include "vormwerkcore/VormxCommunicationManager_V1.h"

const char* const VormxCommunicationManagerImpl::ServerPoolName = "VormwerkServerPool";
const char* const VormxCommunicationManagerImpl::ClientPoolName = "VormwerkClientPool";
// Stands between object ID and event name in an event's target: ID "abc" and event "changed" give
// "abc$VORMX$changed".
const char* const VormxCommunicationManagerImpl::RemoteEventSplitter = "$VORMX$";
const char* const VormxCommunicationManagerImpl::NamespaceObjectIDSplitter = "/";

namespace {
// Remote events share this one Rqm name; the target string tells which object and event is meant.
constexpr const char* kRemoteEventName = "VormxRemoteEvent";
constexpr const char* kDataRefreshEventName = "VormxContextsDataRefresh";
constexpr const char* kTag = "[Vormx - CommunicationManager] ";
}  // namespace

// What a registered object's destruction-request callback needs to find its entry again.
struct VormxCommunicationManagerImpl::DestructionContext {
  VormxCommunicationManagerImpl* manager;
  std::string objectID;
  std::string nameSpace;
};

// ---- construction and transport ---------------------------------------------------------

VormxCommunicationManagerImpl::VormxCommunicationManagerImpl() : VormxCommunicationManagerImpl(std::string()) {}

VormxCommunicationManagerImpl::VormxCommunicationManagerImpl(const std::string& serverPort)
    : m_context(std::make_unique<NB::Context>()) {
  // The commands are built on the context, which is why the initializer list creates the context
  // first.
  m_commands = std::make_unique<Rqm::Commands>(*m_context, std::string());
  m_hypervisor = nullptr;
  m_node = nullptr;
  // Has to come last: it starts the hypervisor on m_context and takes the node from m_commands,
  // and without commands no node would be created.
  _SetServerPort(serverPort);
}

VormxCommunicationManagerImpl::~VormxCommunicationManagerImpl() {
  // A WebSocket call may be running on the hypervisor's dispatch thread and use the node:
  // refuse new calls and stop the hypervisor (which waits for that call) before the node goes.
  if (m_callsGate) m_callsGate->Close();
  // Handing the hypervisor to the thread leaves m_hypervisor empty, so the reset further down has
  // nothing to free; after a successful Stop that reset frees it.
  if (m_hypervisor && m_hypervisor->Stop() != NB::Status::Ok && m_hypervisor->IsRunning()) {
    // Destroyed from inside a WebSocket call: the hypervisor can stop only once that call
    // has returned, so another thread stops and frees it then.
    std::thread([hypervisor = std::shared_ptr<NB::Hypervisor>(std::move(m_hypervisor))] {
      hypervisor->Stop();
    }).detach();
  }
  m_commands.reset();
  // The node came from the pool, so only the pointer is dropped and nothing is deleted here.
  m_node = nullptr;
  m_hypervisor.reset();
  // With the table empty, the callbacks that the requests below trigger find no key.
  m_destructionCallbacks.clear();
  // The callbacks must find no key because _RemoveRemoteObject would otherwise erase from the very
  // map this loop walks.
  for (auto& nameSpace : m_remoteObjects)
    for (auto& entry : nameSpace.second)
      if (entry.second) entry.second->RequestDestruction();
  m_remoteObjects.clear();
  m_remoteFunctions.clear();
  m_libraryFunctions.clear();
}

// A given port means no hypervisor is started here and only the WebSocket port text is derived
// from it. An empty text makes the manager start its own hypervisor. Either way the communication
// node follows.
void VormxCommunicationManagerImpl::_SetServerPort(const std::string& serverPort) {
  if (!serverPort.empty()) {
    // std::stoi semantics: blanks and a sign accepted, trailing characters ignored, invalid
    // or out-of-range text throws and fails the construction.
    const long long port = std::stoi(serverPort, nullptr, 10);
    // The WebSocket port is the one after the server port: "9000" gives "9001", and so does "
    // 9000x". The sum is done in long long, so even "2147483647" gives "2147483648" without
    // overflowing an int.
    m_webSocketPort = std::to_string(port + 1);
  } else {
    // Stays empty unless _StartHypervisor gets a port to listen on.
    m_webSocketPort.clear();
    _StartHypervisor();
  }
  _StartCommunicationNode();
}

void VormxCommunicationManagerImpl::_StartHypervisor() {
  // If a hypervisor exists already, none is added and m_webSocketPort keeps the empty text set by
  // the caller.
  if (NB::Context::HasHypervisor()) return;
  NB::HypervisorSettings settings;
  settings.SetWebSocketRange(Vormx::WebSocketPortRange());
  settings.SetOnlyLocalConnection();
  // The call handler and the manager share the gate, so the destructor can close it while the
  // handler still holds it.
  m_callsGate = std::make_shared<Vormx::RemoteCallsGate>();
  m_context->SetCallHandler(Vormx::MakeRemoteCallsHandler(m_callsGate));
  m_hypervisor = std::make_unique<NB::Hypervisor>(*m_context, settings);
  // ListenOnWebSocket fills this in; it is read only after listening and starting have both
  // succeeded.
  int port = -1;
  const NB::Status listened = m_hypervisor->ListenOnWebSocket(port);
  // A failed listen is carried over into started, so one test covers both steps, while listened
  // still tells the message below which of them failed.
  const NB::Status started = listened == NB::Status::Ok ? m_hypervisor->Start() : listened;
  if (started != NB::Status::Ok) {
    // A hypervisor that serves nothing is released, so no dead port is reported.
    Vormx::ReportErrorNoThrow(
        std::string(kTag) + "The WebSocket hypervisor could not " +
        (listened == NB::Status::Ok ? "start" : "listen on the ports " + settings.GetWebSocketRange()) + ": " +
        NB::ToString(started) + ". No WebSocket port is served.");
    // The setup is undone completely, call handler and gate included. The constructor carries on
    // and still creates the node, so events can be published without a WebSocket port.
    m_hypervisor.reset();
    m_context->SetCallHandler({});
    m_callsGate.reset();
    m_webSocketPort.clear();
    return;
  }
  m_webSocketPort = std::to_string(port);
}

void VormxCommunicationManagerImpl::_StartCommunicationNode() {
  // A node that exists is kept, so a repeated call changes nothing.
  if (!m_commands || m_node) return;
  Rqm::Pool* pool = m_commands->GetPool(ServerPoolName, Rqm::PoolOptions{});
  // Without a pool the node stays null; the publishing methods test for that and return false.
  m_node = pool ? pool->CreateNode(nullptr) : nullptr;
  VormxCommunicationManager_V1::SetRqmNode(m_node);
}

bool VormxCommunicationManagerImpl::_IsQ7R() const { return false; }

// ---- singleton --------------------------------------------------------------------------

VormxCommunicationManagerImpl& VormxCommunicationManagerImpl::_GetInstance() {
  // Building on demand uses an empty port, so the first static call that needs the instance may
  // also start the hypervisor. Call Init before that to have a chosen port used.
  if (!_upInstance) {
    auto* manager = new VormxCommunicationManagerImpl(std::string());
    manager->_InitCtrlBlock(0);
    _upInstance.Reset(manager);
  }
  return *_upInstance.Get();
}

void VormxCommunicationManagerImpl::Init(const std::string& serverPort) {
  // Once an instance exists, a further Init ignores its port and publishes no second
  // "onInitialization".
  if (_upInstance) return;
  VormxCommunicationManager_V1::Init();
  // Tested again in case the V1 Init has led to an instance in the meantime. That one is kept and
  // serverPort is not used, but the event below is still published.
  if (!_upInstance) {
    // A port text that does not convert throws out of here; new frees the storage.
    auto* manager = new VormxCommunicationManagerImpl(serverPort);
    manager->_InitCtrlBlock(0);
    _upInstance.Reset(manager);
  }
  // Published after _upInstance is set, so a subscriber can use the manager at once. The emitter
  // replaces the empty payload with one of its own.
  if (_upEventsEmitter) _upEventsEmitter->Publish("onInitialization", VormxEventPayloadImpl_sp());
}

// Looks at the pointer directly, so unlike the getters below it asking does not build the manager.
bool VormxCommunicationManagerImpl::IsInitialized() { return static_cast<bool>(_upInstance); }

Rqm::Node* VormxCommunicationManagerImpl::GetRqmNode() { return _GetInstance().m_node; }

// Empty when no WebSocket port is known, so callers must not convert it to a number unchecked.
std::string VormxCommunicationManagerImpl::GetWebSocketPort() { return _GetInstance().m_webSocketPort; }

bool VormxCommunicationManagerImpl::IsQ7R() { return _GetInstance()._IsQ7R(); }

// ---- lookups and dispatch ---------------------------------------------------------------

namespace {
// Returns a pointer into the inner map, or null if either key is missing. The pointer holds no
// count on the entry and must not be kept across changes to the map. A found entry may itself be
// an empty smart pointer, so code that calls through it has to test both.
template <class Outer>
auto FindInner(Outer& outer, const std::string& first, const std::string& second)
    -> decltype(&outer.begin()->second.begin()->second) {
  auto scope = outer.find(first);
  if (scope == outer.end()) return nullptr;
  auto entry = scope->second.find(second);
  if (entry == scope->second.end()) return nullptr;
  return &entry->second;
}
}  // namespace

VormxRemoteFunctionImpl_sp VormxCommunicationManagerImpl::GetRemoteFunction(const std::string& nameSpace,
                                                                            const std::string& functionName) {
  // Fetched ahead of the check, so even a lookup refused for its empty namespace builds the
  // manager.
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (nameSpace.empty()) return {};
  const VormxRemoteFunctionImpl_sp* function = FindInner(manager.m_remoteFunctions, nameSpace, functionName);
  return function ? *function : VormxRemoteFunctionImpl_sp();
}

VormxBaseRemoteObjectImpl_sp VormxCommunicationManagerImpl::GetRemoteObject(const std::string& nameSpace,
                                                                            const std::string& objectID) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (nameSpace.empty() || objectID.empty()) return {};
  const VormxBaseRemoteObjectImpl_sp* object = FindInner(manager.m_remoteObjects, nameSpace, objectID);
  return object ? *object : VormxBaseRemoteObjectImpl_sp();
}

bool VormxCommunicationManagerImpl::HasLibraryFunction(const std::string& library, const std::string& functionName) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  return !library.empty() && FindInner(manager.m_libraryFunctions, library, functionName) != nullptr;
}

// True means that the object was found and got the call, not that the function exists: for an
// unknown function the object answers the callback with a failed result. On false the callback has
// not been run, so the caller still has to answer.
bool VormxCommunicationManagerImpl::TryCallRemoteObjectFunc(const std::string& nameSpace, const std::string& objectID,
                                                            const std::string& functionName, const Callback& callback,
                                                            const VormxJSONObject& arguments) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (nameSpace.empty() || objectID.empty()) return false;
  const VormxBaseRemoteObjectImpl_sp* object = FindInner(manager.m_remoteObjects, nameSpace, objectID);
  if (!object || !*object) return false;
  object->Get()->Call(functionName, callback, arguments);
  return true;
}

bool VormxCommunicationManagerImpl::TryCallRemoteFunction(const std::string& nameSpace, const std::string& functionName,
                                                          const Callback& callback, const VormxJSONObject& arguments) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (nameSpace.empty()) return false;
  const VormxRemoteFunctionImpl_sp* function = FindInner(manager.m_remoteFunctions, nameSpace, functionName);
  // Two tests: the name may be missing, or be registered with an empty pointer, which
  // _AddRemoteFunctionNS does not refuse.
  if (!function || !*function) return false;
  function->Get()->Call(callback, arguments);
  return true;
}

bool VormxCommunicationManagerImpl::TryCallLibraryFunction(const std::string& library, const std::string& functionName,
                                                           const Callback& callback, const VormxJSONObject& arguments) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (library.empty()) return false;
  const VormxRemoteFunctionImpl_sp* entry = FindInner(manager.m_libraryFunctions, library, functionName);
  if (!entry || !*entry) return false;
  const VormxRemoteFunctionImpl_sp function = *entry;  // outlives an unregistration inside the call
  function->Call(callback, arguments);
  return true;
}

VormxEventSubTokenImpl_sp VormxCommunicationManagerImpl::Subscribe(const std::string& eventName,
                                                                   Vormx::EventCallback function) {
  // Without an emitter the caller gets an empty token and the function is dropped, so test the
  // token before using it.
  if (!_upEventsEmitter) return {};
  return _upEventsEmitter->Subscribe(eventName, std::move(function));
}

VormxEventSubTokenImpl_sp VormxCommunicationManagerImpl::SubscribeOnce(const std::string& eventName,
                                                                       Vormx::EventCallback function) {
  if (!_upEventsEmitter) return {};
  return _upEventsEmitter->SubscribeOnce(eventName, std::move(function));
}

// ---- registration -----------------------------------------------------------------------

namespace {
// An existing pair keeps its old value, since emplace does not overwrite: adding "f" to "ns" twice
// leaves the first function in place, without a report.
template <class Outer, class Value>
void EmplaceInner(Outer& outer, const std::string& first, const std::string& second, const Value& value) {
  auto scope = outer.find(first);
  if (scope != outer.end()) {
    scope->second.emplace(second, value);
    return;
  }
  // The inner map is filled before it goes into the outer one, so a throwing insertion leaves no
  // empty scope behind.
  typename Outer::mapped_type inner;
  inner.emplace(second, value);
  outer.emplace(first, std::move(inner));
}
}  // namespace

void VormxCommunicationManagerImpl::_AddRemoteFunctionNS(const std::string& nameSpace, const std::string& functionName,
                                                         const VormxRemoteFunctionImpl_sp& function) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  EmplaceInner(manager.m_remoteFunctions, nameSpace, functionName, function);
}

void VormxCommunicationManagerImpl::_AddRemoteFunctionLib(const std::string& library, const std::string& functionName,
                                                          const VormxRemoteFunctionImpl_sp& function) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  // Empty functions are turned away, so for entries added here HasLibraryFunction needs to look
  // for the key only.
  if (!function) return;
  EmplaceInner(manager.m_libraryFunctions, library, functionName, function);
}

std::string VormxCommunicationManagerImpl::_CallbackKey(const std::string& nameSpace, const std::string& objectID) {
  // The namespace's length leads the key, so ("a/b","c") and ("a","b/c") never share one.
  return std::to_string(nameSpace.size()) + ":" + nameSpace + NamespaceObjectIDSplitter + objectID;
}

void VormxCommunicationManagerImpl::_AddRemoteObject(const VormxBaseRemoteObjectImpl_sp& object) {
  if (!object) {
    Vormx::ReportError(std::string(kTag) + "The provided object is not a valid Vormx RemoteObject!");
    return;
  }
  VormxCommunicationManagerImpl& manager = _GetInstance();
  const std::string& id = object->GetID();
  const std::string& nameSpace = object->GetNamespace();
  // Duplicates have to be caught before the callback is attached: EmplaceInner would silently keep
  // the old object, and the new one would carry a callback for an entry that is not its own.
  if (FindInner(manager.m_remoteObjects, nameSpace, id)) {
    Vormx::ReportError(std::string(kTag) + "A Remote Object in namespace '" + nameSpace + "' with ID '" + id +
                       "' already exists!");
    return;
  }
  // An object being destroyed would stay reachable after its destruction: refuse it, and
  // refuse one whose destruction the manager cannot watch for the same reason.
  if (object->IsDestroying()) {
    Vormx::ReportError(std::string(kTag) + "The Remote Object in namespace '" + nameSpace + "' with ID '" + id +
                       "' is being destroyed and cannot be added!");
    return;
  }
  // The context has its own copies of both names. Once the callback is accepted, it belongs to the
  // object's callback and is freed through _DeleteDestructionContext.
  auto* context = new DestructionContext{&manager, id, nameSpace};
  const std::uint32_t callbackID =
      object->AddDestructionRequestCB(&_OnRemoteObjectDestructionRequest, context, &_DeleteDestructionContext);
  // Zero means the callback was not taken on, so the context still belongs to this method and is
  // deleted here.
  if (callbackID == 0) {
    delete context;
    Vormx::ReportError(std::string(kTag) + "The Remote Object in namespace '" + nameSpace + "' with ID '" + id +
                       "' cannot be watched for its destruction and is not added!");
    return;
  }
  // The stored ID lets _RemoveRemoteObject detach the callback later, and the key's presence tells
  // the callback that there is still something to remove.
  manager.m_destructionCallbacks.emplace(_CallbackKey(nameSpace, id), callbackID);
  EmplaceInner(manager.m_remoteObjects, nameSpace, id, object);
}

void VormxCommunicationManagerImpl::_OnRemoteObjectDestructionRequest(Vormx_BaseClass*, void* userData) {
  try {
    const auto* context = static_cast<const DestructionContext*>(userData);
    // Copied so that both names stay valid during the removal, even if detaching the callback
    // frees the context.
    const std::string objectID = context->objectID;
    const std::string nameSpace = context->nameSpace;
    if (context->manager->m_destructionCallbacks.contains(_CallbackKey(nameSpace, objectID)))
      _RemoveRemoteObject(objectID, nameSpace, true);
  } catch (...) {
    // A destruction request goes on whatever the removal met.
  }
}

void VormxCommunicationManagerImpl::_DeleteDestructionContext(void* userData) {
  // The cast back to the real type is needed for the two strings to be destroyed as well.
  delete static_cast<DestructionContext*>(userData);
}

void VormxCommunicationManagerImpl::_RemoveRemoteObject(const std::string& objectID, const std::string& nameSpace,
                                                        bool removeCallback) {
  // Reads _upInstance directly, because _GetInstance would build a whole manager just to remove
  // something from it.
  if (!_upInstance) return;
  VormxCommunicationManagerImpl& manager = *_upInstance.Get();
  auto scope = manager.m_remoteObjects.find(nameSpace);
  if (scope == manager.m_remoteObjects.end()) return;
  auto entry = scope->second.find(objectID);
  if (entry == scope->second.end()) return;
  const std::string key = _CallbackKey(nameSpace, objectID);
  auto callback = manager.m_destructionCallbacks.find(key);
  if (callback != manager.m_destructionCallbacks.end()) {
    // With removeCallback false the callback stays on the object, but its key goes below, so a
    // later destruction request does nothing.
    if (removeCallback && entry->second) entry->second->RemoveDestructionRequestCB(callback->second);
    manager.m_destructionCallbacks.erase(key);
  }
  // Copies taken first: the references may be the object's own members.
  const std::string id = objectID;
  // This may release the last pointer to the object. The namespace's inner map stays, even if it
  // is now empty.
  scope->second.erase(id);
}

// ---- publishing -------------------------------------------------------------------------

bool VormxCommunicationManagerImpl::_EmitRqmEvent(const std::string& eventName, const Rqm::Parameters& parameters,
                                                  std::vector<std::string> targets) {
  if (!m_node) return false;
  // An empty list means one emission without a target, not no emission at all, so a caller that
  // filters its targets must catch an empty outcome itself.
  if (targets.empty()) return m_node->Emit(eventName, parameters) == Rqm::kOk;
  int result = Rqm::kOk;
  for (const std::string& target : targets)
    result = target.empty() ? m_node->Emit(eventName, parameters) : m_node->Emit(eventName, target, parameters);
  return result == Rqm::kOk;
}

bool VormxCommunicationManagerImpl::_PublishRemoteEvent(const std::string& objectID, const std::string& eventName) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (!manager.m_node) return false;
  // An event without data still needs a parameter set, so an empty one is sent.
  return _PublishRemoteEventInternal(objectID, eventName, manager.m_node->CreateParameters());
}

bool VormxCommunicationManagerImpl::_PublishRemoteEvent(const std::string& objectID, const std::string& eventName,
                                                        const NB::Binary& data) {
  if (eventName.empty()) return false;  // before the manager, which would start the transport
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (!manager.m_node) return false;
  Rqm::Parameters parameters = manager.m_node->CreateParameters();
  // Binary data and JSON text travel under different names, so the receiver can tell them apart.
  parameters.WriteBuffer("eventDataBinary", data);
  return _PublishRemoteEventInternal(objectID, eventName, parameters);
}

bool VormxCommunicationManagerImpl::_PublishRemoteEvent(const std::string& objectID, const std::string& eventName,
                                                        const VormxJSONValue& data) {
  if (eventName.empty()) return false;  // before the manager, which would start the transport
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (!manager.m_node) return false;
  Rqm::Parameters parameters = manager.m_node->CreateParameters();
  VormxJSONObject wrapped;
  // Wrapping makes the text a JSON object whatever the value's type: the number 5 is sent as
  // {"data":5}.
  wrapped.Set("data", data);
  parameters.WriteString("eventData", wrapped.Stringify());
  return _PublishRemoteEventInternal(objectID, eventName, parameters);
}

bool VormxCommunicationManagerImpl::_PublishRemoteEventInternal(const std::string& objectID,
                                                                const std::string& eventName,
                                                                const Rqm::Parameters& parameters) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  // Repeated here for the overload without data, which does not test the name itself.
  if (eventName.empty()) return false;
  return manager._EmitRqmEvent(kRemoteEventName, parameters, {objectID + RemoteEventSplitter + eventName});
}

bool VormxCommunicationManagerImpl::_EmitDataRefreshEvent(const DataByContext& dataByContext,
                                                          const std::string& emitter,
                                                          const std::vector<std::string>& excludedClientApps) {
  VormxCommunicationManagerImpl& manager = _GetInstance();
  if (!manager.m_node) return false;
  Rqm::Parameters parameters = manager.m_node->CreateParameters();
  JSON::JOStream stream;
  // The contexts become entries of a single JSON text, so one event carries them all.
  for (const auto& entry : dataByContext) stream.Add(entry.first, entry.second);
  parameters.WriteString("refreshDataByContext", stream.Stringify());
  parameters.WriteString("emitter", emitter);
  // With nobody to leave out, a single untargeted emission does and the client list is not needed.
  if (excludedClientApps.empty()) return manager._EmitRqmEvent(kDataRefreshEventName, parameters, {});
  std::vector<std::string> kept;
  for (std::string& id : VormxClientAppsManager::GetClientAppIDs()) {
    bool excluded = false;
    // IDs are compared exactly, including case: clients A, B and C with B excluded leave A and C
    // as targets.
    for (const std::string& exclusion : excludedClientApps) excluded = excluded || id == exclusion;
    if (!excluded) kept.push_back(std::move(id));
  }
  // Passing the empty list on would send the event without a target and so reach the very clients
  // that were excluded.
  if (kept.empty()) return false;
  return manager._EmitRqmEvent(kDataRefreshEventName, parameters, std::move(kept));
}

extern "C" OMBREX_API int CORVANNE_VALDRIC_ZQA2_INTERNAL_Ombrex() { return 1; }
