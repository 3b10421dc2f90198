/*
 * Adds the TESK formats and text options to the inherited run; create gives a new exporter, so no
 * run state passes from the registered prototype.
 */
#pragma once
// The older-API exporter of TESK files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class TeskExporter : public IExporter {
public:
    std::wstring name() const override { return L"TESK exporter (Connect)"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<TeskExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
