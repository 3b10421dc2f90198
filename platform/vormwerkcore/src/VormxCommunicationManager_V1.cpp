/*
 * Keeps one process-wide record of the current messaging node and of the calls made to the layer,
 * guarded by one mutex, and asks that node for its connected clients.
 */
#include "vormwerkcore/VormxCommunicationManager_V1.h"

#include <mutex>

#include "rqm/Node.h"

namespace {

struct LayerState {
  std::mutex mutex;
  Rqm::Node* node = nullptr;
  std::size_t inits = 0;
  std::vector<Rqm::Node*> nodesSet;
};

LayerState& State() {
  static LayerState state;
  return state;
}

}  // namespace

void VormxCommunicationManager_V1::Init() {
  std::lock_guard<std::mutex> lock(State().mutex);
  ++State().inits;
}

void VormxCommunicationManager_V1::SetRqmNode(Rqm::Node* node) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().node = node;
  State().nodesSet.push_back(node);
}

Rqm::Node* VormxCommunicationManager_V1::GetRqmNode() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().node;
}

std::size_t VormxCommunicationManager_V1::InitCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().inits;
}

std::vector<Rqm::Node*> VormxCommunicationManager_V1::NodesSet() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().nodesSet;
}

// The current node stays set, so GetRqmNode and GetClientAppIDs answer as before the reset.
void VormxCommunicationManager_V1::ResetRecords() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().inits = 0;
  State().nodesSet.clear();
}

std::vector<std::string> VormxClientAppsManager::GetClientAppIDs() {
  // The lock is released once the pointer is read, so the node must stay alive until its client
  // list has been returned.
  Rqm::Node* node = VormxCommunicationManager_V1::GetRqmNode();
  return node ? node->GetConnectedClientIDs() : std::vector<std::string>{};
}
