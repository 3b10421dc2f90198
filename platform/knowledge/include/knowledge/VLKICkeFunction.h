#pragma once
// Knowledge functions: the function factory, function objects and their arguments.
#include "knowledge/VLKICkeParm.h"
#include "knowledge/VLKIType.h"

// An evaluator: the argument list (handles of knowledge parameters, 1-based) and the result parameter.
using VLKCkeEvaluator = void (*)(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
// Second callback of a function (always null from the add-ins).
using VLKCkeCheckUnitFunction = void (*)(VLKListValVLKBaseUnknown_var* arguments);

class VLKICkeArg : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICkeArg)
public:
    virtual VLKUnicodeString Name() const = 0;
};
using VLKICkeArg_var = VLKVar<VLKICkeArg>;

class VLKICkeFunction : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICkeFunction)
public:
    virtual void SetMode(int mode) = 0;
    // Negative on failure.
    virtual int AddArgument(const VLKICkeArg_var& argument) = 0;
};
using VLKICkeFunction_var = VLKVar<VLKICkeFunction>;

class VLKICkeFunctionFactory : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICkeFunctionFactory)
public:
    // A null function object means the creation failed.
    virtual VLKICkeFunction_var CreateFunction(const VLKUnicodeString& name, const VLKICkeType_var& returnType,
                                               VLKCkeEvaluator evaluator, VLKCkeCheckUnitFunction check, int flag) = 0;
    virtual VLKICkeArg_var CreateArg(const VLKUnicodeString& name, const VLKICkeType_var& type, int flag) = 0;
};
using VLKICkeFunctionFactory_var = VLKVar<VLKICkeFunctionFactory>;
