#pragma once
// Calls of the host's hook functions, looked up by 64-bit key in an object's hooks registry
// and called without arguments.
#include <cstdint>

#include "ombrex/OmbrexExport.h"
#include "vormwerkcore/VormxBaseImpl.h"

namespace Vormx {

inline constexpr const char* kNoHooksRegistryText = "[Vormx - Impl] No hooks registry!";
inline constexpr const char* kNullEntryText = "[Vormx - FuncsRegistry] Entry is null. Cannot call function.";
inline constexpr const char* kUninitialisedFunctionText =
    "[Vormx - FuncsRegistry] Attempt to call an uninitialized function.";
inline constexpr const char* kReturnTypeMismatchText = "[Vormx - FuncsRegistry] Return type mismatch for function.";

// Calls the hook and ignores its result.
OMBREX_API void CallHook(const VormxBaseImpl& object, std::uint64_t key);
// The hook's bool result; false (after a report) when no hook can be called or it gives
// no bool.
OMBREX_API bool CallBoolHook(const VormxBaseImpl& object, std::uint64_t key);

}  // namespace Vormx
