/*
 * Finds out whether this process holds a TCP port by joining two views from /proc: the socket
 * inodes behind its open descriptors, and the TCP table, whose rows pair a local port with an
 * inode.
 */
#include "port_check.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace nbtest {
namespace {

std::set<unsigned long> SocketInodesOfThisProcess() {
    std::set<unsigned long> inodes;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) {
        // With no descriptor list the set stays empty, so no port counts as held.
        return inodes;
    }
    while (dirent* entry = readdir(dir)) {
        std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[128] = {};
        // readlink adds no terminator, so the last byte of the zeroed buffer is kept for it.
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        unsigned long inode = 0;
        if (n > 0 && std::sscanf(target, "socket:[%lu]", &inode) == 1) {
            inodes.insert(inode);
        }
    }
    closedir(dir);
    return inodes;
}

}  // namespace

bool ProcessHoldsPort(int port) {
    auto ours = SocketInodesOfThisProcess();
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // header
    while (std::getline(table, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        std::istringstream in(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        in >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        auto colon = local.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        // The port is the hexadecimal part: 0100007F:1F90 gives 8080. The inode must match too,
        // because the table also lists sockets of other processes.
        if (std::stoi(local.substr(colon + 1), nullptr, 16) == port && ours.count(inode) > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace nbtest
