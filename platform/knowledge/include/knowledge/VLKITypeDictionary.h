#pragma once
// The knowledge engine's type dictionary: packages, types and functions of the knowledge language.
#include "knowledge/VLKCke.h"
#include "knowledge/VLKICkeFunction.h"
#include "knowledge/VLKIType.h"

class VLKITypeDictionary : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKITypeDictionary)
public:
    // Each operation answers a negative code on failure.
    virtual int CreatePackage(const VLKUnicodeString& name, const VLKListValVLKUnicodeString& prerequisites) = 0;
    virtual int AddTypeToPackage(const VLKIType_var& type, const VLKUnicodeString& package, int flag) = 0;
    virtual int FindTypeByName(const VLKUnicodeString& name, VLKIType_var& type) = 0;
    virtual int CreateType(const VLKUnicodeString& name, const VLKUnicodeString& displayName,
                           const VLKIType_var& parent, VLKIType_var& type,
                           const VLKListValVLKAttributeInfos& attributes, int flag) = 0;
    virtual int AddFunctionToPackage(const VLKICkeFunction_var& function, const VLKUnicodeString& package) = 0;
    virtual VLKCke::Boolean RequireLibrary(const char* libraryName) = 0;
};
using VLKITypeDictionary_var = VLKVar<VLKITypeDictionary>;
