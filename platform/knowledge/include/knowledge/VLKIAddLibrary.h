#pragma once
// A library of knowledge declarations that the knowledge engine asks to declare itself.
#include "kx0group/VLKInterface.h"

extern const VLKIID IID_VLKIAddLibrary;

class VLKIAddLibrary : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKIAddLibrary)
public:
    virtual void DeclareLibrary() = 0;
};
using VLKIAddLibrary_var = VLKVar<VLKIAddLibrary>;
