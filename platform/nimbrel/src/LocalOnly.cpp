/*
 * Decides whether an address or the text of an Origin header stands for the local machine.
 * IsLoopbackOrigin cuts the text into scheme, host and port with plain string searches, has
 * ParsePortRange check the port, and leaves the host to IsLoopbackHost, which resolves no names:
 * it knows localhost and literal addresses.
 */
#include "nimbrel/LocalOnly.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "nimbrel/PortRange.h"

namespace NB {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsLoopbackHost(std::string_view host) {
    if (Lower(host) == "localhost") {
        return true;
    }
    boost::system::error_code ec;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        auto v6 = boost::asio::ip::make_address_v6(std::string(host.substr(1, host.size() - 2)), ec);
        return !ec && IsLoopbackAddress(v6);
    }
    // The whole text must parse as an IPv4 address, so 127.0.0.1.example is refused.
    auto v4 = boost::asio::ip::make_address_v4(std::string(host), ec);
    return !ec && IsLoopbackAddress(v4);
}

}  // namespace

bool IsLoopbackAddress(const boost::asio::ip::address& address) {
    if (address.is_v4()) {
        return address.to_v4().is_loopback();
    }
    auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).is_loopback();
    }
    return v6.is_loopback();
}

bool IsLoopbackOrigin(std::string_view origin) {
    auto sep = origin.find("://");
    if (sep == std::string_view::npos) {
        return false;  // "null" and anything without a scheme
    }
    auto scheme = Lower(origin.substr(0, sep));
    if (scheme != "http" && scheme != "https" && scheme != "ws" && scheme != "wss") {
        return false;
    }
    auto authority = origin.substr(sep + 3);
    if (authority.empty() || authority.find_first_of("/?#@ \t") != std::string_view::npos) {
        return false;
    }
    std::string_view host = authority;
    // The port follows the last colon outside an IPv6 literal's brackets.
    auto close = authority.rfind(']');
    auto colon = authority.rfind(':');
    // In [::1]:80 the colon at 5 lies past the bracket at 4, so 80 is the port; in [::1] the last
    // colon is at 2 and the host stays whole.
    if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
        auto port = authority.substr(colon + 1);
        // ParsePortRange would take 80-90 as well, so a dash is refused first.
        if (port.find('-') != std::string_view::npos || !ParsePortRange(port)) {
            return false;
        }
        host = authority.substr(0, colon);
    }
    return !host.empty() && IsLoopbackHost(host);
}

}  // namespace NB
