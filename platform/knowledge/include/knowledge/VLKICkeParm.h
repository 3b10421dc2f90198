#pragma once
// Knowledge parameters and their values.
#include "kx0group/VLKInterface.h"
#include "kx0group/VLKListVal.h"

class VLKICkeValue : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICkeValue)
public:
    virtual int AsInteger() const = 0;
    virtual double AsReal() const = 0;
    virtual VLKBaseUnknown_var AsObject() const = 0;
};
using VLKICkeValue_var = VLKVar<VLKICkeValue>;

class VLKICkeParm : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICkeParm)
public:
    // The parameter's value object; null when it has none.
    virtual VLKICkeValue_var Value() const = 0;
    // Sets the value from a value object.
    virtual void Valuate(const VLKICkeValue_var& value) = 0;
    // Sets the value to an object.
    virtual void ValuateObject(const VLKBaseUnknown_var& object) = 0;
};
using VLKICkeParm_var = VLKVar<VLKICkeParm>;

using VLKListValVLKBaseUnknown_var = VLKListVal<VLKBaseUnknown_var>;
