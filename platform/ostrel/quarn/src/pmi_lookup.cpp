/*
 * Searches a PMI data's annotations by id, walking sets, then their views, then the lists inside a
 * view, and stops at the first match. The finders supply the question put to a view and inViews
 * does the walking. Results are pointers into the searched data, so the caller has to keep that
 * data alive while using them.
 */
#include "pmi_lookup.h"

#include "ostrel/model/model.h"

#include <vector>

namespace ostrel::quarn::detail {
namespace {

template <class Annotation>
const Annotation* firstOf(const std::vector<Annotation>& annotations, const std::string& id) {
    for (const Annotation& annotation : annotations)
        if (annotation.id == id) return &annotation;
    return nullptr;
}

// The first view's match, asking `inView` of each view in order.
template <class Found, class InView>
const Found* inViews(const model::PmiData* pmi, InView inView) {
    if (pmi == nullptr) return nullptr;
    for (const model::PmiAnnotationSet& set : pmi->sets)
        for (const model::PmiView& view : set.views)
            if (const Found* found = inView(view)) return found;
    return nullptr;
}

}  // namespace

// A view is searched through all its kinds before the next one is asked: an id held by a dimension
// in view 1 and by a note in view 2 gives the dimension.
const model::PmiAnnotation* findAnnotation(const model::PmiData* pmi, const std::string& id) {
    // The return type is spelled out because the branches return pointers to different types,
    // which a deduced lambda return type would reject.
    return inViews<model::PmiAnnotation>(pmi, [&](const model::PmiView& view) -> const model::PmiAnnotation* {
        if (const auto* note = firstOf(view.notes, id)) return note;
        if (const auto* datum = firstOf(view.datums, id)) return datum;
        if (const auto* target = firstOf(view.datumTargets, id)) return target;
        if (const auto* gdt = firstOf(view.gdts, id)) return gdt;
        if (const auto* dimension = firstOf(view.dimensions, id)) return dimension;
        return firstOf(view.roughnesses, id);
    });
}

const model::PmiDatum* findDatum(const model::PmiData* pmi, const std::string& id) {
    return inViews<model::PmiDatum>(pmi, [&](const model::PmiView& view) { return firstOf(view.datums, id); });
}

const model::PmiDatumTarget* findDatumTarget(const model::PmiData* pmi, const std::string& id) {
    return inViews<model::PmiDatumTarget>(pmi,
                                          [&](const model::PmiView& view) { return firstOf(view.datumTargets, id); });
}

}  // namespace ostrel::quarn::detail
