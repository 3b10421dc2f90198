/*
 * Declares an exporter that supplies only its name, formats, creation, info listing and format
 * options, and inherits receiving, building and writing from its base.
 */
#pragma once
// The newer-API exporter of IGES files.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class IgesExporter : public IExporter {
public:
    std::wstring name() const override { return L"IGES exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<IgesExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
    bool isListedInInfo() const override { return false; }
};

}  // namespace zqk::ostrel::quarn
