/*
 * Reads a port range from text, either as one port or as two joined by a dash, and gives nothing
 * for text that does not fit.
 */
#include "nimbrel/PortRange.h"

#include <charconv>

namespace NB {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<std::uint16_t> ReadPort(std::string_view s) {
    s = Trim(s);
    // 65535 has five digits, so a longer text is refused even when it is merely zero-padded.
    if (s.empty() || s.size() > 5) {
        return std::nullopt;
    }
    unsigned value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<PortRange> ParsePortRange(std::string_view text) {
    // The first dash splits the text: in 1-2-3 the second half is 2-3, which ReadPort refuses
    // because the number ends before the text does.
    auto dash = text.find('-');
    if (dash == std::string_view::npos) {
        auto port = ReadPort(text);
        if (!port) {
            return std::nullopt;
        }
        return PortRange{*port, *port};
    }
    auto first = ReadPort(text.substr(0, dash));
    auto last = ReadPort(text.substr(dash + 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return PortRange{*first, *last};
}

}  // namespace NB
