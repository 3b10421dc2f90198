/*
 * Gives shared names to words, flags, an identity matrix and snapshots of the module environment.
 * The constexpr ones are fixed at compile time; the strings and word tables are built during
 * static initialisation, so a static initialiser that runs earlier would find them unbuilt.
 */
#pragma once
// Constants of the module's shared header. Nothing in the module reads them except the
// error mode (through UsesStdExceptions) and the reference to the null JSON value.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ombrex/VormxModuleEnvironment.h"
#include "ombrex/VormxModuleObjects.h"

namespace Vormx::Constants {

// Copies the pointer, not the text, so it is usable only while the environment's string lives.
inline const char* const kUseStdExceptionsValue = GetModuleEnvironment().useStdExceptions;
inline const char* const kLogsDisabledValue = GetModuleEnvironment().logsDisabled;
// Holds no target: calling it throws std::bad_function_call, so test it first.
inline const std::function<void()> kNoAction;
inline const bool kTestFoldersDefined = GetModuleEnvironment().testFoldersDefined;

inline const std::string kVormwerk = "Vormwerk";
inline const std::string kVormwerkResources = "resources\\Vormwerk\\";

inline constexpr std::int32_t kFive = 5;

inline const std::array<std::string, 20> kValueTypeWords = {
    "unknown",     "object",    "objectArray",  "string",       "std::string", "stringArray", "number",
    "numberArray", "integer",   "integerArray", "int",          "intArray",    "double",      "doubleArray",
    "real",        "realArray", "boolean",      "booleanArray", "bool",        "boolArray"};

// Positions do not match kValueTypeWords: "unknown" is at 18 here and at 0 there. The quoted
// "//Array" is an element, the twentieth.
inline const std::array<std::string, 20> kParameterTypeWords = {
    "angle",   "boolean",        "circle",         "curve", "geometry", "integer",
    "length",  "2DLengthVector", "3DLengthVector", "line",  "literal",  "matrix",
    "point",   "ratio",          "2DRatioVector",  "real",  "string",   "3DTransformationMatrix",
    "unknown", "//Array"};

inline constexpr std::array<std::array<double, 4>, 4> kIdentityMatrix = {
    {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}};

inline const std::string kCalled = "called";
inline const std::string kResult = "result";
inline const std::string kErrors = "errors";
inline const std::string kError = "error";
inline const std::string kFuncReturn = "_func_return";
inline const std::string kUnnamedArg = "unnamed_arg_";
inline const std::string kUnnamedRet = "unnamed_ret_";

// Bound by reference, so no copy is made.
inline const VormxJSONValue& kNullJSONValue = NullJSONValue();

// Flags of the second header.
inline constexpr std::uint8_t kFlagFirst = 1;
inline constexpr std::uint8_t kFlagSecond = 2;
// 1 | 2 = 3, so test a single flag with & rather than ==.
inline constexpr std::uint8_t kFlagBoth = 3;

// Same text as kRefIDMember but defined separately; change both together.
inline constexpr const char* kRefIDKey = "refID";

}  // namespace Vormx::Constants
