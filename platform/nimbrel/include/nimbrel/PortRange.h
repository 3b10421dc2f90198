#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace NB {

struct PortRange {
    std::uint16_t first = 0;
    std::uint16_t last = 0;

    bool Contains(int port) const { return port >= first && port <= last; }
    bool operator==(const PortRange&) const = default;
};

// Reads "first-last" (e.g. "50000-51000") or a single port "50000". Blanks around the
// numbers are allowed; ports lie in 1..65535 and first <= last. Anything else gives nothing.
std::optional<PortRange> ParsePortRange(std::string_view text);

}  // namespace NB
