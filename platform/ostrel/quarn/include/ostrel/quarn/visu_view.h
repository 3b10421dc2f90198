#pragma once
// A view of the visualization read-out.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/wstring.h"
#include "ostrel/quarn/wstring_iterator.h"

namespace ostrel::model {
struct VisuView;
}  // namespace ostrel::model

// Stands in for the engine's visualization view. Optional getters (ids, hidden, the view
// axis: origin, U and V direction) answer false and leave their out-values alone.
class QOBOstVisuView : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuView> {
public:
    using VisuHandle::VisuHandle;

    QOBOstWString GetDisplayName() const;
    bool GetID(QOBOstWString& id) const;
    bool GetMechanicalID(QOBOstWString& id) const;
    bool GetHidden(bool& hidden) const;
    bool GetViewAxis(float (&origin)[3], float (&directionU)[3], float (&directionV)[3]) const;
    QOBOstWStringIterator GetAnnotationIDIterator() const;
};

using QOBOstVisuViewIter = QOBOstReadOutIterator<QOBOstVisuView, ostrel::model::VisuView>;
