/*
 * Casts the main application to its private node services on each call and forwards to them.
 * Nothing is kept between calls, so a change of main application takes effect at the next call.
 */
#include "quiskel/Q7RNodesLauncher.h"

#include "kx0group/VLKApplication.h"
#include "quiskel/Q7RIPrivateNodesServices.h"

NB::NodesLauncher* Q7RNodesLauncher::GetNodeLauncher() {
    Q7RIPrivateNodesServices_var services(VLKApplication::MainApplication());
    // Null covers both a missing application and one without the interface.
    if (services.IsNull()) return nullptr;
    return services->GetNodesLauncher();
}

void Q7RNodesLauncher::RegisterNBNode(NB::Node* node, VLKUnicodeString& name) {
    Q7RIPrivateNodesServices_var services(VLKApplication::MainApplication());
    if (services.IsNull()) return;
    services->RegisterNode(node, name);  // the application reports its own failures
}
