// Fuzz target of the model reader: arbitrary bytes either fail with a ModelError or give a
// model that writes, reads back equal and writes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ostrel/model/model_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ostrel::model;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Model model;
    try {
        model = readModel(bytes);
    } catch (const ModelError&) {
        return 0;
    }
    const std::string written = writeModel(model);
    const Model again = readModel(written);
    if (!compareModels(model, again).empty() || writeModel(again) != written) {
        std::abort();
    }
    return 0;
}
