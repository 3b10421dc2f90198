// Envelope texts from outside: reading never crashes, and faults come out as JsonReadError.
// A text that was read whole writes out and reads back to the same text.
#include "zqk_api/exc/records.h"
#include "zqk_api/envelope_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::shared_ptr<zqk::IExchangeObject> read(const std::wstring& text, bool delayed) {
    return zqk::readEnvelope(text, delayed);
}

std::wstring write(const std::shared_ptr<zqk::IExchangeObject>& object) { return zqk::envelopeText(object); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool delayed = (data[0] & 1) != 0;
    // One character per byte: the reader sees every code unit from 0 to 255.
    const std::wstring text(data + 1, data + size);
    std::shared_ptr<zqk::IExchangeObject> object;
    try {
        object = read(text, delayed);
        if (!object) std::abort();  // a read that raised nothing hands out an object
        object->load();
    } catch (const zqk::JsonReadError&) {
        return 0;
    }
    const std::wstring written = write(object);
    if (write(read(written, false)) != written) std::abort();
    return 0;
}
