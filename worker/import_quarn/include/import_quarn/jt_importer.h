#pragma once
// The JT importer: record 16 onto the engine's JT import options, the Direct or the kernel
// class by the Parasolid mode.
#include "import_quarn/importer.h"

namespace zqk::quarn {

class JTImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
};

}  // namespace zqk::quarn
