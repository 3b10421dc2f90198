/*
 * Supplies the STEP formats and text options that the inherited run works with, and like the IGES
 * exporter answers false to being listed in the info.
 */
#pragma once
// The older-API exporter of STEP files.
#include "export/connect/exporter.h"

namespace zqk::ostrel::connect {

class StepExporter : public IExporter {
public:
    std::wstring name() const override { return L"STEP exporter (Connect)"; }
    FormatList formats() const override;
    bool isListedInInfo() const override { return false; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<StepExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
