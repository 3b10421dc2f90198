// The module's registration table, its module object and its marker export.
#include "TrelvaneExport.h"
#include "VLKCldKnowledgeAddLibrary.h"
#include "kx0group/VLKFillDictionary.h"

namespace {

VLKOMModule* RegisterKnowledgeAddLibraryInterface();
VLKOMModule* RegisterKnowledgeAddLibraryCreation();

// Start marker, the entries in the order the framework runs them, end marker.
__attribute__((section("zvuom"), used)) const VLKOMRegistrationEntry zvuom_table[] = {
    nullptr,
    &RegisterKnowledgeAddLibraryInterface,
    &RegisterKnowledgeAddLibraryCreation,
    nullptr,
};

// Built while the library loads and never destroyed by it.
VLKOMModule* const g_module = new VLKOMModule(VLKOMModuleInfo{&zvuom_table[0], &zvuom_table[3]});

VLKOMModule* RegisterKnowledgeAddLibraryInterface() {
    VLKFillDictionary::Register(VLKCldKnowledgeAddLibrary::MetaObject(), VLKIAddLibrary::MetaObject(),
                                &CreateBOAVLKIAddLibraryVLKCldKnowledgeAddLibrary, nullptr, 1);
    return g_module;
}

VLKOMModule* RegisterKnowledgeAddLibraryCreation() {
    VLKFillDictionary::RegisterFunctionCreation("VLKCldKnowledgeAddLibrary", &CreateVLKCldKnowledgeAddLibrary);
    return g_module;
}

}  // namespace

VLKOMModule* TrelvaneModule() { return g_module; }

extern "C" TRELVANE_EXPORT int CORVANNE_VALDRIC_ZQA2_INTERNAL_Trelvane() { return 1; }
