/*
 * Checks two loopback predicates, one for parsed IP addresses and one for origin texts, against
 * tables of accepted and refused inputs.
 */
#include <gtest/gtest.h>

#include "nimbrel/LocalOnly.h"

namespace {

TEST(NimbrelLocalOnly, LoopbackAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},        {"127.255.3.4", true},   {"::1", true},        {"::ffff:127.0.0.1", true},
        {"10.0.0.1", false},        {"192.168.1.20", false}, {"0.0.0.0", false},   {"::", false},
        {"::ffff:10.0.0.1", false}, {"fe80::1", false},      {"128.0.0.1", false},
    };
    for (const auto& [text, loopback] : cases) {
        EXPECT_EQ(NB::IsLoopbackAddress(boost::asio::ip::make_address(text)), loopback) << text;
    }
}

TEST(NimbrelLocalOnly, OriginsNamingLoopbackHostsOnly) {
    // Several refused entries put a loopback name where it is not the host: as the start of a
    // longer name, as user info before the @, or in the path. A colon must be followed by a valid
    // port, so an empty one, 99999 (above 65535) and 1-2 fail. The short form 127.1 and a trailing
    // dot are refused too.
    const std::pair<const char*, bool> cases[] = {
        {"http://localhost", true},
        {"http://localhost:3000", true},
        {"https://LOCALHOST:8443", true},
        {"http://127.0.0.1", true},
        {"http://127.1.2.3:50001", true},
        {"http://[::1]:8080", true},
        {"ws://localhost:1", true},
        {"null", false},
        {"", false},
        {"http://evil.example", false},
        {"http://localhost.evil.example", false},
        {"http://127.0.0.1.evil.example", false},
        {"http://evil.example:127", false},
        {"http://localhost@evil.example", false},
        {"http://evil.example/localhost", false},
        {"file://localhost", false},
        {"chrome-extension://abcdef", false},
        {"http://10.0.0.1", false},
        {"http://[::2]", false},
        {"http://localhost:", false},
        {"http://localhost:99999", false},
        {"http://localhost:1-2", false},
        {"http://127.1", false},
        {"http://", false},
        {"http://localhost.", false},
    };
    for (const auto& [origin, allowed] : cases) {
        EXPECT_EQ(NB::IsLoopbackOrigin(origin), allowed) << origin;
    }
}

}  // namespace
