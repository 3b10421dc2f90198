// Names of foreign files reach decodeStepEscapes and makeUniqueName unchecked. Bytes become
// characters one by one (0x80 and above from two bytes, to reach the whole 16-bit range).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/utils/step_escapes.h"
#include "core/utils/unique_name.h"

namespace {

std::wstring toWide(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80 || i + 1 == size) {
            text.push_back(static_cast<wchar_t>(data[i]));
        } else {
            text.push_back(static_cast<wchar_t>((data[i] << 8) | data[i + 1]));
            ++i;
        }
    }
    return text;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = toWide(data, size);
    const std::wstring decoded = zqk::decodeStepEscapes(text);
    // Decoding only ever shortens, and leaves texts without the mark alone.
    require(decoded.size() <= text.size());
    if (text.find(L"\\X") == std::wstring::npos) {
        require(decoded == text);
    }

    zqk::NameCounters counters;
    const std::wstring first = zqk::makeUniqueName(text, L"", counters, zqk::UniqueNameStyle::Parentheses);
    const std::wstring second = zqk::makeUniqueName(text, L"", counters, zqk::UniqueNameStyle::Dash);
    require(first.empty() == second.empty());
    require(first.empty() || first != second);
    return 0;
}
