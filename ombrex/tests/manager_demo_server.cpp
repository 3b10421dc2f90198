// The communication manager serving a remote object for WebSocket clients written
// elsewhere. It prints "port <n>" with the manager's WebSocket port, serves until its
// standard input closes, destroys the manager and exits with 0 only when no socket of the
// process is left on the port.
//   namespace "demo", object "A1": "add" {a, b} answers {"sum": a + b}; "publish" {..}
//   publishes the remote event "changed" with those arguments as its data.
#include <iostream>
#include <string>

#include "manager_fixture.h"
#include "ombrex/VormxRemoteCallsBridge.h"
#include "port_check.h"

using namespace mgrtest;

namespace {
// An integer member, whichever of the two integer kinds the parser chose.
const std::int64_t* Integer(const VormxJSONValue& value, std::int64_t& place) {
  if (const auto* i = value.GetIf<std::int64_t>()) return i;
  if (const auto* u = value.GetIf<std::uint64_t>()) return &(place = static_cast<std::int64_t>(*u));
  return nullptr;
}
}  // namespace

int main() {
  int port = -1;
  {
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    auto object = MakeObject("A1", "demo");
    object->Add("add", MakeFunction([](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
                  std::int64_t xPlace = 0, yPlace = 0;
                  const std::int64_t* x = Integer(args.Get("a"), xPlace);
                  const std::int64_t* y = Integer(args.Get("b"), yPlace);
                  if (!x || !y) {
                    callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(
                        std::string("add needs integers a and b"), true));
                    return;
                  }
                  VormxJSONObject sum;
                  sum.Set("sum", VormxJSONValue(*x + *y));
                  callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(sum)));
                }));
    TestObject* raw = object.Get();
    object->Add("publish",
                MakeFunction([raw](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& args) {
                  callback(Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(
                      VormxJSONValue(raw->Publish("changed", VormxJSONValue(args)))));
                }));
    Access::AddRemoteObject(object);
    const std::string text = Manager::GetWebSocketPort();
    if (text.empty()) {
      std::cerr << "the manager serves no WebSocket port\n";
      return 1;
    }
    port = std::stoi(text);
  }
  std::cout << "port " << port << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  {
    std::lock_guard<std::recursive_mutex> lock(Vormx::RemoteCallsMutex());
    Access::Destroy();
  }
  if (nbtest::ProcessHoldsPort(port)) {
    std::cerr << "port " << port << " is still held after the manager was destroyed\n";
    return 2;
  }
  return 0;
}
