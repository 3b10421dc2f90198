// Envelope texts as the parent takes them from a worker: reading never crashes, faults come
// out as JsonReadError, and a block geometry handed out that names a buffer of our own form
// is this side's to remove (one that names none, or a foreign one, has nothing to remove).
#include "parent/exchange_envelope.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zqk_api/exc/block_geometry.h"

namespace {

// The geometry buffers' names: "zqk-geo-", then letters, digits and '-', at most 200 in all.
bool isOwnBufferName(const std::wstring& name) {
    const std::wstring prefix = L"zqk-geo-";
    if (name.size() <= prefix.size() || name.size() > 200 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (wchar_t c : name) {
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-'))
            return false;
    }
    return true;
}

}  // namespace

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
    if (auto geometry = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(object);
        geometry && isOwnBufferName(geometry->bufferName()) && !geometry->owns()) {
        std::abort();
    }
    return 0;
}
