/*
 * Gives the window handle as an untyped pointer, so users of the interface need no window system
 * header.
 */
#pragma once
// The application's main window.
#include "quiskel/QuiskelExport.h"

class VLKMetaClass;

QUISKEL_EXPORT extern const IID IID_Q7RIWindow;

class QUISKEL_EXPORT Q7RIWindow : public VLKBaseUnknown {
public:
    static const IID& ClassId();
    static const char* ClassName();
    static VLKMetaClass* MetaObject();
    ~Q7RIWindow() override;

    virtual void* GetWindowHandle() = 0;
};

Q7R_DECLARE_HANDLE(Q7RIWindow)
