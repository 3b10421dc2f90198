#pragma once
// An annotation set of the PMI read-out: views, captures and constructed geometry.
#include "ostrel/quarn/input_ps_reference.h"
#include "ostrel/quarn/pmi_annotation_view.h"
#include "ostrel/quarn/pmi_capture.h"
#include "ostrel/quarn/pmi_object.h"

#include <memory>

namespace ostrel::model {
struct PmiAnnotationSet;
}  // namespace ostrel::model

// Stands in for the engine's annotation set. Records nothing for tests.
class QOBOstPMIAnnotationSet {
public:
    QOBOstPMIAnnotationSet() = default;
    QOBOstPMIAnnotationSet(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                           const ostrel::model::PmiAnnotationSet& set);

    QOBOstPMIAnnotationViewIterator GetViewIterator() const;
    QOBOstPMICaptureIterator GetCaptureIterator() const;
    QOBOstPMIEntityIterator GetConstructedGeometryIterator() const;
    QOBOstWString GetStandard() const;
    bool IsHidden() const;
    QOBOstWString GetName() const;
    // The structure's reference the set belongs to (the structure of the file the result
    // read); raises the invalid-request error (2006) when it has no reference of that id.
    QOBOstInputPSReference GetReference() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiAnnotationSet* m_set = nullptr;
};

using QOBOstPMIAnnotationSetIterator = QOBOstReadOutIterator<QOBOstPMIAnnotationSet, ostrel::model::PmiAnnotationSet>;
