#pragma once
// The newer-API exporter of TESK files. An assembly written to an assembly file (.akvb,
// .akvt) keeps its units; a part, and anything written to another TESK file, is scaled to
// millimetres.
#include "export/quarn/exporter.h"

namespace zqk::ostrel::quarn {

class TeskExporter : public IExporter {
public:
    std::wstring name() const override { return L"TESK exporter"; }
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override { return std::make_shared<TeskExporter>(); }
    void applyFormatOptions(const ExportOptions& options) override;
    bool needsMillimetreScaling() const override { return isPart || !assemblyFile; }

private:
    bool assemblyFile = false;
};

}  // namespace zqk::ostrel::quarn
