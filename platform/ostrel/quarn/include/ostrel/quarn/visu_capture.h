#pragma once
// A capture of the visualization read-out.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_camera.h"
#include "ostrel/quarn/visu_entity_iterator.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/wstring.h"
#include "ostrel/quarn/wstring_iterator.h"

namespace ostrel::model {
struct VisuCapture;
}  // namespace ostrel::model

// Stands in for the engine's capture. Optional getters (ids, hidden, active, the clipping
// plane and its coefficients, each without the other) answer false and leave their
// out-values alone. The body iterator's entity references resolve as the read-outs' do.
class QOBOstVisuCapture : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuCapture> {
public:
    using VisuHandle::VisuHandle;

    QOBOstWString GetDisplayName() const;
    bool GetID(QOBOstWString& id) const;
    bool GetMechanicalID(QOBOstWString& id) const;
    bool GetHidden(bool& hidden) const;
    bool GetActive(bool& active) const;
    QOBOstWString GetHiddenText() const;
    bool GetClippingPlane(float (&origin)[3], float (&vectorU)[3], float (&vectorV)[3]) const;
    // The engine's own spelling.
    bool GetClippingPlaneCoeffecients(float& a, float& b, float& c, float& d) const;
    QOBOstVisuCamera GetCamera() const;
    QOBOstWStringIterator GetAnnotationIDIterator() const;
    QOBOstWStringIterator GetFTACGIDIterator() const;
    QOBOstVisuEntityIter GetBodyIDIterator() const;
};

using QOBOstVisuCaptureIter = QOBOstReadOutIterator<QOBOstVisuCapture, ostrel::model::VisuCapture>;
