/*
 * Gives each interface a small implementation that tests combine into components, so an object can
 * answer a chosen set of interfaces. Except for the private node services, the parts return fixed
 * results, enough for tests of casts and reference counts. The private node services part hands
 * out a launcher set by the test and records its calls, which shows what the launcher class passed
 * on.
 */
#pragma once
// Components that implement some of the four interfaces, for casts and the launcher.
#include <string>
#include <vector>

#include "kx0group/VLKApplication.h"
#include "kx0group/VLKComponent.h"
#include "quiskel/Q7RINodesServices.h"
#include "quiskel/Q7RIPrivateNodesServices.h"
#include "quiskel/Q7RIRestore.h"
#include "quiskel/Q7RIWindow.h"

struct NodesServicesPart : Q7RINodesServices {
    VLKResult StartNode(const VLKUnicodeString&) override { return 0; }
    VLKResult StopNode(const VLKUnicodeString&) override { return 0; }
    int IsNodeStarted(const VLKUnicodeString&) override { return 0; }
    int GetNodeCount() override { return 0; }
    // Fails for any index, in keeping with the node count of zero.
    VLKResult GetNodeName(int, VLKUnicodeString&) override { return VLK_E_FAIL; }
    VLKResult SendToNode(const VLKUnicodeString&, const VLKUnicodeString&) override { return 0; }
    VLKResult SetNodesFolder(const VLKUnicodeString&) override { return 0; }
    VLKResult GetNodesFolder(VLKUnicodeString&) override { return 0; }
};

// Records what the launcher asked of it.
struct PrivateNodesPart : Q7RIPrivateNodesServices {
    // Stays null unless a test sets it, which also serves the null launcher case.
    NB::NodesLauncher* launcher = nullptr;
    std::vector<std::string> calls;
    NB::Node* registeredNode = nullptr;
    NB::NodesLauncher* GetNodesLauncher() override {
        calls.push_back("GetNodesLauncher");
        return launcher;
    }
    VLKResult RegisterNode(NB::Node* node, VLKUnicodeString& name) override {
        // Recorded before the name is changed below: "viewer" is logged as RegisterNode(viewer)
        // and goes back as "registered viewer".
        calls.push_back("RegisterNode(" + name.ToUtf8() + ")");
        registeredNode = node;
        name = VLKUnicodeString("registered " + name.ToUtf8());  // the name is the application's to adjust
        return VLK_E_FAIL;                                       // the launcher ignores the result
    }
};

struct RestorePart : Q7RIRestore {
    VLKResult SaveState(VLKUnicodeString&) override { return 0; }
    VLKResult RestoreState(const VLKUnicodeString&) override { return 0; }
};

struct WindowPart : Q7RIWindow {
    void* GetWindowHandle() override { return nullptr; }
};
