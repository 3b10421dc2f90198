// Dispatch of a call by namespace, object ID and function name through the manager, beside
// the same three lookups in nested std::unordered_map tables of std::function. Both run a
// function that hands a prepared result to the callback. 64 objects in 4 namespaces with 8
// functions each; the call names rotate over all of them.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "manager_fixture.h"

namespace {

using namespace mgrtest;

// Compares finding and running a function by three names in the manager with the same search in
// nested hash maps. Names lists the combinations; both benchmarks register a function for each,
// then walk that list in the same order with one call per iteration. PreparedResult gives both the
// same ready answer, so building a result is not timed, and the answers are counted against the
// iterations at the end.
constexpr int kNamespaces = 4;
constexpr int kObjectsPerNamespace = 16;
constexpr int kFunctionsPerObject = 8;

struct Name {
  std::string nameSpace, objectID, function;
};

// The function number changes fastest, so an entry's index is n * 128 + o * 8 + f: entry 137 is
// namespace.1, object-1, function_1. Eight calls in a row thus go to the same object.
// BM_ManagerDispatch builds its names separately and must use the same text.
std::vector<Name> Names() {
  std::vector<Name> names;
  for (int n = 0; n < kNamespaces; ++n)
    for (int o = 0; o < kObjectsPerNamespace; ++o)
      for (int f = 0; f < kFunctionsPerObject; ++f)
        names.push_back(
            {"namespace." + std::to_string(n), "object-" + std::to_string(o), "function_" + std::to_string(f)});
  return names;
}

VormxRemoteFuncCallResultImpl_sp& PreparedResult() {
  static VormxRemoteFuncCallResultImpl_sp result =
      Vormx::BuildSharedPtr<VormxRemoteFuncCallResultImpl>(VormxJSONValue(1));
  return result;
}

void BM_ManagerDispatch(benchmark::State& state) {
  Manager::Init("8080");  // no hypervisor: only the tables are measured
  const std::vector<Name> names = Names();
  for (int n = 0; n < kNamespaces; ++n)
    for (int o = 0; o < kObjectsPerNamespace; ++o) {
      // Object IDs repeat in the 4 namespaces, so the ID alone does not pick out one of the 64
      // objects.
      auto object = MakeObject("object-" + std::to_string(o), "namespace." + std::to_string(n));
      for (int f = 0; f < kFunctionsPerObject; ++f)
        object->Add("function_" + std::to_string(f),
                    MakeFunction([](const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject&) {
                      callback(PreparedResult());
                    }));
      Access::AddRemoteObject(object);
    }
  const VormxJSONObject arguments;
  std::size_t answers = 0;
  const Vormx::RemoteFuncResultCallback callback = [&answers](const VormxRemoteFuncCallResultImpl_sp& r) {
    answers += r ? 1 : 0;
  };
  std::size_t i = 0;
  for (auto _ : state) {
    const Name& name = names[i++ % names.size()];
    benchmark::DoNotOptimize(
        Manager::TryCallRemoteObjectFunc(name.nameSpace, name.objectID, name.function, callback, arguments));
  }
  // The callback counts only non-null results, so a null or missing answer leaves the count short
  // of the iterations.
  if (answers != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a call was not answered");
  state.SetItemsProcessed(state.iterations());
  // The library may run this function several times while it settles the iteration count, so every
  // run pairs Init with Destroy.
  Access::Destroy();
}

void BM_NestedUnorderedMapDispatch(benchmark::State& state) {
  using Callback = std::function<void(const VormxRemoteFuncCallResultImpl_sp&)>;
  using Function = std::function<void(const Callback&, const VormxJSONObject&)>;
  std::unordered_map<std::string, std::unordered_map<std::string, std::unordered_map<std::string, Function>>> tables;
  const std::vector<Name> names = Names();
  // Here operator[] creates the missing inner maps; the lookup below uses find, which adds
  // nothing.
  for (const Name& name : names)
    tables[name.nameSpace][name.objectID][name.function] = [](const Callback& callback, const VormxJSONObject&) {
      callback(PreparedResult());
    };
  const VormxJSONObject arguments;
  std::size_t answers = 0;
  const Callback callback = [&answers](const VormxRemoteFuncCallResultImpl_sp& r) { answers += r ? 1 : 0; };
  // Stops at the first level without a match and returns false without running the callback, so
  // the miss shows in answers.
  auto call = [&](const Name& name) {
    auto scope = tables.find(name.nameSpace);
    if (scope == tables.end()) return false;
    auto object = scope->second.find(name.objectID);
    if (object == scope->second.end()) return false;
    auto function = object->second.find(name.function);
    if (function == object->second.end()) return false;
    function->second(callback, arguments);
    return true;
  };
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(call(names[i++ % names.size()]));
  if (answers != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a call was not answered");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ManagerDispatch);
BENCHMARK(BM_NestedUnorderedMapDispatch);

}  // namespace
