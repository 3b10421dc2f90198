#pragma once
// Stand-in for the framework's module object. A module builds one VLKOMModule at load over its
// registration table: an ordered array of entry pointers between a null start slot and a null
// end slot. The framework, not the module, runs the entries (VLKOMFramework::RunEntries).
#include <string>
#include <vector>

class VLKOMModule;

// A registration entry registers one thing with the dictionary and returns the module object.
using VLKOMRegistrationEntry = VLKOMModule* (*)();

struct VLKOMModuleInfo {
    const VLKOMRegistrationEntry* start;  // the null slot before the first entry
    const VLKOMRegistrationEntry* end;    // the null slot after the last entry
};

class VLKOMModule {
public:
    explicit VLKOMModule(const VLKOMModuleInfo& info);
    VLKOMModule(const VLKOMModule&) = delete;
    VLKOMModule& operator=(const VLKOMModule&) = delete;
    const VLKOMModuleInfo& Info() const { return info_; }
    // The shared object file that holds the registration table.
    const std::string& LibraryPath() const { return library_; }

private:
    ~VLKOMModule() = default;  // modules are never destroyed
    VLKOMModuleInfo info_;
    std::string library_;
};

class VLKOMFramework {
public:
    struct EntryRun {
        int index;              // position in the table, 1 for the first entry
        VLKOMModule* returned;  // what the entry returned
    };
    // Every module built so far, in load order.
    static std::vector<VLKOMModule*> LoadedModules();
    // The module whose registration table lives in a library whose file name contains `name`.
    static VLKOMModule* FindModule(const char* name);
    // Runs the entries between the start and end slots in table order (null slots are skipped).
    static std::vector<EntryRun> RunEntries(const VLKOMModule& module);
};
