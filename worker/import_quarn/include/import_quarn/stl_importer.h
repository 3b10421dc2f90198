#pragma once
// The STL importer: no format record; STL files import as visualization.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class StlImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
