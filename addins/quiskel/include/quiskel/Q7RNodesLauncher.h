#pragma once
// Reaches the experience kernel's nodes launcher through the main application's private node
// services. Its operations are open only to its friends.
#include "kx0group/VLKUnicodeString.h"
#include "quiskel/QuiskelExport.h"

namespace NB {
class NodesLauncher;
class Node;
}  // namespace NB

// Defined by the components that may start nodes.
class Q7RNodesLauncherAccess;

class QUISKEL_EXPORT Q7RNodesLauncher {
public:
    Q7RNodesLauncher& operator=(const Q7RNodesLauncher&) { return *this; }
    Q7RNodesLauncher& operator=(Q7RNodesLauncher&&) { return *this; }

private:
    friend class Q7RNodesLauncherAccess;

    // The main application's nodes launcher; null without a main application or when it has no
    // private node services.
    static NB::NodesLauncher* GetNodeLauncher();
    // Registers a node with the main application; does nothing without one.
    static void RegisterNBNode(NB::Node* node, VLKUnicodeString& name);
};
