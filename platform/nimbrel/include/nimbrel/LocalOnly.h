#pragma once
// The checks behind "local connections only".
#include <string_view>

#include <boost/asio/ip/address.hpp>

namespace NB {

// True for 127.0.0.0/8, ::1 and IPv4-mapped loopback addresses.
bool IsLoopbackAddress(const boost::asio::ip::address& address);

// True when a handshake's Origin header value names a loopback host: an http or https
// origin (ws/wss too) whose host is "localhost", a 127.x.y.z address or [::1], with an
// optional port. "null", other schemes and every other host are refused.
bool IsLoopbackOrigin(std::string_view origin);

}  // namespace NB
