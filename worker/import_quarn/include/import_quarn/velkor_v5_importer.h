#pragma once
// The VELKOR V5 importer: record 5 onto the engine's VELKOR V5 import options; product
// files go through the spooler, and saved visualization files (qvr) import as visualization.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class VelkorV5Importer : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
