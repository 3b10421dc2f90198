/*
 * Builds the meta objects that describe classes at run time and answers questions about them by
 * walking from a class to its bases. Both factory functions count the name and return a new object
 * on each call, so making just one per class is the caller's job. An interface can be found by
 * FindInterfaceMeta only after the epilog has published it.
 */
#include "kx0group/VLKMetaClass.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Recursive, so a thread that already holds an om_guard can create another without deadlocking.
std::recursive_mutex& guardMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::atomic<long> g_guardAcquisitions{0};

struct MetaTables {
    std::mutex mutex;
    std::map<std::string, int> created;
    std::vector<VLKMetaClass*> interfaces;  // published by the epilog
};

MetaTables& tables() {
    static MetaTables* t = new MetaTables;  // kept to process exit, as the meta objects are
    return *t;
}

void countCreation(const std::string& name) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    ++t.created[name];
}

}  // namespace

VLKMetaClass::VLKMetaClass(std::string name, int kind, VLKMetaClass* base, std::string text, std::string frameworkName,
                           std::size_t size, std::optional<VLKIID> iid)
    : name_(std::move(name)),
      kind_(kind),
      base_(base),
      text_(std::move(text)),
      framework_(std::move(frameworkName)),
      size_(size),
      iid_(iid) {}

int VLKMetaClass::IsAKindOf(const char* className) const {
    if (!className) return 0;
    // Starts at this class, so a class is a kind of itself.
    for (const VLKMetaClass* m = this; m; m = m->base_)
        if (m->name_ == className) return 1;
    return 0;
}

bool VLKMetaClass::Answers(const VLKIID& iid) const {
    for (const VLKMetaClass* m = this; m; m = m->base_)
        if (m->iid_ && *m->iid_ == iid) return true;
    return false;
}

namespace zvu::internal {

om_guard::om_guard() {
    guardMutex().lock();
    // Nested guards on one thread are counted too.
    ++g_guardAcquisitions;
}
om_guard::~om_guard() { guardMutex().unlock(); }

VLKMetaClass* fct_RetrieveMetaObject(const char* className, int classKind, VLKMetaClass* base, const char* text,
                                     const char* frameworkName, std::size_t size) {
    std::string name = className ? className : "";
    // Counted per call, so a result above 1 from MetaObjectsCreated shows that a name was built
    // more than once.
    countCreation(name);
    return new VLKMetaClass(name, classKind, base, text ? text : "", frameworkName ? frameworkName : "", size,
                            std::nullopt);
}

VLKMetaClass* fct_InitMetaObjectItf(const VLKIID& iid, VLKMetaClass* base, const char* className,
                                    const char* moduleName) {
    std::string name = className ? className : "";
    countCreation(name);
    return new VLKMetaClass(name, VLKMetaClass::KindInterface, base, "", moduleName ? moduleName : "", 0, iid);
}

void fct_InitMetaObjectItfEpilog(VLKMetaClass* meta, const char*, const VLKIID& iid) {
    // Only a meta object that carries this very identifier is published. FindInterfaceMeta relies
    // on that when it dereferences Iid() without a check.
    if (!meta || !meta->Iid() || *meta->Iid() != iid) return;
    meta->MarkEpilog();
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    t.interfaces.push_back(meta);
}

int MetaObjectsCreated(const char* className) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    // Null is looked up as "", the name under which the factories count it.
    auto it = t.created.find(className ? className : "");
    return it == t.created.end() ? 0 : it->second;
}

long GuardAcquisitions() { return g_guardAcquisitions.load(); }

VLKMetaClass* FindInterfaceMeta(const VLKIID& iid) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    for (VLKMetaClass* m : t.interfaces)
        if (*m->Iid() == iid) return m;
    return nullptr;
}

}  // namespace zvu::internal
