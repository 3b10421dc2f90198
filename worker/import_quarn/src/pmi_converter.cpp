// The PMI tree down to the annotations: data, annotation sets, views, captures, and what
// every PMI object and annotation shares.
#include "import_quarn/pmi_converter.h"

#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "ostrel/quarn/pmi_data.h"
#include "read_out_walk.h"

#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {

// Entry point of the PMI walk. Each set is filled completely, with its views and captures, before
// it is added; data without sets leaves the record as it came.
void PMIConverter::process(const QOBOstPMIData& data, const std::shared_ptr<ExcPMIData>& record) {
    ZQK_QUARN_STEP();
    convertEach<ExcPMIAnnotationSet>(*this, data.GetSetIterator(),
                                     [&](auto set) { record->addAnnotationSet(std::move(set)); });
}

void PMIConverter::process(const QOBOstPMIAnnotationSet& set, const std::shared_ptr<ExcPMIAnnotationSet>& record) {
    ZQK_QUARN_STEP();
    // Views come before captures. The views hold the full annotation records, while the captures
    // refer to annotations by id.
    convertEach<ExcPMIAnnotationView>(*this, set.GetViewIterator(),
                                      [&](auto view) { record->addView(std::move(view)); });
    convertEach<ExcPMICapture>(*this, set.GetCaptureIterator(),
                               [&](auto capture) { record->addCapture(std::move(capture)); });
    forEach(set.GetConstructedGeometryIterator(),
            [&](const QOBOstEntity& entity) { record->addConstructedGeometry(m_entities.convert(entity)); });
    record->setStandart(set.GetStandard().ToWChar());
    record->setHidden(set.IsHidden());
    record->setName(set.GetName().ToWChar());
    // Blocks of the product structure also take their id from a reference's GetUniqueID, so this
    // number ties the set to a block.
    record->setBlockId(static_cast<std::uint64_t>(set.GetReference().GetUniqueID()));
}

// The bottom step of the chain: views call it directly, and the annotation kinds reach it through
// the annotation overload. A field added here therefore shows up in all of them, but not in
// captures, which set these fields themselves.
void PMIConverter::process(const QOBOstPMIObject& object, const std::shared_ptr<ExcPMIObject>& record) {
    ZQK_QUARN_STEP();
    record->setName(object.GetName().ToWChar());
    record->setId(object.GetID().ToWChar());
    record->setHidden(object.IsHidden());
}

void PMIConverter::process(const QOBOstPMIAnnotationView& view, const std::shared_ptr<ExcPMIAnnotationView>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstPMIObject&>(view), std::shared_ptr<ExcPMIObject>(record));
    float origin[3] = {0, 0, 0};
    float u[3] = {1, 0, 0};
    float v[3] = {0, 1, 0};
    // Origin and vectors are copied together or not at all; without an axis the record's own
    // values stay and the presets are dropped.
    if (view.GetAxis(origin, u, v)) {
        record->setOrigin(toVector3d(origin));
        record->setVectorU(toVector3d(u));
        record->setVectorV(toVector3d(v));
    }
    // Each of the six kinds is walked by its own iterator and has its own process overload, which
    // fills the shared annotation fields before those of the kind. The order across kinds is
    // therefore not kept, only the order within one.
    convertEach<ExcPMINote>(*this, view.GetNoteIterator(), [&](auto note) { record->addNote(std::move(note)); });
    convertEach<ExcPMIDatum>(*this, view.GetDatumIterator(), [&](auto datum) { record->addDatum(std::move(datum)); });
    convertEach<ExcPMIDatumTarget>(*this, view.GetDatumTargetIterator(),
                                   [&](auto target) { record->addDatumTarget(std::move(target)); });
    convertEach<ExcPMIGDT>(*this, view.GetGDTIterator(), [&](auto gdt) { record->addGdt(std::move(gdt)); });
    convertEach<ExcPMIDimension>(*this, view.GetDimensionIterator(),
                                 [&](auto dimension) { record->addDimension(std::move(dimension)); });
    convertEach<ExcPMIRoughness>(*this, view.GetRoughnessIterator(),
                                 [&](auto roughness) { record->addRoughness(std::move(roughness)); });
}

