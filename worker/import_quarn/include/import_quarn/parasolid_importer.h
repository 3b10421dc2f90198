#pragma once
// The Parasolid importer: record 4 onto the engine's Parasolid import options, in either
// Parasolid mode.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class ParasolidImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
