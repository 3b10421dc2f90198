#pragma once
#include "core/frame/serializable.h"
#include "zqk_api/command_types.h"
#include "zqk_api/json.h"

#include <string>

namespace zqk {

// The answer to a command. Text form: {"code": int, "message": text, "finished": bool}.
// A fresh result is code 1, an empty message, not finished.
class Result : public mp::ISerializable {
public:
    int code = eResultSuccess;
    std::wstring message;
    bool finished = false;

    void writeObject(std::wostream& out) const override;
    // Raises JsonReadError when the text is not a result.
    void readObject(std::wistream& in) override;

    void writeJson(JsonValue& value, JsonAllocator& allocator) const;
    void readJson(const JsonValue& value);
};

}  // namespace zqk
