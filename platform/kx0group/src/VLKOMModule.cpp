/*
 * Keeps the list of modules, which each constructor joins, and runs their registration tables on
 * request. Building a module runs no entry; a caller has to pass it to RunEntries.
 */
#include "kx0group/VLKOMModule.h"

#include <dlfcn.h>

#include <mutex>

namespace {

struct ModuleList {
    std::mutex mutex;
    std::vector<VLKOMModule*> modules;
};

ModuleList& modules() {
    static ModuleList* list = new ModuleList;
    return *list;
}

std::string libraryOf(const void* address) {
    Dl_info info{};
    // dladdr finds the shared object that contains the table's address; if it cannot, the path
    // stays empty.
    if (address && dladdr(address, &info) && info.dli_fname) return info.dli_fname;
    return {};
}

}  // namespace

VLKOMModule::VLKOMModule(const VLKOMModuleInfo& info) : info_(info), library_(libraryOf(info.start)) {
    auto& list = modules();
    std::lock_guard lock(list.mutex);
    list.modules.push_back(this);
}

std::vector<VLKOMModule*> VLKOMFramework::LoadedModules() {
    auto& list = modules();
    std::lock_guard lock(list.mutex);
    return list.modules;
}

VLKOMModule* VLKOMFramework::FindModule(const char* name) {
    if (!name) return nullptr;
    for (VLKOMModule* m : LoadedModules()) {
        const std::string& path = m->LibraryPath();
        // Only the file name is searched: "/opt/lib/libA.so" gives "libA.so". Without a slash npos
        // + 1 is 0, which keeps the whole path.
        std::string file = path.substr(path.find_last_of('/') + 1);
        if (file.find(name) != std::string::npos) return m;
    }
    return nullptr;
}

std::vector<VLKOMFramework::EntryRun> VLKOMFramework::RunEntries(const VLKOMModule& module) {
    std::vector<EntryRun> runs;
    const VLKOMModuleInfo& info = module.Info();
    if (!info.start || !info.end || info.end <= info.start) return runs;
    int index = 0;
    for (const VLKOMRegistrationEntry* slot = info.start + 1; slot < info.end; ++slot) {
        if (!*slot) continue;
        // The index rises only for entries that run: a table of null, A, null, B, null gives A
        // index 1 and B index 2.
        runs.push_back({++index, (*slot)()});
    }
    return runs;
}
