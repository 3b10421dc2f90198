/*
 * Gives access to one annotation set of the model: its lists as iterators, its texts widened from
 * UTF-8, and the structure reference it belongs to. The lists stay in the model, and each iterator
 * receives the shared source together with the list's address. Only the reference needs more than
 * the set's own record, since it is found through the structure the source's entities belong to.
 */
#include "ostrel/quarn/pmi_annotation_set.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

#include <string>

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMIAnnotationSet, ostrel::model::PmiAnnotationSet>;

// Stores the address of the set, not a copy, so the set must stay in place while this object is
// used.
QOBOstPMIAnnotationSet::QOBOstPMIAnnotationSet(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                               const ostrel::model::PmiAnnotationSet& set)
    : m_source(std::move(source)), m_set(&set) {}

QOBOstPMIAnnotationViewIterator QOBOstPMIAnnotationSet::GetViewIterator() const {
    return {m_source, &elementOf(m_set, "QOBOstPMIAnnotationSet::GetViewIterator").views};
}

QOBOstPMICaptureIterator QOBOstPMIAnnotationSet::GetCaptureIterator() const {
    return {m_source, &elementOf(m_set, "QOBOstPMIAnnotationSet::GetCaptureIterator").captures};
}

QOBOstPMIEntityIterator QOBOstPMIAnnotationSet::GetConstructedGeometryIterator() const {
    return {m_source, &elementOf(m_set, "QOBOstPMIAnnotationSet::GetConstructedGeometryIterator").constructedGeometry};
}

QOBOstWString QOBOstPMIAnnotationSet::GetStandard() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_set, "QOBOstPMIAnnotationSet::GetStandard").standard);
}

bool QOBOstPMIAnnotationSet::IsHidden() const { return elementOf(m_set, "QOBOstPMIAnnotationSet::IsHidden").hidden; }

QOBOstWString QOBOstPMIAnnotationSet::GetName() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_set, "QOBOstPMIAnnotationSet::GetName").name);
}

// The set stores a reference's id, while the structure is addressed by index, so indexById
// translates between them. Both a read-out without a structure and an id the structure does not
// have are raised as invalid; for an unknown id 7 the message ends in "the id 7".
QOBOstInputPSReference QOBOstPMIAnnotationSet::GetReference() const {
    static constexpr const char* kCall = "QOBOstPMIAnnotationSet::GetReference";
    const ostrel::model::PmiAnnotationSet& set = elementOf(m_set, kCall);
    std::shared_ptr<const ostrel::quarn::detail::StructureData> structure = m_source->entities.structure();
    if (!structure) ostrel::quarn::detail::raiseInvalid(kCall, "the read-out belongs to no structure");
    const auto found = structure->indexById.find(set.reference);
    if (found == structure->indexById.end()) {
        ostrel::quarn::detail::raiseInvalid(kCall, "no reference has the id " + std::to_string(set.reference));
    }
    // The shared pointer is passed along with the index, so the reference is made from the same
    // structure the id was looked up in.
    return ostrel::quarn::detail::StructureData::referenceAt(structure, found->second);
}
