#pragma once
// A PMI view: its axis and its annotations by kind.
#include "ostrel/quarn/pmi_datum.h"
#include "ostrel/quarn/pmi_datum_target.h"
#include "ostrel/quarn/pmi_dimension.h"
#include "ostrel/quarn/pmi_gdt.h"
#include "ostrel/quarn/pmi_note.h"
#include "ostrel/quarn/pmi_object.h"
#include "ostrel/quarn/pmi_roughness.h"

#include <memory>

namespace ostrel::model {
struct PmiView;
}  // namespace ostrel::model

// Stands in for the engine's annotation view. Records nothing for tests.
class QOBOstPMIAnnotationView : public QOBOstPMIObject {
public:
    QOBOstPMIAnnotationView() = default;
    QOBOstPMIAnnotationView(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                            const ostrel::model::PmiView& view);

    // Fills the origin and the two directions and answers true when the view has an axis;
    // otherwise leaves them alone.
    bool GetAxis(float origin[3], float u[3], float v[3]) const;
    QOBOstPMINoteIterator GetNoteIterator() const;
    QOBOstPMIDatumIterator GetDatumIterator() const;
    QOBOstPMIDatumTargetIterator GetDatumTargetIterator() const;
    QOBOstPMIGDTIterator GetGDTIterator() const;
    QOBOstPMIDimensionIterator GetDimensionIterator() const;
    QOBOstPMIRoughnessIterator GetRoughnessIterator() const;

private:
    const ostrel::model::PmiView* m_view = nullptr;
};

using QOBOstPMIAnnotationViewIterator = QOBOstReadOutIterator<QOBOstPMIAnnotationView, ostrel::model::PmiView>;
