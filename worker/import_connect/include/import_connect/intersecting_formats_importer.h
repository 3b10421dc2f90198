#pragma once
// The one older-API importer of Creo, NX and Solid Edge files, whose endings overlap (.prt,
// .asm). The lower-cased file name and, where it leaves doubt, the file's first bytes decide
// which products' options reach the engine. Creo's always come first in a doubtful case; a
// second product's entries follow them, so a name both add stands twice and the engine takes
// the later one.
#include "import_connect/importer.h"

#include <cstddef>

namespace zqk::ostrel::connect {

class IntersectingFormatsImporter : public IImporter {
public:
    // The file's first bytes looked at; bytes a short file lacks stay spaces.
    static constexpr std::size_t kHeaderSize = 32;

    std::wstring name() const override;
    // Creo's formats, then NX's, then Solid Edge's.
    FormatList formats() const override;
    std::shared_ptr<IConverter> create() const override;
    void applyFormatOptions(const ImportOptions& options) override;

protected:
    // Each adds its product's entries and sets the import mode; without its record it adds
    // nothing and leaves the mode as it was.
    void applyCreoOptions(const ImportOptions& options);
    void applyNXOptions(const ImportOptions& options);
    void applySolidEdgeOptions(const ImportOptions& options);
};

}  // namespace zqk::ostrel::connect
