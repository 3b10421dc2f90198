#pragma once
// A font of the visualization read-out (of attributes or of a PMI text).
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

namespace ostrel::model {
struct VisuFont;
}  // namespace ostrel::model

// Stands in for the engine's visualization font. Optional getters answer false and leave
// their out-value alone when the file gives no value; the pitch is the file's number.
class QOBOstVisuFont : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuFont> {
public:
    using VisuHandle::VisuHandle;

    QOBOstWString GetFontName() const;
    bool GetTextHeight(float& height) const;
    bool GetPitch(std::int32_t& pitch) const;
    bool GetSpacingFactor(float& factor) const;
    bool GetWidthScalingFactor(float& factor) const;
};
