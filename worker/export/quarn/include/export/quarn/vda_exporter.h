/*
 * Adds no state of its own to the shared exporter: it supplies a name, a format list and an option
 * step, and create() returns a fresh instance.
 */
#pragma once
// The newer-API exporter of VDA-FS files.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class VdaExporter : public IExporter {
public:
    std::wstring name() const override { return L"VDA-FS exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<VdaExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::quarn
