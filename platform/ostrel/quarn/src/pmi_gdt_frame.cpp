/*
 * Exposes a tolerance row's reference frame as a chain of handles: the frame iterates datum
 * references, a datum reference iterates modified datums, and a modified datum leads to its datum
 * and zone modifiers. Steps down the chain share m_source and, apart from the datum, which is
 * passed on by id, point into the model rather than copy it. Labels are converted into wide
 * strings of their own. An empty handle raises under the name of the getter that was called.
 */
#include "ostrel/quarn/pmi_gdt_frame.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMIZoneModifier, ostrel::model::PmiZoneModifier>;
template class QOBOstReadOutIterator<QOBOstPMIModifiedDatum, ostrel::model::PmiModifiedDatum>;
template class QOBOstReadOutIterator<QOBOstPMIGDTDatumRef, ostrel::model::PmiDatumRef>;

QOBOstPMIZoneModifier::QOBOstPMIZoneModifier(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                             const ostrel::model::PmiZoneModifier& modifier)
    : m_source(std::move(source)), m_modifier(&modifier) {}

// The stored value is cast without a range check, so one that the enum does not list comes through
// as it is.
QOBOstPMIToleranceModifier QOBOstPMIZoneModifier::GetZoneModifierType() const {
    return static_cast<QOBOstPMIToleranceModifier>(
        elementOf(m_modifier, "QOBOstPMIZoneModifier::GetZoneModifierType").type);
}

// Answers false and leaves magnitude untouched when the modifier has none, which tells a stored
// 0.0 (true) from no value (false). An empty handle raises instead of answering false.
bool QOBOstPMIZoneModifier::GetZoneModifierMagnitude(double& magnitude) const {
    return ostrel::quarn::detail::answer(
        elementOf(m_modifier, "QOBOstPMIZoneModifier::GetZoneModifierMagnitude").magnitude, magnitude);
}

QOBOstPMIModifiedDatum::QOBOstPMIModifiedDatum(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                               const ostrel::model::PmiModifiedDatum& modified)
    : m_source(std::move(source)), m_modified(&modified) {}

// The model holds the datum's id here rather than the datum, so the new handle gets the id
// together with the source in which ids are looked up.
QOBOstPMIDatum QOBOstPMIModifiedDatum::GetDatum() const {
    return QOBOstPMIDatum(m_source, elementOf(m_modified, "QOBOstPMIModifiedDatum::GetDatum").datumId);
}

QOBOstPMIZoneModifierIterator QOBOstPMIModifiedDatum::GetZoneModifierIterator() const {
    return {m_source, &elementOf(m_modified, "QOBOstPMIModifiedDatum::GetZoneModifierIterator").zoneModifiers};
}

QOBOstPMIGDTDatumRef::QOBOstPMIGDTDatumRef(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                           const ostrel::model::PmiDatumRef& datumRef)
    : m_source(std::move(source)), m_datumRef(&datumRef) {}

QOBOstWString QOBOstPMIGDTDatumRef::GetLabel() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_datumRef, "QOBOstPMIGDTDatumRef::GetLabel").label);
}

QOBOstPMIText QOBOstPMIGDTDatumRef::GetText() const {
    return QOBOstPMIText(m_source, elementOf(m_datumRef, "QOBOstPMIGDTDatumRef::GetText").text);
}

// A reference without modified datums still gives a usable iterator, whose first Next answers
// false.
QOBOstPMIModifiedDatumIterator QOBOstPMIGDTDatumRef::GetModifiedDatums() const {
    return {m_source, &elementOf(m_datumRef, "QOBOstPMIGDTDatumRef::GetModifiedDatums").modifiedDatums};
}

QOBOstPMIGDTRefFrame::QOBOstPMIGDTRefFrame(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                           const ostrel::model::PmiRefFrame& frame)
    : m_source(std::move(source)), m_frame(&frame) {}

QOBOstWString QOBOstPMIGDTRefFrame::GetLabel() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_frame, "QOBOstPMIGDTRefFrame::GetLabel").label);
}

QOBOstPMIGDTDatumRefIterator QOBOstPMIGDTRefFrame::GetDatumRefIterator() const {
    return {m_source, &elementOf(m_frame, "QOBOstPMIGDTRefFrame::GetDatumRefIterator").datumRefs};
}
