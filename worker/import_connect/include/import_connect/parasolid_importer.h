#pragma once
// Parasolid importer over the engine's older API: the assembly as an E-BOM with one kernel
// file per part.
#include "import_connect/importer.h"

namespace zqk::ostrel::connect {

class ParasolidImporter : public IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
