/*
 * Pairs an abstract set of node operations, addressed by name or by index, with an exported
 * identifier, a meta object and a handle class. The static members describe the interface itself,
 * while the pure virtual ones are reached through a handle on an object that implements them.
 */
#pragma once
// Node services of the application: start, stop and address the experience kernel's nodes.
// Implemented by the application; declared here.
#include "kx0group/VLKUnicodeString.h"
#include "quiskel/QuiskelExport.h"

class VLKMetaClass;

QUISKEL_EXPORT extern const IID IID_Q7RINodesServices;

class QUISKEL_EXPORT Q7RINodesServices : public VLKBaseUnknown {
public:
    static const IID& ClassId();
    static const char* ClassName();
    static VLKMetaClass* MetaObject();
    ~Q7RINodesServices() override;

    // The order of these functions fixes their slots in the virtual table, so a change here needs
    // implementers and callers rebuilt together.
    virtual VLKResult StartNode(const VLKUnicodeString& name) = 0;
    virtual VLKResult StopNode(const VLKUnicodeString& name) = 0;
    virtual int IsNodeStarted(const VLKUnicodeString& name) = 0;
    virtual int GetNodeCount() = 0;
    virtual VLKResult GetNodeName(int index, VLKUnicodeString& name) = 0;
    virtual VLKResult SendToNode(const VLKUnicodeString& node, const VLKUnicodeString& message) = 0;
    virtual VLKResult SetNodesFolder(const VLKUnicodeString& folder) = 0;
    virtual VLKResult GetNodesFolder(VLKUnicodeString& folder) = 0;
};

Q7R_DECLARE_HANDLE(Q7RINodesServices)
