#pragma once
// The STEP importer: record 9 onto the engine's STEP import options. INFO does not list it;
// the lookup by path still finds it.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class StepImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    bool isListedInInfo() const override { return false; }
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
