#pragma once
// The older-API exporter of Parasolid files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class ParasolidExporter : public IExporter {
public:
    std::wstring name() const override { return L"Parasolid exporter (Connect)"; }
    FormatList formats() const override;
    // Only in the engine's Parasolid kernel mode 1.
    bool isAvailable() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<ParasolidExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
