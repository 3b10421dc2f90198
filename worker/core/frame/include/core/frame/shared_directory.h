#pragma once
// The folder of the named inter-process objects, shared with the parent.
#include <string>

namespace mp {

// The temporary folder, "/mp-v27-" and the version-3 UUID of the multi-process name, then "/"
// and the boot stamp. Creates the root and the boot folder (owner-only) when absent and removes
// every other entry of the root (folders of earlier boots). Raises mp::SharedMemoryException on
// failure. Boost.Interprocess takes its shared folder from here as well.
std::string getSharedDirectory();

// The version-3 UUID text of the root folder's name (36 lowercase characters).
std::string sharedDirectoryUuid();

// Removes a named object (shared memory or message queue) by its wide name; failures are
// ignored. Gives true when an object was removed.
bool removeSharedObject(const std::wstring& name);

}  // namespace mp
