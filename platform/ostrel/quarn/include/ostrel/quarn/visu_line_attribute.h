#pragma once
// The line attribute of visualization attributes.
#include "ostrel/enums/visu_enums.h"
#include "ostrel/quarn/visu_handle.h"

namespace ostrel::model {
struct VisuLineAttribute;
}  // namespace ostrel::model

// Stands in for the engine's line attribute; both getters are optional (false leaves the
// out-value alone). The style is the file's number, unchecked.
class QOBOstVisuLineAttribute : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuLineAttribute> {
public:
    using QOBOstVisuLineStyle = ::QOBOstVisuLineStyle;
    using VisuHandle::VisuHandle;

    bool GetLineWeight(float& weight) const;
    bool GetLineStyle(QOBOstVisuLineStyle& style) const;
};
