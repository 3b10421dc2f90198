/*
 * Answers the optional strings placed around a PMI value, converted to wide text. The handle
 * points into the model and holds m_source so that the model outlives it.
 */
#include "ostrel/quarn/pmi_text.h"

#include "ostrel/model/model.h"
#include "read_out_source.h"
#include "read_out_values.h"

using ostrel::quarn::detail::answer;

QOBOstPMIText::QOBOstPMIText(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::PmiText& text)
    : m_source(std::move(source)), m_text(&text) {}

// Unlike the handles that go through elementOf, an empty one answers false here and does not
// raise. A string the model lacks also gives false and leaves text alone, while one that is
// present but empty gives true and sets text to empty.
bool QOBOstPMIText::GetAfterString(QOBOstWString& text) const { return m_text && answer(m_text->after, text); }
bool QOBOstPMIText::GetBeforeString(QOBOstWString& text) const { return m_text && answer(m_text->before, text); }
bool QOBOstPMIText::GetBelowString(QOBOstWString& text) const { return m_text && answer(m_text->below, text); }
bool QOBOstPMIText::GetLowerString(QOBOstWString& text) const { return m_text && answer(m_text->lower, text); }
bool QOBOstPMIText::GetPrefixString(QOBOstWString& text) const { return m_text && answer(m_text->prefix, text); }
bool QOBOstPMIText::GetSuffixString(QOBOstWString& text) const { return m_text && answer(m_text->suffix, text); }
bool QOBOstPMIText::GetUpperString(QOBOstWString& text) const { return m_text && answer(m_text->upper, text); }
