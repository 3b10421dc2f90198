#pragma once
// The PMI of a part or of the root assembly: the engine's read-out tree (annotation sets,
// their views with six kinds of annotation, captures and constructed geometry) becomes the
// exchange PMI tree, node by node.
#include "import_quarn/entity_converter.h"
#include "zqk_api/exc/pmi.h"

#include <memory>

class QOBOstPMIData;
class QOBOstPMIAnnotationSet;
class QOBOstPMIAnnotationView;
class QOBOstPMICapture;
class QOBOstPMIObject;
class QOBOstPMIAnnotation;
class QOBOstPMILeader;
class QOBOstPMINote;
class QOBOstPMIDatum;
class QOBOstPMIDatumTarget;
class QOBOstPMIGDT;
class QOBOstPMIGDTRefFrame;
class QOBOstPMIDimension;
class QOBOstPMIRoughness;

namespace zqk::ostrel::quarn {

// Built over the import's entity converter, which numbers the kernel entities the PMI points
// to; it refers to it and does not own it. One converter may serve one tree at a time; the
// entity converter may be shared by converters on other threads.
//
// Each overload fills the record its caller made, children first made fresh and then added
// in the engine's order. A derived kind's overload fills its bases' fields first. Every
// overload starts with the step's trace line and interruption check; it sends nothing,
// catches nothing, and an engine error or the interruption leaves through the caller.
class PMIConverter {
public:
    explicit PMIConverter(EntityConverter& entities) : m_entities(entities) {}

    // The entry: every annotation set of the data.
    void process(const QOBOstPMIData& data, const std::shared_ptr<ExcPMIData>& record);
    // Views, captures, constructed geometry, then the set's standard, hidden flag, name and
    // the unique id of the reference it belongs to.
    void process(const QOBOstPMIAnnotationSet& set, const std::shared_ptr<ExcPMIAnnotationSet>& record);
    // The object's fields, the axis when the engine has one, then the annotations kind by
    // kind: notes, datums, datum targets, GD&T, dimensions, roughnesses.
    void process(const QOBOstPMIAnnotationView& view, const std::shared_ptr<ExcPMIAnnotationView>& record);
    // The object's fields, the two attribute flags, the camera (always attached), the
    // clipping plane's origin when there is one, annotation ids, constructed geometry, bodies
    // and the hide-show flag when the engine has one.
    void process(const QOBOstPMICapture& capture, const std::shared_ptr<ExcPMICapture>& record);
    // Name, id and hidden flag.
    void process(const QOBOstPMIObject& object, const std::shared_ptr<ExcPMIObject>& record);
    // The object's fields, the positioning when the engine has one, linked elements, leaders.
    void process(const QOBOstPMIAnnotation& annotation, const std::shared_ptr<ExcPMIAnnotation>& record);
    void process(const QOBOstPMILeader& leader, const std::shared_ptr<ExcPMILeader>& record);
    void process(const QOBOstPMINote& note, const std::shared_ptr<ExcPMINote>& record);
    // The datum's label and the ids of its own targets (the targets come from the view).
    void process(const QOBOstPMIDatum& datum, const std::shared_ptr<ExcPMIDatum>& record);
    void process(const QOBOstPMIDatumTarget& target, const std::shared_ptr<ExcPMIDatumTarget>& record);
    void process(const QOBOstPMIGDT& gdt, const std::shared_ptr<ExcPMIGDT>& record);
    void process(const QOBOstPMIGDTRefFrame& frame, const std::shared_ptr<ExcPMIGDT::Frame>& record);
    void process(const QOBOstPMIDimension& dimension, const std::shared_ptr<ExcPMIDimension>& record);
    void process(const QOBOstPMIRoughness& roughness, const std::shared_ptr<ExcPMIRoughness>& record);

private:
    EntityConverter& m_entities;
};

}  // namespace zqk::ostrel::quarn
