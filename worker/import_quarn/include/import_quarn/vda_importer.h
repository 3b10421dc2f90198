#pragma once
// The VDA-FS importer: it reads no format record and keeps the base's defaults.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class VdaImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
