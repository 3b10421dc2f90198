#pragma once
// A working coordinate system of a part's misc data handed to the engine's writers.
#include "ostrel/quarn/output_slot.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

namespace ostrel::model {
struct Wcs;
}  // namespace ostrel::model

// Stands in for the engine's output WCS: a light handle into the part misc data that made it
// (as the property handles of misc_output_properties.h). A new one is shown, not active, on
// layer 0, without axis or colour until they are set. Setters keep any value and answer
// true; a default-constructed handle raises QOBOstTeskError.
class QOBOstMiscOutputWCS {
public:
    QOBOstMiscOutputWCS() = default;
    explicit QOBOstMiscOutputWCS(ostrel::quarn::detail::OutputSlot<ostrel::model::Wcs> wcs) : m_wcs(std::move(wcs)) {}

    bool SetName(const QOBOstWString& name);
    bool SetAxis(const double origin[3], const double xAxis[3], const double yAxis[3], const double zAxis[3]);
    bool SetColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue, std::uint16_t alpha);
    bool MakeActive();
    bool MakeInvisible();
    bool SetLayerNumber(int layer);

private:
    ostrel::quarn::detail::OutputSlot<ostrel::model::Wcs> m_wcs;
};
