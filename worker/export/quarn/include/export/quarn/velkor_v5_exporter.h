#pragma once
// The newer-API exporter of VELKOR V5 files. Everything but a product file (.vlkproduct) is
// scaled to millimetres, parts and assemblies alike.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class VelkorV5Exporter : public IExporter {
public:
    std::wstring name() const override { return L"VELKOR V5 exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<VelkorV5Exporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
    bool needsMillimetreScaling() const override { return !assemblyFile; }

private:
    bool assemblyFile = false;
};

}  // namespace zqk::ostrel::quarn
