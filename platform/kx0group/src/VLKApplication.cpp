/*
 * Holds the process-wide main application pointer and builds the meta object of VLKApplication on
 * first use. The pointer is null until SetMainApplicationForTests stores one. No reference is
 * taken on it here, so whoever stores it must keep the object alive for as long as callers may use
 * it.
 */
#include "kx0group/VLKApplication.h"

#include <atomic>

#include "kx0group/VLKMetaClass.h"

const VLKIID IID_VLKApplication = {0x6D0B7A12, 0x2E44, 0x4B19, {0x8C, 0x3F, 0x01, 0xA7, 0x5E, 0x92, 0xC4, 0x3B}};

namespace {
std::atomic<VLKApplication*> g_main{nullptr};
std::atomic<long> g_calls{0};
std::atomic<VLKMetaClass*> g_meta{nullptr};
}  // namespace

VLKApplication* VLKApplication::MainApplication() {
    // Counts the request even when the answer is null.
    ++g_calls;
    return g_main.load();
}

void VLKApplication::SetMainApplicationForTests(VLKApplication* application) { g_main.store(application); }
long VLKApplication::MainApplicationCallsForTests() { return g_calls.load(); }

const VLKIID& VLKApplication::ClassId() { return IID_VLKApplication; }

VLKMetaClass* VLKApplication::MetaObject() {
    return zvu::internal::om_retrieve_once(g_meta, [] {
        VLKMetaClass* meta = zvu::internal::fct_InitMetaObjectItf(IID_VLKApplication, VLKBaseUnknown::MetaObject(),
                                                                  "VLKApplication", "KX0FM");
        zvu::internal::fct_InitMetaObjectItfEpilog(meta, "KX0FM", IID_VLKApplication);
        return meta;
    });
}
