#pragma once
// STEP importer over the engine's older API; INFO does not list it.
#include "import_connect/importer.h"

namespace zqk::ostrel::connect {

class StepImporter : public IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    bool isListedInInfo() const override { return false; }
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
