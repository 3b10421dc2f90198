/*
 * Owning handle for a VLKBaseUnknown. Construction and assignment add a reference, Clear and the
 * destructor give it back, and Attach and Detach hand one over without changing its count.
 */
#include "kx0group/VLKBaseUnknown_var.h"

#include "kx0group/VLKError.h"

VLKBaseUnknown_var::VLKBaseUnknown_var(VLKBaseUnknown* object) : object_(object) {
    if (object_) object_->AddRef();
}

VLKBaseUnknown_var::VLKBaseUnknown_var(const VLKBaseUnknown_var& other) : VLKBaseUnknown_var(other.object_) {}

VLKBaseUnknown_var::~VLKBaseUnknown_var() { Clear(); }

VLKBaseUnknown_var& VLKBaseUnknown_var::operator=(const VLKBaseUnknown_var& other) { return *this = other.object_; }

VLKBaseUnknown_var& VLKBaseUnknown_var::operator=(VLKBaseUnknown* object) {
    if (object) object->AddRef();  // first, so self-assignment keeps the object alive
    VLKBaseUnknown* old = object_;
    object_ = object;
    if (old) old->Release();
    return *this;
}

VLKBaseUnknown* VLKBaseUnknown_var::operator->() const {
    if (!object_) ThrowErrorNullVar();
    return object_;
}

void VLKBaseUnknown_var::Clear() {
    VLKBaseUnknown* old = object_;
    // Emptied before Release, so code run by the object's destructor finds this handle null, not
    // pointing at a dying object.
    object_ = nullptr;
    if (old) old->Release();
}

// The caller takes over the reference and must release it.
VLKBaseUnknown* VLKBaseUnknown_var::Detach() {
    VLKBaseUnknown* object = object_;
    object_ = nullptr;
    return object;
}

void VLKBaseUnknown_var::Attach(VLKBaseUnknown* object) {
    Clear();
    object_ = object;
}

void VLKBaseUnknown_var::ThrowErrorNullVar() { throw VLKError("null component handle dereferenced"); }

void VLKBaseUnknown_var::CastTo(IUnknown* object, const VLKIID& iid) {
    void* answer = nullptr;
    if (object && object->QueryInterface(iid, &answer) >= 0 && answer) {
        // The query has already added a reference, so it is attached; plain assignment would add a
        // second that nobody releases.
        Attach(static_cast<VLKBaseUnknown*>(answer));
    } else {
        Clear();
    }
}
