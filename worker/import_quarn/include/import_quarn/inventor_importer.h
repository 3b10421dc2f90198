#pragma once
// The Inventor importer: record 17 onto the engine's Inventor import options; assembly files
// (iam) go through the spooler.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class InventorImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
