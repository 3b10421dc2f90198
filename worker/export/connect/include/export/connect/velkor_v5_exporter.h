/*
 * Specialises the inherited export run for VELKOR V5 through its formats and text options; each
 * create call returns an exporter with its own state.
 */
#pragma once
// The older-API exporter of VELKOR V5 files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class VelkorV5Exporter : public IExporter {
public:
    std::wstring name() const override { return L"VELKOR V5 exporter (Connect)"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<VelkorV5Exporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
