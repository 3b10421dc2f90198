/*
 * Leaves receiving, model building and writing to IExporter and supplies just the VDA-FS name,
 * formats and text options, with create returning a fresh instance.
 */
#pragma once
// The older-API exporter of VDA-FS files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class VdaExporter : public IExporter {
public:
    std::wstring name() const override { return L"VDA-FS exporter (Connect)"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<VdaExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
