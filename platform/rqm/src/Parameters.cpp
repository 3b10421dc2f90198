/*
 * Keeps keyed values in writing order, each tagged as text or buffer, with the bytes of both held
 * in a std::string. Every write ends in Put, which refuses an empty key and overwrites an entry
 * that exists. Both reads go through Find, which wants key and kind to match, and return copies.
 */
#include "rqm/Parameters.h"

#include <algorithm>

namespace Rqm {

int Parameters::Put(const std::string& key, NB::MessageParameter::Kind kind, std::string bytes) {
    if (key.empty()) {
        return kInvalidKey;
    }
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.key == key; });
    if (it != entries_.end()) {
        // Overwriting in place keeps the entry's position and keeps keys unique, which Find needs
        // because it looks at the first match only. The kind is replaced too, so text rewritten as
        // a buffer no longer reads as text.
        it->kind = kind;
        it->bytes = std::move(bytes);
    } else {
        entries_.push_back(NB::MessageParameter{key, kind, std::move(bytes)});
    }
    return kOk;
}

int Parameters::WriteString(const std::string& key, const std::string& value) {
    return Put(key, NB::MessageParameter::Kind::String, value);
}

int Parameters::WriteBuffer(const std::string& key, std::span<const std::byte> bytes) {
    return Put(key, NB::MessageParameter::Kind::Buffer,
               std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int Parameters::WriteBuffer(const std::string& key, const void* data, std::size_t size) {
    // Null with size 0 stores an empty buffer. Null with size 4 is refused here, before Put checks
    // the key.
    if (size > 0 && !data) {
        return kInvalidBuffer;
    }
    return WriteBuffer(key, std::span<const std::byte>(static_cast<const std::byte*>(data), size));
}

const NB::MessageParameter* Parameters::Find(const std::string& key, NB::MessageParameter::Kind kind) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.key == key; });
    // Points into entries_, so use it before the next write.
    return it != entries_.end() && it->kind == kind ? &*it : nullptr;
}

std::optional<std::string> Parameters::ReadString(const std::string& key) const {
    const auto* e = Find(key, NB::MessageParameter::Kind::String);
    return e ? std::optional<std::string>(e->bytes) : std::nullopt;
}

std::optional<std::vector<std::byte>> Parameters::ReadBuffer(const std::string& key) const {
    const auto* e = Find(key, NB::MessageParameter::Kind::Buffer);
    if (!e) {
        return std::nullopt;
    }
    const auto* first = reinterpret_cast<const std::byte*>(e->bytes.data());
    return std::vector<std::byte>(first, first + e->bytes.size());
}

}  // namespace Rqm
