/*
 * Reads note annotations out of the model: the flags come straight from the element, the text runs
 * through an iterator. A run is a plain value filled when the iterator's Current builds it,
 * whereas the note stays a pointer into the model held alive by its source.
 */
#include "ostrel/quarn/pmi_note.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMINote, ostrel::model::PmiNote>;
template class QOBOstReadOutIterator<QOBOstPMINote::Text, ostrel::model::PmiNoteText>;

// The source goes unused because the run copies its values, but the parameter has to stay: the
// iterator builds its handles from a source and an element.
QOBOstPMINote::Text::Text(const std::shared_ptr<const ostrel::quarn::detail::ReadOutSource>&,
                          const ostrel::model::PmiNoteText& run)
    : text(ostrel::quarn::utf8ToWide(run.text)),
      fontName(ostrel::quarn::utf8ToWide(run.fontName)),
      fontType(run.fontType),
      fixedPitch(run.fixedPitch),
      height(run.height),
      bold(run.bold),
      italic(run.italic),
      underline(run.underline),
      strikeThrough(run.strikeThrough),
      overline(run.overline),
      ratio(run.ratio),
      slant(run.slant),
      red(run.rgba[0]),
      green(run.rgba[1]),
      blue(run.rgba[2]),
      alpha(run.rgba[3]) {}

// The typed pointer is kept beside the one given to the base, so getters reach the note's fields
// without a downcast.
QOBOstPMINote::QOBOstPMINote(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::PmiNote& note)
    : QOBOstPMIAnnotation(std::move(source), note), m_note(&note) {}

bool QOBOstPMINote::IsFlagNote() const { return elementOf(m_note, "QOBOstPMINote::IsFlagNote").flagNote; }

bool QOBOstPMINote::IsNOA() const { return elementOf(m_note, "QOBOstPMINote::IsNOA").noa; }

QOBOstPMINote::TextIterator QOBOstPMINote::GetTextIterator() const {
    return {m_source, &elementOf(m_note, "QOBOstPMINote::GetTextIterator").texts};
}
