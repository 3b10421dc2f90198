/*
 * Fills in the format-specific hooks of the shared exporter and holds no fields; a new conversion
 * gets its own object through create().
 */
#pragma once
// The newer-API exporter of XQRM files.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class XqrmExporter : public IExporter {
public:
    std::wstring name() const override { return L"XQRM exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<XqrmExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::quarn
