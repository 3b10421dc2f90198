#pragma once
// The XQRM importer: record 24 onto the engine's XQRM import options.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class XqrmImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
