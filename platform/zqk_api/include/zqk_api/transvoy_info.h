#pragma once
#include "core/frame/serializable.h"
#include "zqk_api/format.h"
#include "zqk_api/json.h"

#include <memory>
#include <string>
#include <vector>

namespace zqk {

// The record of one outside module (name and version text).
// Text form: {"name": text, "version": text}.
class ThirdpartyCore : public mp::ISerializable {
public:
    const std::wstring& getName() const { return m_name; }
    const std::wstring& getVersion() const { return m_version; }
    void setName(std::wstring name) { m_name = std::move(name); }
    void setVersion(std::wstring version) { m_version = std::move(version); }

    void writeObject(std::wostream& out) const override;
    void readObject(std::wistream& in) override;
    void writeJson(JsonValue& value, JsonAllocator& allocator) const;
    void readJson(const JsonValue& value);

    bool operator==(const ThirdpartyCore& other) const {
        return m_name == other.m_name && m_version == other.m_version;
    }

private:
    std::wstring m_name;
    std::wstring m_version;
};

// The answer to INFO. Text form:
// {"name": text, "version": text, "interface": int, "modules": [module, ...],
//  "parasolidMode": int, "modelerMajorVersion": int,
//  "importFormats": [format, ...], "exportFormats": [format, ...]}
// A format is {"name": text, "extensions": [text, ...], "versionSuffix": bool}.
class TransvoyInfo : public mp::ISerializable {
public:
    std::wstring name;
    std::wstring version;
    int requestedInterface = 0;
    std::vector<std::shared_ptr<ThirdpartyCore>> modules;
    int parasolidMode = 0;
    int modelerMajorVersion = 0;
    FormatList importFormats;
    FormatList exportFormats;

    void addModule(std::shared_ptr<ThirdpartyCore> module) { modules.push_back(std::move(module)); }
    void addImportFormats(const FormatList& formats) {
        importFormats.insert(importFormats.end(), formats.begin(), formats.end());
    }
    void addExportFormats(const FormatList& formats) {
        exportFormats.insert(exportFormats.end(), formats.begin(), formats.end());
    }

    void writeObject(std::wostream& out) const override;
    // Raises JsonReadError when the text is not an information record.
    void readObject(std::wistream& in) override;
    void writeJson(JsonValue& value, JsonAllocator& allocator) const;
    void readJson(const JsonValue& value);
};

}  // namespace zqk
