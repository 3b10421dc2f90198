/*
 * Gives the tests a way into operations and members that the manager keeps from ordinary callers.
 * The forwarders hand their arguments on unchanged and return what the manager returns. The
 * readers look into the singleton holder directly and answer null or false while it is empty. None
 * of the functions takes a lock, so a caller that needs Vormx::RemoteCallsMutex() has to hold it
 * already.
 */
#pragma once
// Reaches the communication manager's protected registration and publishing operations and
// the state the tests look at. Ships with the tests only; everything here is inline, so the
// library exports nothing for it.
#include <string>
#include <utility>
#include <vector>

#include "ombrex/VormxCommunicationManagerImpl.h"

struct VormxCommunicationManagerTestAccess {
  using M = VormxCommunicationManagerImpl;
  static void AddRemoteFunctionNS(const std::string& ns, const std::string& name, const VormxRemoteFunctionImpl_sp& f) {
    M::_AddRemoteFunctionNS(ns, name, f);
  }
  static void AddRemoteFunctionLib(const std::string& lib, const std::string& name,
                                   const VormxRemoteFunctionImpl_sp& f) {
    M::_AddRemoteFunctionLib(lib, name, f);
  }
  static void AddRemoteObject(const VormxBaseRemoteObjectImpl_sp& object) { M::_AddRemoteObject(object); }
  static void RemoveRemoteObject(const std::string& id, const std::string& ns, bool removeCallback) {
    M::_RemoveRemoteObject(id, ns, removeCallback);
  }
  static bool PublishRemoteEvent(const std::string& id, const std::string& event) {
    return M::_PublishRemoteEvent(id, event);
  }
  template <class Data>
  static bool PublishRemoteEvent(const std::string& id, const std::string& event, const Data& data) {
    return M::_PublishRemoteEvent(id, event, data);
  }
  static bool PublishRemoteEventInternal(const std::string& id, const std::string& event, const Rqm::Parameters& p) {
    return M::_PublishRemoteEventInternal(id, event, p);
  }
  static bool EmitDataRefreshEvent(const M::DataByContext& data, const std::string& emitter,
                                   const std::vector<std::string>& excluded) {
    return M::_EmitDataRefreshEvent(data, emitter, excluded);
  }
  // Runs on the instance that _GetInstance() returns, unlike the static forwarders above. The
  // targets are taken by value so that they can be moved on.
  static bool EmitRqmEvent(const std::string& event, const Rqm::Parameters& p, std::vector<std::string> targets) {
    return M::_GetInstance()._EmitRqmEvent(event, p, std::move(targets));
  }
  // The pointer is borrowed: the manager's member keeps the ownership, so it must not be deleted
  // or kept past the manager.
  static NB::Hypervisor* GetHypervisor() { return M::_upInstance ? M::_upInstance.Get()->m_hypervisor.get() : nullptr; }
  static NB::Context* GetContext() { return M::_upInstance ? M::_upInstance.Get()->m_context.get() : nullptr; }
  // The key is built from the namespace first and the id second.
  static bool HasDestructionCallback(const std::string& ns, const std::string& id) {
    return M::_upInstance && M::_upInstance.Get()->m_destructionCallbacks.contains(M::_CallbackKey(ns, id));
  }
  // Destroys the singleton as module unload does.
  static void Destroy() { M::_upInstance.Reset(); }
};
