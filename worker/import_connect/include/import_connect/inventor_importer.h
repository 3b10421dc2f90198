#pragma once
// Inventor importer over the engine's older API: parts and assemblies.
#include "import_connect/importer.h"

namespace zqk::ostrel::connect {

class InventorImporter : public IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
