/*
 * Carries state as one string, out through SaveState and back in through RestoreState, behind an
 * interface that is found on an object by its identifier.
 */
#pragma once
// Saving and restoring the application's state.
#include "kx0group/VLKUnicodeString.h"
#include "quiskel/QuiskelExport.h"

class VLKMetaClass;

QUISKEL_EXPORT extern const IID IID_Q7RIRestore;

class QUISKEL_EXPORT Q7RIRestore : public VLKBaseUnknown {
public:
    static const IID& ClassId();
    static const char* ClassName();
    static VLKMetaClass* MetaObject();
    ~Q7RIRestore() override;

    virtual VLKResult SaveState(VLKUnicodeString& state) = 0;
    virtual VLKResult RestoreState(const VLKUnicodeString& state) = 0;
};

Q7R_DECLARE_HANDLE(Q7RIRestore)
