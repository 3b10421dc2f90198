#pragma once
// Stand-in for the framework's application object. Tests install the main application; the
// stand-in only keeps the pointer (it does not own it).
#include "kx0group/VLKBaseUnknown.h"

extern const VLKIID IID_VLKApplication;

class VLKApplication : public VLKBaseUnknown {
public:
    // The process's main application, borrowed; null when none is installed.
    static VLKApplication* MainApplication();
    static void SetMainApplicationForTests(VLKApplication* application);
    // How often MainApplication was asked.
    static long MainApplicationCallsForTests();

    static const VLKIID& ClassId();
    static VLKMetaClass* MetaObject();
};
