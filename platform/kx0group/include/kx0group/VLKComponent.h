#pragma once
// Base for component classes that implement several interfaces at once (each interface derives
// from VLKBaseUnknown on its own). It keeps one reference count for the whole object and answers
// every listed interface and the interfaces they derive from, by the interfaces' meta objects.
#include <atomic>
#include <cstddef>
#include <tuple>

#include "kx0group/VLKBaseUnknown.h"
#include "kx0group/VLKMetaClass.h"

template <class... Itfs>
class VLKComponent : public Itfs... {
    using First = std::tuple_element_t<0, std::tuple<Itfs...>>;

public:
    VLKResult QueryInterface(const VLKIID& iid, void** out) override {
        *out = nullptr;
        VLKBaseUnknown* found = nullptr;
        if (iid == IID_VLKBaseUnknown) found = static_cast<VLKBaseUnknown*>(static_cast<First*>(this));
        ((found = found ? found
                        : (Itfs::MetaObject()->Answers(iid) ? static_cast<VLKBaseUnknown*>(static_cast<Itfs*>(this))
                                                            : nullptr)),
         ...);
        if (!found) return VLK_E_NOINTERFACE;
        AddRef();
        *out = found;
        return VLK_S_OK;
    }
    VLKResult QueryInterface(const char* interfaceName, void** out) override {
        return First::QueryInterface(interfaceName, out);
    }
    uint32_t AddRef() override { return ++count_; }
    uint32_t Release() override {
        uint32_t left = --count_;
        if (left == 0) delete this;
        return left;
    }
    VLKBaseUnknown* GetImpl(int = 0) const override {
        return const_cast<VLKBaseUnknown*>(static_cast<const VLKBaseUnknown*>(static_cast<const First*>(this)));
    }
    uint32_t Count() const { return count_.load(); }
    uint32_t RefCountForTests() const override { return count_.load(); }

    static void* operator new(std::size_t size) noexcept { return VLKBaseUnknown::operator new(size); }
    static void operator delete(void* block) noexcept { VLKBaseUnknown::operator delete(block); }

protected:
    ~VLKComponent() override = default;

private:
    std::atomic<uint32_t> count_{1};
};
