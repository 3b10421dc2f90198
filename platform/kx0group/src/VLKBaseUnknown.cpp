/*
 * Root behaviour of the object model: reference counting, interface queries and default answers
 * for the virtual methods. A query by identifier tries the root identity, then adapters registered
 * in VLKDictionary, then the object's own meta chain; a query by name finds the identifier first
 * and joins the same path. When the object answers as itself it adds a reference, which the caller
 * must release.
 */
#include "kx0group/VLKBaseUnknown.h"

#include <cstdlib>
#include <new>

#include "kx0group/VLKFillDictionary.h"
#include "kx0group/VLKMetaClass.h"

const VLKIID IID_VLKBaseUnknown = {0x3E1A0C51, 0x7F2B, 0x4C8D, {0x9A, 0x11, 0x5B, 0x60, 0x2D, 0x4E, 0x71, 0x0C}};

namespace {
std::atomic<VLKMetaClass*> g_meta{nullptr};
std::atomic<int> g_failAllocations{0};
}  // namespace

void VLKBaseUnknownFailAllocationsForTests(int count) { g_failAllocations.store(count); }

// Being noexcept, this may return null; the new expression then yields null and runs no
// constructor, so callers must test the result.
void* VLKBaseUnknown::operator new(std::size_t size) noexcept {
    int left = g_failAllocations.load();
    while (left > 0) {
        // Takes one pending failure atomically. A lost race reloads left and tries again, so a
        // count of 2 fails exactly two allocations even across threads.
        if (g_failAllocations.compare_exchange_weak(left, left - 1)) return nullptr;
    }
    return ::operator new(size, std::nothrow);
}

void VLKBaseUnknown::operator delete(void* block) noexcept { ::operator delete(block); }

VLKBaseUnknown::~VLKBaseUnknown() = default;

VLKResult VLKBaseUnknown::QueryInterface(const VLKIID& iid, void** out) {
    if (!out) return VLK_E_FAIL;
    *out = nullptr;
    if (iid == IID_VLKBaseUnknown) {
        AddRef();
        *out = this;
        return VLK_S_OK;
    }
    // Starts at the object's own class and goes up, so an adapter registered for a derived class
    // is preferred to one for its base. A creator that returns null does not end the search.
    for (const VLKMetaClass* m = GetMetaObject(); m; m = m->Base()) {
        if (VLKBOACreator creator = VLKDictionary::FindBOACreator(m, iid)) {
            if (IUnknown* adapted = creator(this, this)) {
                *out = adapted;
                return VLK_S_OK;
            }
        }
    }
    if (GetMetaObject()->Answers(iid)) {
        AddRef();
        *out = this;
        return VLK_S_OK;
    }
    return VLK_E_NOINTERFACE;
}

VLKResult VLKBaseUnknown::QueryInterface(const char* interfaceName, void** out) {
    if (!out) return VLK_E_FAIL;
    *out = nullptr;
    // Finds only interfaces entered in the dictionary; an unregistered name ends as
    // VLK_E_NOINTERFACE.
    VLKMetaClass* meta = interfaceName ? VLKDictionary::FindInterface(interfaceName) : nullptr;
    if (!meta || !meta->Iid()) return VLK_E_NOINTERFACE;
    return QueryInterface(*meta->Iid(), out);
}

uint32_t VLKBaseUnknown::AddRef() { return ++count_; }

uint32_t VLKBaseUnknown::Release() {
    // The new count is kept in a local because count_ is gone once the object is deleted.
    uint32_t left = --count_;
    if (left == 0) delete this;
    return left;
}

VLKResult VLKBaseUnknown::GetTypeInfoCount(unsigned* count) {
    if (count) *count = 0;
    return VLK_E_NOTIMPL;
}
VLKResult VLKBaseUnknown::GetTypeInfo(unsigned, unsigned long, void** info) {
    if (info) *info = nullptr;
    return VLK_E_NOTIMPL;
}
VLKResult VLKBaseUnknown::GetIDsOfNames(const VLKIID&, wchar_t**, unsigned, unsigned long, long*) {
    return VLK_E_NOTIMPL;
}
VLKResult VLKBaseUnknown::Invoke(long, const VLKIID&, unsigned long, unsigned short, void*, void*, void*, unsigned*) {
    return VLK_E_NOTIMPL;
}

VLKMetaClass* VLKBaseUnknown::GetMetaObject() const { return MetaObject(); }
const char* VLKBaseUnknown::IsA() const { return GetMetaObject()->Name(); }
int VLKBaseUnknown::IsAKindOf(const char* className) const { return GetMetaObject()->IsAKindOf(className); }
VLKBaseUnknown* VLKBaseUnknown::GetImpl(int) const { return const_cast<VLKBaseUnknown*>(this); }
int VLKBaseUnknown::IsNull() const { return 0; }
int VLKBaseUnknown::IsEqual(const VLKBaseUnknown* other) const {
    // Compares what GetImpl returns rather than the two pointers, which may address different
    // interfaces of one object.
    return other && other->GetImpl(0) == GetImpl(0) ? 1 : 0;
}
void VLKBaseUnknown::ChangeComponentState(int, int, int) {}

VLKMetaClass* VLKBaseUnknown::MetaObject() {
    return zvu::internal::om_retrieve_once(g_meta, [] {
        // The null base ends the chain that the loops over Base() walk.
        VLKMetaClass* meta = zvu::internal::fct_InitMetaObjectItf(IID_VLKBaseUnknown, nullptr, "VLKBaseUnknown",
                                                                  "KX0GROUP");
        zvu::internal::fct_InitMetaObjectItfEpilog(meta, "KX0GROUP", IID_VLKBaseUnknown);
        return meta;
    });
}
const VLKIID& VLKBaseUnknown::ClassId() { return IID_VLKBaseUnknown; }
const char* VLKBaseUnknown::ClassName() { return MetaObject()->Name(); }
