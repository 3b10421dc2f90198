#pragma once
// A format importer opened for tests: what applyFormatOptions left behind, the text options as
// "name kind value" lines in list order and the import mode.
#include "core/frame/encoding.h"
#include "import_connect/importer.h"
#include "zqk_api/format_options.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::connect::testing {

// One entry as a line: "Flatten flag false", "AssemblyPathPref int 0",
// "AssemblySearchPath wide /m;/n" (wide text as UTF-8).
inline std::string entryLine(const QOBIOptions::Entry& entry) {
    const QOBIValue& value = entry.value;
    switch (value.GetType()) {
        case QOBIValue::kTypeString: return entry.name + " text " + value.GetString();
        case QOBIValue::kTypeWString: return entry.name + " wide " + mp::wideToAnsi(value.GetWString());
        case QOBIValue::kTypeBool: return entry.name + " flag " + (value.GetBool() ? "true" : "false");
        case QOBIValue::kTypeInt: return entry.name + " int " + std::to_string(value.GetInt());
        case QOBIValue::kTypeDouble: return entry.name + " real " + std::to_string(value.GetDouble());
        default: return entry.name + " none";
    }
}

template <class Importer>
class Opened : public Importer {
public:
    std::vector<std::string> entries() const {
        std::vector<std::string> lines;
        for (const QOBIOptions::Entry& entry : this->textOptions.Entries()) lines.push_back(entryLine(entry));
        return lines;
    }
    std::int32_t mode() const { return this->importMode; }
};

struct Choice {
    std::vector<std::string> entries;
    std::int32_t mode;
};

// A fresh importer of the class with the options applied once, as the driver applies them.
template <class Importer>
Choice applyFresh(const ImportOptions& options) {
    Opened<Importer> importer;
    importer.applyFormatOptions(options);
    return {importer.entries(), importer.mode()};
}
using Apply = Choice (*)(const ImportOptions&);

inline ImportOptions importOptions(const std::wstring& path, const std::vector<FormatOptionsPtr>& records = {}) {
    ImportOptions options;
    options.setPath(path);
    for (const FormatOptionsPtr& record : records) options.setFormatOptions(record);
    return options;
}

template <class Record, class Fill>
std::shared_ptr<Record> record(Fill fill) {
    auto made = std::make_shared<Record>();
    fill(*made);
    return made;
}

template <class Enum>
Enum mode(int value) {
    return static_cast<Enum>(value);
}

}  // namespace zqk::ostrel::connect::testing
