#pragma once
// The Grivelt importer: record 13 onto the engine's Grivelt import options, the Direct or the
// kernel class by the Parasolid mode; assembly files (grvasm) go through the spooler.
#include "import_quarn/importer.h"
#include "zqk_api/options/import_records.h"

namespace zqk::quarn {

class GriveltImporter : public ostrel::quarn::IImporter {
public:
    std::wstring name() const override;
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;

protected:
    void applyOptionsDirect(const ImportOptions& options, const imp::OptionsGrivelt& record);
    void applyOptionsKernel(const ImportOptions& options, const imp::OptionsGrivelt& record);
};

}  // namespace zqk::quarn
