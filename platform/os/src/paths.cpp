/*
 * Answers two questions about the running system, from the environment and from /proc, asking the
 * source again on every call and keeping nothing between calls.
 */
#include "os/paths.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace os {

std::string tempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // "/var/tmp///" becomes "/var/tmp" in the loop below, while "///" shrinks to "/" and stays
    // there.
    std::string folder = (tmp != nullptr && *tmp != '\0') ? std::string(tmp) : std::string("/tmp");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string bootStamp() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string stamp;
    if (!in || !std::getline(in, stamp))
        throw std::runtime_error("cannot read the boot stamp from /proc/sys/kernel/random/boot_id");
    while (!stamp.empty() && (stamp.back() == '\n' || stamp.back() == '\r' || stamp.back() == ' ')) stamp.pop_back();
    if (stamp.empty()) throw std::runtime_error("the boot stamp is empty");
    return stamp;
}

}  // namespace os
