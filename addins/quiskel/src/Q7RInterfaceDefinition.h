/*
 * Generates from one macro use the out-of-line code that an interface header declares, so that
 * interfaces defined this way behave alike. The identifier constant feeds ClassId, the meta object
 * and the handle's cast, which keeps the three in agreement. The first MetaObject call builds the
 * meta object on top of that of VLKBaseUnknown, and ClassName goes through MetaObject, so asking
 * for the name can also trigger the build. Handles keep their object in the base handle: casting
 * constructors ask for the interface by identifier, while copies between handles of the same type
 * skip the cast.
 */
#pragma once
// Defines an interface's identifier, meta object and handle members. The meta object is made once:
// the slot is read without the guard, and only when it is null the guard is taken and the slot
// read again before the meta object is made and published.
#include <atomic>

#include "kx0group/VLKMetaClass.h"

// Use it at global scope in one source file per interface, after the header that declares the
// interface and its handle, since it defines functions that are not inline. The identifier is
// variadic because the preprocessor splits at commas inside braces: an identifier with three
// numbers and eight bytes arrives as eleven arguments and is joined again by __VA_ARGS__. The
// lambda returns after the epilog, so a published meta object has passed both steps. In the move
// forms other is a named variable and so an lvalue: the base copies it, and the source keeps its
// object. Get may give null, while operator-> throws first.
#define Q7R_DEFINE_INTERFACE(Itf, ...)                                                                               \
    const IID IID_##Itf = __VA_ARGS__;                                                                               \
    namespace {                                                                                                      \
    std::atomic<VLKMetaClass*> Itf##_metaObject{nullptr};                                                            \
    }                                                                                                                \
    const IID& Itf::ClassId() { return IID_##Itf; }                                                                  \
    VLKMetaClass* Itf::MetaObject() {                                                                                \
        return zvu::internal::om_retrieve_once(Itf##_metaObject, [] {                                                \
            VLKMetaClass* meta = zvu::internal::fct_InitMetaObjectItf(IID_##Itf, VLKBaseUnknown::MetaObject(), #Itf, \
                                                                      "Quiskel");                                    \
            zvu::internal::fct_InitMetaObjectItfEpilog(meta, "Quiskel", IID_##Itf);                                  \
            return meta;                                                                                             \
        });                                                                                                          \
    }                                                                                                                \
    const char* Itf::ClassName() { return MetaObject()->Name(); }                                                    \
    Itf::~Itf() = default;                                                                                           \
                                                                                                                     \
    Itf##_var::Itf##_var() = default;                                                                                \
    Itf##_var::Itf##_var(const Itf##_var& other) : VLKBaseUnknown_var(other) {}                                      \
    Itf##_var::Itf##_var(Itf##_var&& other) : VLKBaseUnknown_var(other) {}                                           \
    Itf##_var::Itf##_var(const VLKBaseUnknown_var& other) { __CastTo(other.Get()); }                                 \
    Itf##_var::Itf##_var(IUnknown* object) { __CastTo(object); }                                                     \
    Itf##_var::~Itf##_var() = default;                                                                               \
    Itf##_var& Itf##_var::operator=(const Itf##_var& other) {                                                        \
        VLKBaseUnknown_var::operator=(other);                                                                        \
        return *this;                                                                                                \
    }                                                                                                                \
    Itf##_var& Itf##_var::operator=(Itf##_var&& other) {                                                             \
        VLKBaseUnknown_var::operator=(other);                                                                        \
        return *this;                                                                                                \
    }                                                                                                                \
    Itf* Itf##_var::operator->() const {                                                                             \
        if (!object_) ThrowErrorNullVar();                                                                           \
        return Get();                                                                                                \
    }                                                                                                                \
    Itf* Itf##_var::Get() const { return static_cast<Itf*>(object_); }                                               \
    void Itf##_var::__CastTo(IUnknown* object) { CastTo(object, IID_##Itf); }
