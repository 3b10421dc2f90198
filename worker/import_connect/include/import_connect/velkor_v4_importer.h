#pragma once
// VELKOR V4 importer over the engine's older API.
#include "import_connect/importer.h"

namespace zqk::ostrel::connect {

class VelkorV4Importer : public IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::ostrel::connect
