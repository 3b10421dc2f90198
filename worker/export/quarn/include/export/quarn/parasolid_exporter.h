#pragma once
// The newer-API exporter of Parasolid files.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class ParasolidExporter : public IExporter {
public:
    std::wstring name() const override { return L"Parasolid exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<ParasolidExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
    // Only in the engine's Parasolid kernel mode 1.
    bool isAvailable() const override;
};

}  // namespace zqk::ostrel::quarn
