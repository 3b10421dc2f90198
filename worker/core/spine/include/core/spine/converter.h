#pragma once
// The interfaces every converter has in common. The command handler and the registry use
// the operations from name to run only; the families add their own slots behind run.
#include "zqk_api/format.h"
#include "zqk_api/format_options.h"

#include <memory>
#include <optional>
#include <string>

namespace zqk {

class IConverter {
public:
    virtual ~IConverter() = default;
    // Display name, for log lines only.
    virtual std::wstring name() const = 0;
    // A fresh list on every call.
    virtual FormatList formats() const = 0;
    // Whether the converter can run at all; most converters can.
    virtual bool isAvailable() const { return true; }
    // Whether INFO lists the converter's formats.
    virtual bool isListedInInfo() const { return true; }
    // A text only when the last run collected a non-empty one.
    virtual std::optional<std::wstring> message() const = 0;
    // A new, default-constructed, unregistered instance of the same concrete class.
    virtual std::shared_ptr<IConverter> create() const = 0;

protected:
    IConverter() = default;
    IConverter(const IConverter&) = default;
    IConverter& operator=(const IConverter&) = default;
};

class IImportConverter : public IConverter {
public:
    // Imports the file of the options on the calling (main) thread.
    virtual void run(const ImportOptions& options) = 0;
};

class IExportConverter : public IConverter {
public:
    // Takes the objects the parent sends and writes the options' target file.
    virtual void run(const ExportOptions& options) = 0;
};

using ConverterPtr = std::shared_ptr<IConverter>;

}  // namespace zqk
