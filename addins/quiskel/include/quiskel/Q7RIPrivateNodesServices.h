/*
 * Offers a launcher pointer and a way to register nodes to whoever can cast an object to this
 * interface. The kernel's types are only forward declared, as pointers to them need no definition.
 */
#pragma once
// The application's private access to the experience kernel's node machinery.
#include "kx0group/VLKUnicodeString.h"
#include "quiskel/QuiskelExport.h"

class VLKMetaClass;
namespace NB {
class NodesLauncher;
class Node;
}  // namespace NB

QUISKEL_EXPORT extern const IID IID_Q7RIPrivateNodesServices;

class QUISKEL_EXPORT Q7RIPrivateNodesServices : public VLKBaseUnknown {
public:
    static const IID& ClassId();
    static const char* ClassName();
    static VLKMetaClass* MetaObject();
    ~Q7RIPrivateNodesServices() override;

    virtual NB::NodesLauncher* GetNodesLauncher() = 0;
    // The name is a non-const reference, so an implementation can hand back a changed name.
    virtual VLKResult RegisterNode(NB::Node* node, VLKUnicodeString& name) = 0;
};

Q7R_DECLARE_HANDLE(Q7RIPrivateNodesServices)
