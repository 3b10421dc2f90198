/*
 * Reads one named set of note parameters from the model, pointing at the stored element and
 * sharing the source with the iterator it hands out.
 */
#include "ostrel/quarn/misc_note_parameters.h"

#include "ostrel/model/model_misc.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstMiscNoteParameters, ostrel::model::NoteParameters>;

QOBOstMiscNoteParameters::QOBOstMiscNoteParameters(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                   const ostrel::model::NoteParameters& notes)
    : m_source(std::move(source)), m_notes(&notes) {}

QOBOstWString QOBOstMiscNoteParameters::GetName() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_notes, "QOBOstMiscNoteParameters::GetName").name);
}

// Parameters come out through the same iterator type as the properties of a user property group,
// so one loop can serve both, and the iterator does not depend on this object staying alive.
QOBOstMiscPropertyIterator QOBOstMiscNoteParameters::GetParameterIterator() const {
    return {m_source, &elementOf(m_notes, "QOBOstMiscNoteParameters::GetParameterIterator").parameters};
}
