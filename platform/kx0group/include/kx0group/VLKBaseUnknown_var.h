#pragma once
// Stand-in for the framework's component handles: a handle owns one reference to the object it
// holds and releases it when cleared or destroyed. A typed handle is made by a cast that queries
// the object for the handle's interface and stays null when the object lacks it.
#include <cstddef>

#include "kx0group/VLKBaseUnknown.h"

class VLKBaseUnknown_var {
public:
    VLKBaseUnknown_var() = default;
    VLKBaseUnknown_var(std::nullptr_t) {}
    // Takes a new reference on the object.
    VLKBaseUnknown_var(VLKBaseUnknown* object);
    VLKBaseUnknown_var(const VLKBaseUnknown_var& other);
    // The move forms act as the copy forms, as the framework's handles do.
    VLKBaseUnknown_var(VLKBaseUnknown_var&& other)
        : VLKBaseUnknown_var(static_cast<const VLKBaseUnknown_var&>(other)) {}
    ~VLKBaseUnknown_var();

    VLKBaseUnknown_var& operator=(const VLKBaseUnknown_var& other);
    VLKBaseUnknown_var& operator=(VLKBaseUnknown_var&& other) {
        return *this = static_cast<const VLKBaseUnknown_var&>(other);
    }
    VLKBaseUnknown_var& operator=(VLKBaseUnknown* object);
    VLKBaseUnknown_var& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }

    // Dereferencing a null handle throws through ThrowErrorNullVar.
    VLKBaseUnknown* operator->() const;
    VLKBaseUnknown* Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator!() const { return object_ == nullptr; }
    bool IsNull() const { return object_ == nullptr; }
    void Clear();

    // Hands the reference over to the caller and leaves the handle null.
    VLKBaseUnknown* Detach();
    // Takes over a reference the caller already owns.
    void Attach(VLKBaseUnknown* object);

    [[noreturn]] static void ThrowErrorNullVar();

protected:
    // Makes this handle hold what `object` answers for `iid`; null when it answers nothing.
    void CastTo(IUnknown* object, const VLKIID& iid);

    VLKBaseUnknown* object_ = nullptr;
};

// Typed handle over interface Itf (which provides static ClassId()). Made from a pointer of the
// interface itself it just takes a reference; made from any other handle or pointer it casts.
template <class Itf>
class VLKVar : public VLKBaseUnknown_var {
public:
    VLKVar() = default;
    VLKVar(std::nullptr_t) {}
    VLKVar(Itf* object) : VLKBaseUnknown_var(static_cast<VLKBaseUnknown*>(object)) {}
    VLKVar(const VLKVar& other) : VLKBaseUnknown_var(other) {}
    VLKVar(VLKVar&& other) : VLKBaseUnknown_var(other) {}
    VLKVar(const VLKBaseUnknown_var& other) { __CastTo(other.Get()); }
    explicit VLKVar(VLKBaseUnknown* object) { __CastTo(object); }

    VLKVar& operator=(const VLKVar& other) {
        VLKBaseUnknown_var::operator=(other);
        return *this;
    }
    VLKVar& operator=(VLKVar&& other) {
        VLKBaseUnknown_var::operator=(other);
        return *this;
    }
    VLKVar& operator=(const VLKBaseUnknown_var& other) {
        VLKVar cast(other);
        VLKBaseUnknown_var::operator=(cast);
        return *this;
    }
    VLKVar& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }

    Itf* operator->() const {
        if (!object_) ThrowErrorNullVar();
        return Get();
    }
    Itf* Get() const { return static_cast<Itf*>(object_); }

private:
    void __CastTo(IUnknown* object) { CastTo(object, Itf::ClassId()); }
};
