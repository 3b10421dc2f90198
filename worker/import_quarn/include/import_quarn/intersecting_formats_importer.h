#pragma once
// The one importer of Creo, NX and Solid Edge files, whose endings overlap (.prt, .asm). From
// the file's name and its first bytes it decides which of the three records reach the
// engine, which of them sets the representation last, and whether parts go through the
// spooler. A Solid Edge record can leave the workplanes out of every part.
#include "import_quarn/importer.h"
#include "zqk_api/options/import_records.h"

#include <string>

namespace zqk::quarn {

class IntersectingFormatsImporter : public ostrel::quarn::IImporter {
public:
    IntersectingFormatsImporter();
    ~IntersectingFormatsImporter() override;

    std::wstring name() const override;
    // Creo's formats, then NX's, then Solid Edge's.
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;
    // Without the workplanes when a Solid Edge record asked so; those left out are queued
    // for release on the main thread like every part list the converters are done with.
    ENTITY_LIST filterPartEntities(const ENTITY_LIST& entities) override;

    // How many bytes of the file's head are read; the head itself is one longer and ends
    // in a space, so a marker that would end on its last byte is never found.
    static constexpr std::size_t kHeadBytesRead = 31;
    static constexpr std::size_t kHeadSize = 32;

protected:
    void applyCreoOptions(const ImportOptions& options);
    void applyNXOptions(const ImportOptions& options);
    void applySolidEdgeOptions(const ImportOptions& options);
    void applyNXOptionsDirect(const ImportOptions& options, const imp::OptionsNX& record);
    void applyNXOptionsKernel(const ImportOptions& options, const imp::OptionsNX& record);
    void applySolidEdgeOptionsDirect(const ImportOptions& options, const imp::OptionsSolidEdge& record);
    void applySolidEdgeOptionsKernel(const ImportOptions& options, const imp::OptionsSolidEdge& record);

    bool keepWorkplanes = true;

private:
    // The first bytes of the file, space-filled; all spaces when it does not open.
    static std::string readHead(const std::wstring& path);
};

}  // namespace zqk::quarn