void PMIConverter::process(const QOBOstPMIAnnotation& annotation, const std::shared_ptr<ExcPMIAnnotation>& record) {
    ZQK_QUARN_STEP();
    // The upcasts select the object overload; the same two casts one level up bring the annotation
    // kinds into this method.
    process(static_cast<const QOBOstPMIObject&>(annotation), std::shared_ptr<ExcPMIObject>(record));
    float position[2] = {0, 0};
    auto orientation = static_cast<QOBOstPMIOrientation>(0);
    float angle = 0;
    float zDepth = 0;
    // The four positioning values belong together: when the engine has none, none is written and
    // the record's defaults stand.
    if (annotation.GetPositioning(position, orientation, angle, zDepth)) {
        record->setPosition(toVector2d(position));
        record->setOrientation(toZqkPMIOrientation(orientation));
        record->setAngle(angle);
        record->setZDepth(zDepth);
    }
    // Linked elements are model entities, so they go through the entity converter, whereas leaders
    // are PMI data and get records of their own.
    forEach(annotation.GetLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addLinkedElement(m_entities.convert(entity)); });
    convertEach<ExcPMILeader>(*this, annotation.GetLeaderIterator(),
                              [&](auto leader) { record->addLeader(std::move(leader)); });
}

void PMIConverter::process(const QOBOstPMILeader& leader, const std::shared_ptr<ExcPMILeader>& record) {
    ZQK_QUARN_STEP();
    for (int i = 0; i < leader.GetPointCount(); ++i) {
        // Declared inside the loop so that each point starts at (0, 0) and cannot inherit the one
        // before. One point is added per index whatever GetPoint does, so three engine points
        // always give three in the record.
        float point[2] = {0, 0};
        leader.GetPoint(i, point);
        record->addPoint(toVector2d(point));
    }
}

void PMIConverter::process(const QOBOstPMICapture& capture, const std::shared_ptr<ExcPMICapture>& record) {
    ZQK_QUARN_STEP();
    // The object fields are set here, not through the object's step of their own.
    record->setName(capture.GetName().ToWChar());
    record->setId(capture.GetID().ToWChar());
    record->setHidden(capture.IsHidden());

    bool captureHidden = false;
    bool current = false;
    QOBOstWString attributeText;
    // This hidden flag is kept apart from the one set above: setHidden takes IsHidden,
    // setCaptureHidden takes the attribute.
    capture.GetAttributes(captureHidden, current, attributeText);
    record->setCaptureHidden(captureHidden);
    record->setCurrent(current);

    QOBOstWString cameraName;
    std::int32_t cameraType = 0;
    float eye[3] = {0, 0, 0};
    float target[3] = {0, 0, 0};
    float up[3] = {0, 0, 0};
    float viewAngle = 0;
    float zoomFactor = 0;
    // The camera is set whatever the engine answers. If nothing is written, the record gets an
    // unnamed camera with eye, target and up at zero.
    capture.GetCamera(cameraName, cameraType, eye, target, up, viewAngle, zoomFactor);
    ExcCamera camera;
    camera.setName(cameraName.ToWChar());
    // Only type 1 means perspective; the preset 0 and every other number become orthographic. The
    // view angle and the zoom factor are both copied below regardless of the type, so a reader has
    // to pick by type.
    camera.setType(cameraType == 1 ? ExcCamera::EType::Perspective : ExcCamera::EType::Orthographic);
    camera.setEye(toVector3d(eye));
    camera.setTarget(toVector3d(target));
    camera.setUp(toVector3d(up));
    camera.setPerspectiveViewAngle(viewAngle);
    camera.setOrthographicZoomFactor(zoomFactor);
    record->setCamera(std::move(camera));

    // The plane's normal is not carried: the record's other plane members keep their defaults.
    float planeOrigin[3] = {0, 0, 0};
    float planeNormal[3] = {0, 0, 1};
    // A plane object is made only when the engine reports one, so a capture without clipping
    // leaves the record's plane unset by this step.
    if (capture.GetClippingPlane(planeOrigin, planeNormal)) {
        auto plane = std::make_shared<ExcClippingPlane>();
        plane->setOrigin(toVector3d(planeOrigin));
        record->setClippingPlane(std::move(plane));
    }

    // Annotations are stored as ids that match the ids set by the object step, whereas geometry
    // and bodies are converted to entities.
    forEach(capture.GetAnnotationIterator(),
            [&](const QOBOstPMIAnnotation& annotation) { record->addAnnotationId(annotation.GetID().ToWChar()); });
    forEach(capture.GetConstructedGeometryIterator(),
            [&](const QOBOstEntity& entity) { record->addConstructedGeometry(m_entities.convert(entity)); });
    forEach(capture.GetBodyIterator(),
            [&](const QOBOstEntity& entity) { record->addBody(m_entities.convert(entity)); });
    bool manageHideShow = false;
    // The answer says whether the flag exists, the out-parameter what it is: a reported false is
    // written, a missing flag leaves the record's default.
    if (capture.GetManageHideShowBodyFlag(manageHideShow)) record->setManageHideShow(manageHideShow);
}

}  // namespace zqk::ostrel::quarn
