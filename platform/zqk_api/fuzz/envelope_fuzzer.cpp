// Envelope texts from outside: reading never crashes, and faults come out as JsonReadError.
// A text that was read whole writes out and reads back to the same text, and the text the
// record writes straight from its fields is the text of its JSON value.
//
// First byte: bit 0 delayed loading; bit 1 set makes the rest no text but the values of a
// generated record (the next byte picks its class; bit 2 allows NaN and infinities), whose
// two texts must agree, or both writers refuse it.
#include "zqk_api/envelope_text.h"
#include "zqk_api/exc/records.h"
#include "zqk_api/testing/document_envelope.h"
#include "zqk_api/testing/generated_records.h"
#include "zqk_api/testing/record_filler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::shared_ptr<zqk::IExchangeObject> read(const std::wstring& text, bool delayed) {
    return zqk::readEnvelope(text, delayed);
}

std::wstring write(const std::shared_ptr<zqk::IExchangeObject>& object) { return zqk::envelopeText(object); }

void requireWritersAgree(const std::shared_ptr<zqk::IExchangeObject>& object) {
    const auto texts = zqk::testing::writeEnvelopeBothWays(object);
    if (texts.fromRecord != texts.fromDocument) std::abort();
}

void checkGeneratedRecord(const uint8_t* data, size_t size) {
    static const auto classes = zqk::testing::filledClassNames();
    if (size < 2) return;
    zqk::testing::GeneratedValues values;
    values.nonFiniteNumbers = (data[0] & 4) != 0;
    zqk::testing::BufferBits bits(data + 2, size - 2);
    requireWritersAgree(zqk::testing::makeGeneratedObject(classes[data[1] % classes.size()], bits, values));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 2) != 0) {
        checkGeneratedRecord(data, size);
        return 0;
    }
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
    requireWritersAgree(object);
    const std::wstring written = write(object);
    if (write(read(written, false)) != written) std::abort();
    return 0;
}
