#pragma once
// The library object the knowledge engine asks to declare the point-cloud knowledge packages.
#include "knowledge/VLKIAddLibrary.h"
#include "kx0group/VLKOMModule.h"
#include "TrelvaneExport.h"

class VLKCldKnowledgeAddLibrary : public VLKIAddLibrary {
public:
    VLKCldKnowledgeAddLibrary() = default;
    ~VLKCldKnowledgeAddLibrary() override = default;

    VLKMetaClass* GetMetaObject() const override;
    const char* IsA() const override;
    int IsAKindOf(const char* className) const override;

    // Declares the packages "CLDKnowledgeFunctions" and "CLDKnowledgeTypes" with their types,
    // enumeration and functions. A failed step is reported with its code and ends the
    // declaration; what was declared before it stays declared.
    void DeclareLibrary() override;

    static VLKMetaClass* MetaObject();
};

// Makes a library object (null when the allocation gives null).
VLKBaseUnknown* CreateVLKCldKnowledgeAddLibrary();

// BOA creator registered with the dictionary for VLKIAddLibrary.
TRELVANE_EXPORT IUnknown* CreateBOAVLKIAddLibraryVLKCldKnowledgeAddLibrary(VLKBaseUnknown* object,
                                                                           VLKBaseUnknown* outer);

// The module object of the library.
VLKOMModule* TrelvaneModule();
