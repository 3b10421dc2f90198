#pragma once
// The older-API exporter of 3D PDF files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class PdfExporter : public IExporter {
public:
    std::wstring name() const override { return L"3D PDF exporter (Connect)"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<PdfExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
