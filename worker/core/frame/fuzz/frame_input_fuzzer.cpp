// Everything the worker reads from its parent or from /proc goes through these readers: the
// UTF-16 of shared strings and queue messages, the queue header, UTF-8 texts and stat lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/queue_header.h"
#include "os/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);

    // Decoding in two pieces, cut anywhere, gives what decoding the whole gives.
    const std::wstring whole = mp::utf16ToWide(units);
    const std::size_t cut = size > 0 ? data[0] % (units.size() + 1) : 0;
    std::wstring pieces;
    mp::Utf16Decoder decoder(pieces);
    decoder.append(units.data(), cut);
    decoder.append(units.data() + cut, units.size() - cut);
    decoder.finish();
    if (pieces != whole) std::abort();
    // What was decoded encodes and decodes back to itself.
    if (mp::utf16ToWide(mp::wideToUtf16(whole)) != whole) std::abort();

    try {
        const int count = mp::readPieceCount(units);
        (void)count;
    } catch (const mp::SharedMemoryException&) {
    }

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = mp::utf8ToWide(bytes);
    if (mp::utf8ToWide(mp::wideToAnsi(wide)) != wide) std::abort();

    const auto status = os::parseProcessStat(bytes);
    (void)status;
    return 0;
}
