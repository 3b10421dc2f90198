/*
 * Answers calls to a named object by looking the function up in m_functions, and sends events
 * tagged with the object's own ID. Call passes the callback on to the function it finds, or
 * answers it with a failed result, so functions have to be added first. Events with or without
 * data end in the communication manager, which does the sending. The last three methods leave
 * their behaviour to hooks looked up by key.
 */
#include "ombrex/VormxBaseRemoteObjectImpl.h"

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxCommunicationManagerImpl.h"
#include "ombrex/VormxHooks.h"
#include "ombrex/VormxReportError.h"
#include "vormwerkcore/VormxUUID.h"

VormxBaseRemoteObjectImpl::VormxBaseRemoteObjectImpl(const std::string& id, const std::string& nameSpace,
                                                     const VormxRemoteFuncBasicConverters_sp& converters)
    : m_id(id), m_namespace(nameSpace) {
  // An object without an ID gets a generated one, because the communication manager's lookups
  // refuse an empty ID.
  if (m_id.empty()) m_id = Vormx::GenerateUUID();
  m_converters = converters;
}

VormxBaseRemoteObjectImpl::~VormxBaseRemoteObjectImpl() {
  for (auto& entry : m_functions) entry.second.Reset();
  m_converters.Reset();
}

void VormxBaseRemoteObjectImpl::Call(const std::string& functionName, const Vormx::RemoteFuncResultCallback& callback,
                                     const VormxJSONObject& arguments) const {
  auto entry = m_functions.find(functionName);
  // An unknown name and an entry holding an empty pointer are treated alike: both fall through to
  // the failed result.
  if (entry != m_functions.end() && entry->second) {
    entry->second->Call(callback, arguments);
    return;
  }
  const std::string message = "[Vormx - RemoteObjectImpl::Call] Remote Function " + functionName + " not found!";
  Vormx::ReportError(message);
  callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(message, false));
}

void VormxBaseRemoteObjectImpl::_AddRemoteFunction(const std::string& functionName,
                                                   const VormxRemoteFunctionImpl_sp& function) {
  if (!function) {
    Vormx::ReportError("[Vormx - Remote Function Impl] Empty remote function/method: " + functionName +
                       ", cannot be added to object: " + m_id);
    return;
  }
  // The first function added under a name stays; a second one is reported and dropped, not swapped
  // in.
  if (m_functions.contains(functionName)) {
    Vormx::ReportError("[Vormx - Remote Function Impl] Remote function/method with name: " + functionName +
                       " already exists on object: " + m_id);
    return;
  }
  m_functions.emplace(functionName, function);
}

VormxRemoteFuncBasicConverters_sp VormxBaseRemoteObjectImpl::_GetConverters() const { return m_converters; }

bool VormxBaseRemoteObjectImpl::PublishRemoteEvent(const std::string& eventName) {
  return VormxCommunicationManagerImpl::_PublishRemoteEvent(m_id, eventName);
}

bool VormxBaseRemoteObjectImpl::_PublishRemoteEvent(const std::string& eventName, const NB::Binary& data) {
  return VormxCommunicationManagerImpl::_PublishRemoteEvent(m_id, eventName, data);
}

bool VormxBaseRemoteObjectImpl::_PublishRemoteEvent(const std::string& eventName, const VormxJSONValue& data) {
  return VormxCommunicationManagerImpl::_PublishRemoteEvent(m_id, eventName, data);
}

bool VormxBaseRemoteObjectImpl::_PublishRemoteEvent(const std::string& eventName, const VormxValue& data) {
  // TryGet yields a typed pointer, so each forwarded call picks the JSON or binary overload and
  // not this one again. Objects and arrays are first wrapped as a JSON value. A value holding none
  // of the four types returns false and nothing is sent.
  if (const auto* json = data.TryGet<VormxJSONValue>()) return _PublishRemoteEvent(eventName, *json);
  if (const auto* object = data.TryGet<VormxJSONObject>())
    return _PublishRemoteEvent(eventName, VormxJSONValue(*object));
  if (const auto* array = data.TryGet<VormxJSONArray>()) return _PublishRemoteEvent(eventName, VormxJSONValue(*array));
  if (const auto* binary = data.TryGet<NB::Binary>()) return _PublishRemoteEvent(eventName, *binary);
  return false;
}

void VormxBaseRemoteObjectImpl::ManageInterruption() { Vormx::CallHook(*this, Vormx::kManageInterruptionHookKey); }

bool VormxBaseRemoteObjectImpl::MustProcessRequestsInMainThread() {
  return Vormx::CallBoolHook(*this, Vormx::kMustProcessRequestsInMainThreadHookKey);
}

void VormxBaseRemoteObjectImpl::StopUpdate() { Vormx::CallHook(*this, Vormx::kStopUpdateHookKey); }
