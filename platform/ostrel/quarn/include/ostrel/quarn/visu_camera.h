#pragma once
// The camera of a visualization capture.
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

namespace ostrel::model {
struct Camera;
}  // namespace ostrel::model

// Stands in for the engine's camera. The type is the file's number (1 perspective,
// 2 orthographic, others as they are); both the view angle and the zoom factor answer the
// file's values whatever the type. GetOrientation answers false, leaving the vectors alone,
// when the file gives none.
class QOBOstVisuCamera : public ostrel::quarn::detail::VisuHandle<ostrel::model::Camera> {
public:
    using VisuHandle::VisuHandle;

    std::int32_t GetType() const;
    float GetPerspectiveViewAngle() const;
    float GetOrthographicZoomFactor() const;
    QOBOstWString GetCameraName() const;
    bool GetOrientation(float (&eye)[3], float (&target)[3], float (&up)[3]) const;
};
