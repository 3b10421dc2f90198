#pragma once
#include <string>

#include <utf8.h>

namespace NB::detail {

// Writes a text as a JSON string. Bytes that are not UTF-8 become U+FFFD, so a frame
// always stays a valid WebSocket text frame.
template <class Writer>
void WriteText(Writer& writer, const std::string& text) {
    if (utf8::is_valid(text.begin(), text.end())) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return;
    }
    std::string fixed;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed));
    writer.String(fixed.data(), static_cast<rapidjson::SizeType>(fixed.size()));
}

}  // namespace NB::detail
