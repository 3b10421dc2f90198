/*
 * Runs hooks registered on an object under a numeric key. CallEntry does the lookup and the call
 * for both public functions. CallHook ignores the outcome, while CallBoolHook also demands a bool
 * result.
 */
#include "ombrex/VormxHooks.h"

#include "ombrex/VormxReportError.h"

namespace Vormx {
namespace {

// Looks the hook up and calls it; false after a report when it cannot be called.
bool CallEntry(const VormxBaseImpl& object, std::uint64_t key, VormxAny& result) {
  VormxFuncsRegistry* hooks = object.GetHooksRegistry();
  if (!hooks) {
    ReportError(kNoHooksRegistryText);
    return false;
  }
  VormxFuncsRegistryEntry_sp entry = hooks->GetEntryByKey(key);
  // Registry, entry and callback are each tested before use, because the report returns normally
  // when its mode does not throw.
  if (!entry) {
    ReportError(kNullEntryText);
    return false;
  }
  if (!entry->callback) {
    ReportError(kUninitialisedFunctionText);
    return false;
  }
  const VormxArgs noArguments;
  entry->callback(result, entry->userData, noArguments);
  return true;
}

}  // namespace

void CallHook(const VormxBaseImpl& object, std::uint64_t key) {
  VormxAny result;
  CallEntry(object, key, result);
}

bool CallBoolHook(const VormxBaseImpl& object, std::uint64_t key) {
  VormxAny result;
  if (!CallEntry(object, key, result)) return false;
  // A false result can mean the hook said false, could not be called, or left a value of another
  // type.
  if (const bool* value = result.TryGet<bool>()) return *value;
  ReportError(kReturnTypeMismatchText);
  return false;
}

}  // namespace Vormx
