#pragma once
// Stand-in for the framework's communication layer that the remote-object core hands its
// messaging node to, and for its registry of connected client applications. The layer keeps
// the node it was given; the client applications are the clients connected to that node's
// bus. For tests it records how often Init was called and every node handed to it.
#include <cstddef>
#include <string>
#include <vector>

namespace Rqm {
class Node;
}

class VormxCommunicationManager_V1 {
 public:
  static void Init();
  // Keeps the node (null included) as the layer's current node.
  static void SetRqmNode(Rqm::Node* node);
  static Rqm::Node* GetRqmNode();

  // Test records.
  static std::size_t InitCount();
  static std::vector<Rqm::Node*> NodesSet();
  static void ResetRecords();
};

class VormxClientAppsManager {
 public:
  // The ids of the client applications connected to the current node's bus, in connection
  // order; none without a node.
  static std::vector<std::string> GetClientAppIDs();
};
