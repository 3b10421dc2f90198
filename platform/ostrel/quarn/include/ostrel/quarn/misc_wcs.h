#pragma once
// A working coordinate system of a part's misc data.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct Wcs;
}  // namespace ostrel::model

// Stands in for the engine's working coordinate system: axes, colour, state and attributes as
// the file gives them. Records nothing for tests.
class QOBOstMiscWCS {
public:
    QOBOstMiscWCS() = default;
    QOBOstMiscWCS(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source, const ostrel::model::Wcs& wcs);

    // Fills origin and the three axes and answers true when the system has them; otherwise
    // leaves them alone.
    bool GetAxis(double origin[3], double x[3], double y[3], double z[3]) const;
    // R, G, B and A as the engine keeps them (not bounded to 16 bits); false leaves them alone.
    bool GetColor(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue, std::uint32_t& alpha) const;
    bool GetActiveState() const;
    bool GetAttributes(QOBOstWString& id, QOBOstWString& name, bool& shown, std::int32_t& layer) const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::Wcs* m_wcs = nullptr;
};

using QOBOstMiscWCSIterator = QOBOstReadOutIterator<QOBOstMiscWCS, ostrel::model::Wcs>;
