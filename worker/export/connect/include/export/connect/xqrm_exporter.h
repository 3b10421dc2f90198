/*
 * Holds the XQRM side of an export, its formats and text options, while the base class keeps the
 * received data and drives the run.
 */
#pragma once
// The older-API exporter of XQRM files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class XqrmExporter : public IExporter {
public:
    std::wstring name() const override { return L"XQRM exporter (Connect)"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<XqrmExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
