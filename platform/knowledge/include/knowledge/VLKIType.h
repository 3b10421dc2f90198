#pragma once
// Knowledge types: every type is a VLKIType; types the knowledge language computes with are also
// VLKICkeType; enumerations are VLKIEnumere, knowledge types with named values.
#include "kx0group/VLKInterface.h"
#include "kx0group/VLKUnicodeString.h"

class VLKIType : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKIType)
public:
    virtual VLKUnicodeString Name() const = 0;
};
using VLKIType_var = VLKVar<VLKIType>;

class VLKICkeType : public VLKIType {
    VLK_DECLARE_INTERFACE(VLKICkeType)
};
using VLKICkeType_var = VLKVar<VLKICkeType>;

class VLKIEnumere : public VLKICkeType {
    VLK_DECLARE_INTERFACE(VLKIEnumere)
public:
    virtual int ValueCount() const = 0;
};
using VLKIEnumere_var = VLKVar<VLKIEnumere>;

// One attribute description of a type being created (the add-in passes an empty list).
struct VLKAttributeInfo {
    VLKUnicodeString name;
    VLKUnicodeString type;
};
#include "kx0group/VLKListVal.h"
using VLKListValVLKAttributeInfos = VLKListVal<VLKAttributeInfo>;
