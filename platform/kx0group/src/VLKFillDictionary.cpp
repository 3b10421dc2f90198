/*
 * Process-wide registry of interface adapters, interfaces and creation functions. Each Register
 * call is logged, but it becomes searchable only if the parts a lookup needs are present. The
 * lookups scan plain lists under one mutex that is not recursive, so outside code must not be
 * called back while it is held. ToCreateBOA answers with the object itself and logs the request in
 * the same state.
 */
#include "kx0group/VLKFillDictionary.h"

#include <mutex>

#include "kx0group/VLKMetaClass.h"

namespace {

// Matched by the address of classMeta, not by class name, so a class must keep using one meta
// object for its adapters to be found.
struct ImplementationEntry {
    const VLKMetaClass* classMeta;
    VLKIID iid;
    VLKBOACreator creator;
};

struct DictionaryState {
    std::mutex mutex;
    std::vector<VLKDictionary::Registration> log;
    std::vector<ImplementationEntry> implementations;
    std::vector<std::pair<VLKIID, VLKMetaClass*>> interfaces;
    std::vector<std::pair<std::string, VLKCreationFunction>> creations;
    std::vector<VLKBOARequest> boaRequests;
};

DictionaryState& state() {
    static DictionaryState* s = new DictionaryState;  // outlives every module that registers
    return *s;
}

}  // namespace

void VLKFillDictionary::Register(VLKMetaClass* classMeta, VLKMetaClass* interfaceMeta, VLKBOACreator creator,
                                 VLKDictionaryCallback second, int flag) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    VLKDictionary::Registration r;
    r.kind = VLKDictionary::Registration::Implementation;
    r.className = classMeta ? classMeta->Name() : "";
    r.interfaceName = interfaceMeta ? interfaceMeta->Name() : "";
    // Without an identifier the entry is still logged, with r.iid left at its default.
    if (interfaceMeta && interfaceMeta->Iid()) r.iid = *interfaceMeta->Iid();
    r.creator = creator;
    r.second = second;
    r.flag = flag;
    s.log.push_back(r);
    // Incomplete registrations stay in the log only, so FindBOACreator cannot return a null
    // creator as a match.
    if (classMeta && interfaceMeta && interfaceMeta->Iid() && creator)
        s.implementations.push_back({classMeta, *interfaceMeta->Iid(), creator});
}

void VLKFillDictionary::Register(const VLKIID& iid, VLKMetaClass* interfaceMeta) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    VLKDictionary::Registration r;
    r.kind = VLKDictionary::Registration::Interface;
    r.interfaceName = interfaceMeta ? interfaceMeta->Name() : "";
    r.iid = iid;
    s.log.push_back(r);
    if (interfaceMeta) s.interfaces.emplace_back(iid, interfaceMeta);
}

void VLKFillDictionary::RegisterFunctionCreation(const char* className, VLKCreationFunction creation) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    VLKDictionary::Registration r;
    r.kind = VLKDictionary::Registration::Creation;
    r.className = className ? className : "";
    r.creation = creation;
    s.log.push_back(r);
    // Duplicates are appended, not replaced; CreateInstance decides which one counts.
    if (className && creation) s.creations.emplace_back(className, creation);
}

std::vector<VLKDictionary::Registration> VLKDictionary::Registrations() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.log;
}

VLKBOACreator VLKDictionary::FindBOACreator(const VLKMetaClass* classMeta, const VLKIID& iid) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The first match is returned, so the earlier of two registrations for the same class and
    // identifier is used.
    for (const auto& e : s.implementations)
        if (e.classMeta == classMeta && e.iid == iid) return e.creator;
    return nullptr;
}

VLKMetaClass* VLKDictionary::FindInterface(const VLKIID& iid) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // As with adapters, the earliest registration of an identifier is returned.
    for (const auto& [id, meta] : s.interfaces)
        if (id == iid) return meta;
    return nullptr;
}

VLKMetaClass* VLKDictionary::FindInterface(const char* interfaceName) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& [id, meta] : s.interfaces)
        if (interfaceName && std::string(meta->Name()) == interfaceName) return meta;
    return nullptr;
}

VLKBaseUnknown* VLKDictionary::CreateInstance(const char* className) {
    // Copied out under the lock and called after it is released. A creation function that came
    // back to the dictionary while the mutex was held would deadlock.
    VLKCreationFunction creation = nullptr;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // The scan does not stop at a match, so the last registration is used: with f1 and then f2
        // registered for one name, f2 is called. The Find functions return the first.
        for (const auto& [name, fn] : s.creations)
            if (className && name == className) creation = fn;
    }
    return creation ? creation() : nullptr;
}

// Forgets the registrations as well as the log, so entries must be run again before lookups
// succeed.
void VLKDictionary::ResetForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.log.clear();
    s.implementations.clear();
    s.interfaces.clear();
    s.creations.clear();
    s.boaRequests.clear();
}

// The instance creator is ignored. An object whose meta chain answers iid is returned with one
// added reference, which the caller owns; otherwise the answer is null.
IUnknown* ToCreateBOA(VLKBaseUnknown* object, VLKBaseUnknown* outer, VLKMetaClass* classMeta, const VLKIID& iid,
                      VLKBOAInstanceCreator) {
    VLKBOARequest request;
    request.className = classMeta ? classMeta->Name() : "";
    request.iid = iid;
    request.outerIsObject = object == outer;
    IUnknown* answer = nullptr;
    if (object && classMeta && classMeta->Answers(iid)) {
        object->AddRef();
        answer = object;
    }
    // Requests that got no answer are logged too, with answered set to false.
    request.answered = answer != nullptr;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.boaRequests.push_back(request);
    return answer;
}

std::vector<VLKBOARequest> VLKBOARequestsForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.boaRequests;
}
