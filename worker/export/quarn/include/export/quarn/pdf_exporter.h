#pragma once
// The newer-API exporter of 3D PDF files.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class PdfExporter : public IExporter {
public:
    std::wstring name() const override { return L"3D PDF exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<PdfExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::quarn
