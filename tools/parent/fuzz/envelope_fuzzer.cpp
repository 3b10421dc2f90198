// Envelope texts as the parent takes them from a worker: reading never crashes, faults come
// out as JsonReadError, and a block geometry handed out is this side's to remove.
#include "parent/exchange_envelope.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zqk_api/exc/block_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One character per byte: the reader sees every code unit from 0 to 255.
    const std::wstring text(data, data + size);
    std::shared_ptr<zqk::IExchangeObject> object;
    try {
        object = parent::readEnvelope(text);
    } catch (const zqk::JsonReadError&) {
        return 0;
    }
    if (!object) std::abort();  // a read that raised nothing hands out a record
    if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object); geometry && !geometry->owns()) {
        std::abort();
    }
    return 0;
}
