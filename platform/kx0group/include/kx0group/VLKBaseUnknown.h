#pragma once
// Stand-in for the framework's root component class: reference counting, interface queries
// by identifier or by class name, and the class's meta object.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "kx0group/VLKIID.h"

class VLKMetaClass;

extern const VLKIID IID_VLKBaseUnknown;

class VLKBaseUnknown {
public:
    VLKBaseUnknown() = default;
    VLKBaseUnknown(const VLKBaseUnknown&) = delete;
    VLKBaseUnknown& operator=(const VLKBaseUnknown&) = delete;

    // Queries for an interface. On success *out holds the VLKBaseUnknown base of an object of that
    // interface's class, with one reference for the caller; on failure *out is null.
    // The default answers VLKBaseUnknown itself, then a BOA implementation registered in the
    // dictionary for a class of this object's meta chain, then an interface of the meta chain.
    virtual VLKResult QueryInterface(const VLKIID& iid, void** out);
    virtual uint32_t AddRef();
    virtual uint32_t Release();
    // Automation operations: not supported by the stand-in.
    virtual VLKResult GetTypeInfoCount(unsigned* count);
    virtual VLKResult GetTypeInfo(unsigned index, unsigned long locale, void** info);
    virtual VLKResult GetIDsOfNames(const VLKIID& riid, wchar_t** names, unsigned count, unsigned long locale,
                                    long* ids);
    virtual VLKResult Invoke(long id, const VLKIID& riid, unsigned long locale, unsigned short flags, void* params,
                             void* result, void* exception, unsigned* argumentError);
    // Queries by the class name of an interface registered in the dictionary.
    virtual VLKResult QueryInterface(const char* interfaceName, void** out);

    virtual ~VLKBaseUnknown();

    virtual VLKMetaClass* GetMetaObject() const;
    virtual const char* IsA() const;
    virtual int IsAKindOf(const char* className) const;
    // The implementation object behind this interface (the object itself unless it is an adapter).
    virtual VLKBaseUnknown* GetImpl(int flag = 0) const;
    virtual int IsNull() const;
    virtual int IsEqual(const VLKBaseUnknown* other) const;
    virtual void ChangeComponentState(int fromState, int toState, int context);

    static VLKMetaClass* MetaObject();
    static const VLKIID& ClassId();
    static const char* ClassName();

    // Non-throwing: a failed allocation gives null (tests can make the next allocations fail).
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Current count, for tests (components with their own count answer that one).
    virtual uint32_t RefCountForTests() const { return count_.load(); }

private:
    // The creator holds the first reference.
    std::atomic<uint32_t> count_{1};
};

using IUnknown = VLKBaseUnknown;

// Makes the next `count` allocations through VLKBaseUnknown::operator new give null.
void VLKBaseUnknownFailAllocationsForTests(int count);
