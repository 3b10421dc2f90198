#pragma once
// A PMI capture: a stored camera with the annotations and bodies it shows.
#include "ostrel/quarn/pmi_annotation.h"
#include "ostrel/quarn/pmi_object.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct PmiCapture;
}  // namespace ostrel::model

// Stands in for the engine's capture; the camera type is the file's number, unchecked.
// Records nothing for tests.
class QOBOstPMICapture : public QOBOstPMIObject {
public:
    QOBOstPMICapture() = default;
    QOBOstPMICapture(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                     const ostrel::model::PmiCapture& capture);

    // Writes the three values.
    void GetAttributes(bool& captureHidden, bool& current, QOBOstWString& text) const;
    // Writes every value.
    void GetCamera(QOBOstWString& name, std::int32_t& type, float eye[3], float target[3], float up[3],
                   float& perspectiveViewAngle, float& orthographicZoomFactor) const;
    // Fills origin and normal and answers true when the capture has a clipping plane;
    // otherwise leaves them alone.
    bool GetClippingPlane(float origin[3], float normal[3]) const;
    // The annotations it shows, by id: the PMI data's annotation of each id, else one that
    // has only the id.
    QOBOstPMIAnnotationIdIterator GetAnnotationIterator() const;
    QOBOstPMIEntityIterator GetConstructedGeometryIterator() const;
    QOBOstPMIEntityIterator GetBodyIterator() const;
    // False, leaving the flag alone, when the capture does not manage hiding and showing.
    bool GetManageHideShowBodyFlag(bool& flag) const;

private:
    const ostrel::model::PmiCapture* m_capture = nullptr;
};

using QOBOstPMICaptureIterator = QOBOstReadOutIterator<QOBOstPMICapture, ostrel::model::PmiCapture>;
