// Client frames, port ranges and Origin values come from outside the process.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "nimbrel/LocalOnly.h"
#include "nimbrel/PortRange.h"
#include "nimbrel/WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto frame = NB::wire::ParseClientFrame(text);
    if (auto* call = std::get_if<NB::wire::CallFrame>(&frame)) {
        // What a call handler would send back must stay a well-formed frame.
        (void)NB::wire::ResultFrame(call->idJSON, NB::CallOutcome::Success(call->request.arguments));
        (void)NB::wire::ResultFrame(call->idJSON, NB::CallOutcome::Success(std::string(text)));
    }
    (void)NB::ParsePortRange(text);
    (void)NB::IsLoopbackOrigin(text);
    NB::Message message{
        std::string(text), std::string(text), {{"k", NB::MessageParameter::Kind::Buffer, std::string(text)}}};
    (void)NB::wire::EventFrame(message);
    return 0;
}
