// A call that a front end sends reaches the manager through the calls bridge with names and
// an argument text of the front end's choosing. Input: one byte for the kind, then scope,
// object ID, function name and argument text separated by newlines. Every call must get
// exactly one answer, and a successful answer carries JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ombrex/VormxBuild.h"
#include "ombrex/VormxCommunicationManagerImpl.h"
#include "ombrex/VormxRemoteCallsBridge.h"
#include "vormwerkcore/VormxJSON.h"

namespace {

class FuzzObject : public VormxBaseRemoteObjectImpl {
  VormxDeclareClass(FuzzObject)

      protected : FuzzObject()
      : VormxBaseRemoteObjectImpl("A1", "ns", {}) {
    auto echo = Vormx::BuildSharedPtr<VormxRemoteFunctionImpl>("echo", false, false, std::vector<VormxArgumentInfo>{},
                                                               std::vector<std::string>{});
    VormxRemoteFunctionAccess::SetFunctionWrapper(
        *echo, [](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
          callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(args)));
        });
    VormxRemoteObjectAccess::AddRemoteFunction(*this, "echo", echo);
  }
};

// Registers the way server-side code does: through the protected statics of a derived class.
struct FuzzRegistrar : VormxCommunicationManagerImpl {
  using VormxCommunicationManagerImpl::_AddRemoteFunctionNS;
  using VormxCommunicationManagerImpl::_AddRemoteObject;
};

const NB::CallHandler& Handler() {
  static const NB::CallHandler handler = [] {
    VormxCommunicationManagerImpl::Init("8080");  // no hypervisor: the bridge is called directly
    FuzzRegistrar::_AddRemoteObject(Vormx::BuildSharedPtr<FuzzObject>());
    // A remote function without a wrapper never calls back: the reply still answers.
    FuzzRegistrar::_AddRemoteFunctionNS("ns", "echo", Vormx::BuildSharedPtr<VormxRemoteFunctionImpl>());
    return Vormx::MakeRemoteCallsHandler(std::make_shared<Vormx::RemoteCallsGate>());
  }();
  return handler;
}

std::string_view NextField(std::string_view& rest) {
  const auto end = rest.find('\n');
  std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  NB::CallRequest request;
  request.kind = static_cast<NB::CallKind>(data[0] % 3);
  request.scope = std::string(NextField(rest));
  request.objectID = std::string(NextField(rest));
  request.function = std::string(NextField(rest));
  request.arguments = std::string(rest);
  int answers = 0;
  bool okWithoutJSON = false;
  {
    NB::CallReply reply([&](const NB::CallOutcome& outcome) {
      ++answers;
      VormxJSONValue parsed;
      if (outcome.ok && !outcome.result.empty() && !VormxJSONValue::Parse(outcome.result, parsed)) okWithoutJSON = true;
    });
    Handler()(request, reply);
  }
  if (answers != 1 || okWithoutJSON) std::abort();
  return 0;
}
