#pragma once
// The IGES importer: record 8 onto the engine's IGES import options. INFO does not list it;
// the lookup by path still finds it.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class IgesImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    bool isListedInInfo() const override { return false; }
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
