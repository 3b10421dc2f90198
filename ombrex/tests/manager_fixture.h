#pragma once
// Remote objects and functions built the way server-side code builds them, and a fixture
// that leaves no communication manager behind a test.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kx0group/VLKSysLog.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxCommunicationManagerImpl.h"
#include "ombrex/VormxRemoteCallsBridge.h"
#include "ombrex/VormxVLKBaseRemoteObjectImpl.h"
#include "manager_test_access.h"
#include "vormwerkcore/VormxCommunicationManager_V1.h"

namespace mgrtest {

using Manager = VormxCommunicationManagerImpl;
using Access = VormxCommunicationManagerTestAccess;

class TestObject : public VormxBaseRemoteObjectImpl {
  VormxDeclareClass(TestObject)

      public : void Add(const std::string& name, const VormxRemoteFunctionImpl_sp& function) {
    VormxRemoteObjectAccess::AddRemoteFunction(*this, name, function);
  }
  template <class Data>
  bool Publish(const std::string& event, const Data& data) {
    return VormxRemoteObjectAccess::PublishRemoteEvent(*this, event, data);
  }

 protected:
  TestObject(const std::string& id, const std::string& nameSpace,
             const VormxRemoteFuncBasicConverters_sp& converters = {})
      : VormxBaseRemoteObjectImpl(id, nameSpace, converters) {}
};
using TestObject_sp = Vormx::SharedPtr<TestObject>;

inline TestObject_sp MakeObject(const std::string& id, const std::string& nameSpace) {
  return Vormx::BuildSharedPtr<TestObject>(id, nameSpace);
}

// A remote function whose wrapper is `wrapper` (none when empty).
inline VormxRemoteFunctionImpl_sp MakeFunction(Vormx::RemoteFunctionWrapper wrapper, const std::string& name = "f",
                                               std::vector<VormxArgumentInfo> arguments = {}) {
  auto function = Vormx::BuildSharedPtr<VormxRemoteFunctionImpl>(name, false, false, std::move(arguments),
                                                                 std::vector<std::string>{});
  if (wrapper) VormxRemoteFunctionAccess::SetFunctionWrapper(*function, wrapper);
  return function;
}

// A function that answers at once with `value`.
inline VormxRemoteFunctionImpl_sp Answering(VormxJSONValue value) {
  return MakeFunction([value](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject&) {
    callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(value));
  });
}

// Records what a result callback received.
struct ResultProbe {
  int calls = 0;
  VormxRemoteFuncCallResultImpl_sp last;
  Vormx::RemoteFuncResultCallback Callback() {
    return [this](const VormxRemoteFuncCallResultImpl_sp& result) {
      ++calls;
      last = result;
    };
  }
};

// Destroys the manager between two WebSocket calls, as server-side code must.
inline void DestroyManager() {
  std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
  Access::Destroy();
}

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyManager();
    VormxCommunicationManager_V1::ResetRecords();
    VLKSysLogSink::Clear();
  }
  void TearDown() override {
    DestroyManager();
    VormxCommunicationManager_V1::ResetRecords();
    NB::Hypervisor::ClearInjectedFailures();
    Rqm::Pool::ClearInjectedFailures();
    VormxBaseClassTesting::Reset();
  }
};

}  // namespace mgrtest
