#pragma once
// The newer-API exporter of VELKOR V4 files.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class VelkorV4Exporter : public IExporter {
public:
    std::wstring name() const override { return L"VELKOR V4 exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<VelkorV4Exporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::quarn
