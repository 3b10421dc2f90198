#pragma once
// Declaration helpers for the stand-ins' own interfaces: each gets an identifier and a meta
// object made once (om_retrieve_once) whose base is the meta object of its base interface.
#include <atomic>

#include "kx0group/VLKBaseUnknown_var.h"
#include "kx0group/VLKMetaClass.h"

#define VLK_DECLARE_INTERFACE(Name)    \
public:                                \
    static const VLKIID& ClassId();    \
    static VLKMetaClass* MetaObject(); \
    static const char* ClassName();    \
                                       \
private:

// Defines Itf::ClassId, Name::MetaObject and Name::ClassName for interface Name deriving from Base.
#define VLK_DEFINE_INTERFACE(Itf, Base, ModuleName, ...)                                                   \
    extern const VLKIID IID_##Itf;                                                                         \
    const VLKIID IID_##Itf = __VA_ARGS__;                                                                  \
    const VLKIID& Itf::ClassId() { return IID_##Itf; }                                                     \
    VLKMetaClass* Itf::MetaObject() {                                                                      \
        static std::atomic<VLKMetaClass*> slot{nullptr};                                                   \
        return zvu::internal::om_retrieve_once(slot, [] {                                                  \
            VLKMetaClass* meta = zvu::internal::fct_InitMetaObjectItf(IID_##Itf, Base::MetaObject(), #Itf, \
                                                                      ModuleName);                         \
            zvu::internal::fct_InitMetaObjectItfEpilog(meta, ModuleName, IID_##Itf);                       \
            return meta;                                                                                   \
        });                                                                                                \
    }                                                                                                      \
    const char* Itf::ClassName() { return MetaObject()->Name(); }
