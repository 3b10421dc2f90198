#pragma once
// The kernel-file importer: it reads no format record and keeps the base's defaults.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class TeskImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
