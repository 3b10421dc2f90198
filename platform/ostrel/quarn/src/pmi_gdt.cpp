/*
 * Hands out a tolerance annotation and its rows as read-only handles: a raw pointer into the model
 * plus a shared source that keeps that model alive. Getters pass the pointer through elementOf,
 * which raises on an empty handle. Nested handles and iterators get their own copy of m_source, so
 * they stay valid after the parent handle is gone.
 */
#include "ostrel/quarn/pmi_gdt.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"

using ostrel::quarn::detail::elementOf;

// The iterator's member bodies are in the impl header, so other sources link against these
// instantiations; the element types must be complete here, hence model.h.
template class QOBOstReadOutIterator<QOBOstPMIGDTRow, ostrel::model::PmiGdtRow>;
template class QOBOstReadOutIterator<QOBOstPMIGDT, ostrel::model::PmiGdt>;

QOBOstPMIGDTRow::QOBOstPMIGDTRow(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                 const ostrel::model::PmiGdtRow& row)
    : m_source(std::move(source)), m_row(&row) {}

QOBOstPMIZoneModifierIterator QOBOstPMIGDTRow::GetZoneModifierIterator() const {
    return {m_source, &elementOf(m_row, "QOBOstPMIGDTRow::GetZoneModifierIterator").zoneModifiers};
}

QOBOstPMIToleranceValueType QOBOstPMIGDTRow::GetModDiaType() const {
    return static_cast<QOBOstPMIToleranceValueType>(elementOf(m_row, "QOBOstPMIGDTRow::GetModDiaType").modDiaType);
}

double QOBOstPMIGDTRow::GetRateUnit1() const { return elementOf(m_row, "QOBOstPMIGDTRow::GetRateUnit1").rateUnit1; }

double QOBOstPMIGDTRow::GetRateUnit2() const { return elementOf(m_row, "QOBOstPMIGDTRow::GetRateUnit2").rateUnit2; }

double QOBOstPMIGDTRow::GetToleranceMagnitude() const {
    return elementOf(m_row, "QOBOstPMIGDTRow::GetToleranceMagnitude").toleranceMagnitude;
}

double QOBOstPMIGDTRow::GetRefinementTol() const {
    return elementOf(m_row, "QOBOstPMIGDTRow::GetRefinementTol").refinementTolerance;
}

// The result points at the row's own refFrame, so it is a filled handle even when the frame lists
// no datum references.
QOBOstPMIGDTRefFrame QOBOstPMIGDTRow::GetRefFrame() const {
    return QOBOstPMIGDTRefFrame(m_source, elementOf(m_row, "QOBOstPMIGDTRow::GetRefFrame").refFrame);
}

QOBOstPMIGDT::QOBOstPMIGDT(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                           const ostrel::model::PmiGdt& gdt)
    : QOBOstPMIAnnotation(std::move(source), gdt), m_gdt(&gdt) {}

// The handle is checked before either out-value is written, so an empty one raises and leaves both
// as they were.
void QOBOstPMIGDT::GetToleranceInfo(QOBOstPMIToleranceType& type, bool& allAround) const {
    const ostrel::model::PmiGdt& gdt = elementOf(m_gdt, "QOBOstPMIGDT::GetToleranceInfo");
    type = static_cast<QOBOstPMIToleranceType>(gdt.toleranceType);
    allAround = gdt.allAround;
}

QOBOstPMIText QOBOstPMIGDT::GetNote() const {
    return QOBOstPMIText(m_source, elementOf(m_gdt, "QOBOstPMIGDT::GetNote").note);
}

QOBOstPMIGDTRowIterator QOBOstPMIGDT::GetRows() const {
    return {m_source, &elementOf(m_gdt, "QOBOstPMIGDT::GetRows").rows};
}
