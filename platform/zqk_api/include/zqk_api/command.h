#pragma once
#include "core/frame/serializable.h"
#include "zqk_api/command_types.h"
#include "zqk_api/format_options.h"

#include <memory>
#include <string>

namespace zqk {

// One command of the parent. Text form (one JSON object):
// {"type": int, "internalInterface": int, "useMultiThreading": bool,
//  "importOptions": options or null, "exportOptions": options or null}
// Absent members keep their defaults (type 0, interface 0, no multithreading, no options).
//
// readObject never throws: a text that cannot be read leaves a default command and keeps
// the reader's error in readError(), so the handler can answer it like any other failure.
class Command : public mp::ISerializable {
public:
    int type = 0;
    int internalInterface = eQuarnInterface;
    bool useMultiThreading = false;
    ImportOptionsPtr importOptions;
    ExportOptionsPtr exportOptions;

    void writeObject(std::wostream& out) const override;
    void readObject(std::wistream& in) override;

    // Empty when the last readObject succeeded (or none ran).
    const std::string& readError() const { return m_readError; }

    void writeJson(JsonValue& value, JsonAllocator& allocator) const;
    // Raises JsonReadError.
    void readJson(const JsonValue& value);

private:
    std::string m_readError;
};

}  // namespace zqk
