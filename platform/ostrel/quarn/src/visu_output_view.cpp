/*
 * Fills one view of the output: a growing list of annotation ids and a single axis.
 */
#include "ostrel/quarn/visu_output_view.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"
#include "wide_text.h"

using namespace ostrel::quarn::detail;
using ostrel::quarn::wideToUtf8;

bool QOBOstVisuOutputView::AddAnnotationID(const QOBOstWString& id) {
    static Call call("QOBOstVisuOutputView::AddAnnotationID");
    return changeVisu(call, *this, [&](ostrel::model::VisuView& view) {
        // Appended in call order, with repeated ids kept.
        view.annotationIds.push_back(wideToUtf8(id.ToWChar()));
        return true;
    });
}

bool QOBOstVisuOutputView::SetViewAxis(const float origin[3], const float directionU[3], const float directionV[3]) {
    static Call call("QOBOstVisuOutputView::SetViewAxis");
    passVisuCall(call);
    // The braces fix the order as origin, U, V, and the checks run in that order before the lock;
    // a later call replaces the whole axis.
    const ostrel::model::ViewAxis axis{checkedTriple(call.name, origin), checkedTriple(call.name, directionU),
                                       checkedTriple(call.name, directionV)};
    return underLock(call, *this, [&](ostrel::model::VisuView& view) {
        view.axis = axis;
        return true;
    });
}
