#pragma once
// The VELKOR V4 importer: record 7 onto the engine's VELKOR V4 import options.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class VelkorV4Importer : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
