#pragma once

namespace nbtest {

// Whether a socket of this process still has the TCP port as its local port on 127.0.0.1.
// Asks /proc, so a port that another test process took since is not mistaken for ours.
bool ProcessHoldsPort(int port);

}  // namespace nbtest
