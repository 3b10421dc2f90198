/*
 * Fits IGES into the run inherited from IExporter by supplying its formats and text options; it
 * answers false to being listed in the info.
 */
#pragma once
// The older-API exporter of IGES files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class IgesExporter : public IExporter {
public:
    std::wstring name() const override { return L"IGES exporter (Connect)"; }
    FormatList formats() const override;
    bool isListedInInfo() const override { return false; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<IgesExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
