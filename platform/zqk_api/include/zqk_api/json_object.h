#pragma once
#include "zqk_api/json.h"

namespace zqk {

// A record that reads and writes itself as a JSON value. Readers never throw for bad input:
// they log what was wrong and keep what they had.
class IJsonObject {
public:
    virtual ~IJsonObject() = default;
    virtual void readObject(const JsonValue& value) = 0;
    virtual void writeObject(JsonValue& value, JsonAllocator& allocator) const = 0;
};

}  // namespace zqk
