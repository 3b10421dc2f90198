#pragma once
// Stand-in for the framework dictionary: which class implements which interface (and the BOA
// creator that adapts it), which meta object an interface identifier has, and which creation
// function makes a class by name. Every registration is recorded in call order for tests.
#include <string>
#include <vector>

#include "kx0group/VLKBaseUnknown.h"

class VLKMetaClass;

// Makes the BOA adapter of an implementation object (object, outer object).
using VLKBOACreator = IUnknown* (*)(VLKBaseUnknown* object, VLKBaseUnknown* outer);
// Second registration callback; passed through, never called by the stand-in.
using VLKDictionaryCallback = void (*)();
// Makes an instance of a class by name; gives the first reference to the caller.
using VLKCreationFunction = VLKBaseUnknown* (*)();

class VLKFillDictionary {
public:
    // Class `classMeta` implements interface `interfaceMeta` through `creator`.
    static void Register(VLKMetaClass* classMeta, VLKMetaClass* interfaceMeta, VLKBOACreator creator,
                         VLKDictionaryCallback second, int flag);
    // Interface identifier `iid` has meta object `interfaceMeta`.
    static void Register(const VLKIID& iid, VLKMetaClass* interfaceMeta);
    static void RegisterFunctionCreation(const char* className, VLKCreationFunction creation);
};

// Framework-side lookups over what modules registered, and the record of registrations.
class VLKDictionary {
public:
    struct Registration {
        enum Kind { Implementation, Interface, Creation } kind = Implementation;
        std::string className;  // class (Implementation, Creation) or interface name
        std::string interfaceName;
        VLKIID iid{};
        VLKBOACreator creator = nullptr;
        VLKDictionaryCallback second = nullptr;
        VLKCreationFunction creation = nullptr;
        int flag = 0;
    };

    static std::vector<Registration> Registrations();
    // The BOA creator registered for (class meta, interface identifier), or null.
    static VLKBOACreator FindBOACreator(const VLKMetaClass* classMeta, const VLKIID& iid);
    // The meta object registered for an interface identifier, or null.
    static VLKMetaClass* FindInterface(const VLKIID& iid);
    static VLKMetaClass* FindInterface(const char* interfaceName);
    // Makes an object by class name through its creation function; null when unknown.
    static VLKBaseUnknown* CreateInstance(const char* className);
    // Forgets every registration (tests re-run the modules' entries afterwards).
    static void ResetForTests();
};

// Records of BOA adaptations asked for through ToCreateBOA.
struct VLKBOARequest {
    std::string className;
    VLKIID iid{};
    bool outerIsObject = false;
    bool answered = false;
};
using VLKBOAInstanceCreator = VLKBaseUnknown* (*)();

// Adapts an implementation object to an interface. A BOA implementation derives from the
// interface, so the object itself answers (with a new reference) when its class chain has
// that interface; otherwise null.
IUnknown* ToCreateBOA(VLKBaseUnknown* object, VLKBaseUnknown* outer, VLKMetaClass* classMeta, const VLKIID& iid,
                      VLKBOAInstanceCreator creation);
std::vector<VLKBOARequest> VLKBOARequestsForTests();
