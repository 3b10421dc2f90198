#pragma once
// Folders and stamps of the running system.
#include <string>

namespace os {

// The user's temporary folder: $TMPDIR when set and not empty, else "/tmp".
// Never ends in a '/' unless it is the root itself.
std::string tempFolder();

// A text that names the running boot of the machine (/proc/sys/kernel/random/boot_id,
// trimmed). Raises std::runtime_error when it cannot be read.
std::string bootStamp();

}  // namespace os
