#pragma once
// Stand-in for the framework's meta objects: one per class or interface, made once and kept for
// the life of the process. The framework-side creation functions count how many meta objects
// were made under each name, so tests can see that a class got exactly one.
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "kx0group/VLKIID.h"

class VLKMetaClass {
public:
    enum Kind { KindClass = 1, KindInterface = 2 };

    VLKMetaClass(std::string name, int kind, VLKMetaClass* base, std::string text, std::string frameworkName,
                 std::size_t size, std::optional<VLKIID> iid);

    const char* Name() const { return name_.c_str(); }
    int Kind() const { return kind_; }
    VLKMetaClass* Base() const { return base_; }
    const std::string& Text() const { return text_; }
    const std::string& FrameworkName() const { return framework_; }
    std::size_t Size() const { return size_; }
    const std::optional<VLKIID>& Iid() const { return iid_; }
    bool EpilogDone() const { return epilog_.load(); }
    void MarkEpilog() { epilog_.store(true); }

    // True when this class or one of its bases has the given name.
    int IsAKindOf(const char* className) const;
    // True when this meta object or one of its bases is the interface with this identifier.
    bool Answers(const VLKIID& iid) const;

private:
    std::string name_;
    int kind_;
    VLKMetaClass* base_;
    std::string text_;
    std::string framework_;
    std::size_t size_;
    std::optional<VLKIID> iid_;
    std::atomic<bool> epilog_{false};
};

namespace zvu::internal {

// Critical section shared by every meta-object creation of the process (recursive, since
// making a class's meta object makes its base's).
class om_guard {
public:
    om_guard();
    ~om_guard();
    om_guard(const om_guard&) = delete;
    om_guard& operator=(const om_guard&) = delete;
};

// Makes the meta object of a class.
VLKMetaClass* fct_RetrieveMetaObject(const char* className, int classKind, VLKMetaClass* base, const char* text,
                                     const char* frameworkName, std::size_t size);
// Makes the meta object of an interface; the epilog then publishes it under its identifier.
VLKMetaClass* fct_InitMetaObjectItf(const VLKIID& iid, VLKMetaClass* base, const char* className,
                                    const char* moduleName);
void fct_InitMetaObjectItfEpilog(VLKMetaClass* meta, const char* moduleName, const VLKIID& iid);

// Fills a process-wide meta-object slot once: the slot is read without the guard, and only when it
// is null the guard is taken, the slot read again and, if still null, filled by make().
template <class Make>
VLKMetaClass* om_retrieve_once(std::atomic<VLKMetaClass*>& slot, Make&& make) {
    VLKMetaClass* meta = slot.load(std::memory_order_acquire);
    if (meta) return meta;
    om_guard guard;
    meta = slot.load(std::memory_order_relaxed);
    if (!meta) {
        meta = make();
        slot.store(meta, std::memory_order_release);
    }
    return meta;
}

// For tests: how many meta objects were made under this name, and how often the guard was taken.
int MetaObjectsCreated(const char* className);
long GuardAcquisitions();
// The interface meta object published under an identifier, or null.
VLKMetaClass* FindInterfaceMeta(const VLKIID& iid);

}  // namespace zvu::internal
