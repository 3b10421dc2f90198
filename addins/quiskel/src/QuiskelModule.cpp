// The module's registration table, its module object and its marker export.
#include "kx0group/VLKFillDictionary.h"
#include "kx0group/VLKOMModule.h"
#include "quiskel/Q7RINodesServices.h"
#include "quiskel/Q7RIPrivateNodesServices.h"
#include "quiskel/Q7RIRestore.h"
#include "quiskel/Q7RIWindow.h"

namespace {

VLKOMModule* RegisterQ7RINodesServices();
VLKOMModule* RegisterQ7RIPrivateNodesServices();
VLKOMModule* RegisterQ7RIRestore();
VLKOMModule* RegisterQ7RIWindow();

// Start marker, the entries in the order the framework runs them, end marker.
__attribute__((section("zvuom"), used)) const VLKOMRegistrationEntry zvuom_table[] = {
    nullptr, &RegisterQ7RINodesServices, &RegisterQ7RIPrivateNodesServices, &RegisterQ7RIRestore, &RegisterQ7RIWindow,
    nullptr,
};

// Built while the library loads and never destroyed by it.
VLKOMModule* const g_module = new VLKOMModule(VLKOMModuleInfo{&zvuom_table[0], &zvuom_table[5]});

VLKOMModule* RegisterQ7RINodesServices() {
    VLKFillDictionary::Register(IID_Q7RINodesServices, Q7RINodesServices::MetaObject());
    return g_module;
}
VLKOMModule* RegisterQ7RIPrivateNodesServices() {
    VLKFillDictionary::Register(IID_Q7RIPrivateNodesServices, Q7RIPrivateNodesServices::MetaObject());
    return g_module;
}
VLKOMModule* RegisterQ7RIRestore() {
    VLKFillDictionary::Register(IID_Q7RIRestore, Q7RIRestore::MetaObject());
    return g_module;
}
VLKOMModule* RegisterQ7RIWindow() {
    VLKFillDictionary::Register(IID_Q7RIWindow, Q7RIWindow::MetaObject());
    return g_module;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int CORVANNE_VALDRIC_ZQA2_INTERNAL_Quiskel() { return 1; }
