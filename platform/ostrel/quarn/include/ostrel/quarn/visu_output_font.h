#pragma once
// A font of the visualization output: of a node's attributes or of a PMI text.
#include "ostrel/quarn/visu_output_handle.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

namespace ostrel::model {
struct VisuFont;
}  // namespace ostrel::model

// Stands in for the engine's output font. Values are kept as given (the pitch is any number);
// a size that is not finite raises QOBOstTeskError (ostrel::kInvalidRequestId). A value
// never set is left out of the file.
class QOBOstVisuOutputFont : public ostrel::quarn::detail::VisuOutputHandle<ostrel::model::VisuFont> {
public:
    using VisuOutputHandle::VisuOutputHandle;

    bool SetFontName(const QOBOstWString& name);
    bool SetTextHeight(float height);
    bool SetFontPitch(std::int32_t pitch);
    bool SetSpacingFactor(float factor);
    bool SetWidthScalingFactor(float factor);
};
