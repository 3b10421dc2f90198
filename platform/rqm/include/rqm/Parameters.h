#pragma once
// Stand-in for the messaging library's event parameters: named texts and byte buffers that
// travel with an emitted event. Writing a key again replaces its value.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nimbrel/Message.h"

namespace Rqm {

// Results of the write and emit operations.
enum : int {
    kOk = 0,
    kInvalidKey = 1,       // an empty parameter key
    kInvalidEvent = 2,     // an empty event name
    kInvalidTarget = 3,    // an empty target given to the targeted Emit
    kInjectedFailure = 4,  // a test made this call fail
    kInvalidBuffer = 5,    // a null buffer with a non-zero size
};

class Parameters {
public:
    int WriteString(const std::string& key, const std::string& value);
    int WriteBuffer(const std::string& key, std::span<const std::byte> bytes);
    int WriteBuffer(const std::string& key, const void* data, std::size_t size);
    // Any byte buffer with GetData() and GetSize(), such as NB::Binary.
    template <class Buffer>
    requires requires(const Buffer& b) {
        b.GetData();
        b.GetSize();
    }
    int WriteBuffer(const std::string& key, const Buffer& buffer) {
        return WriteBuffer(key, static_cast<const void*>(buffer.GetData()), buffer.GetSize());
    }

    std::optional<std::string> ReadString(const std::string& key) const;
    std::optional<std::vector<std::byte>> ReadBuffer(const std::string& key) const;
    const std::vector<NB::MessageParameter>& Entries() const { return entries_; }

    bool operator==(const Parameters&) const = default;

private:
    int Put(const std::string& key, NB::MessageParameter::Kind kind, std::string bytes);
    const NB::MessageParameter* Find(const std::string& key, NB::MessageParameter::Kind kind) const;

    std::vector<NB::MessageParameter> entries_;  // in writing order
};

}  // namespace Rqm
