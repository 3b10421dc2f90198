/*
 * Reads a datum from its record in the model, reached either directly or by an id looked up in the
 * source's PMI. The base annotation and the datum share that one record, so positioning, leaders
 * and label come from the same place.
 */
#include "ostrel/quarn/pmi_datum.h"

#include "ostrel/model/model.h"
#include "pmi_lookup.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMIDatum, ostrel::model::PmiDatum>;

QOBOstPMIDatum::QOBOstPMIDatum(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                               const ostrel::model::PmiDatum& datum)
    : QOBOstPMIAnnotation(std::move(source), datum), m_datum(&datum) {}

// Copies the source where a move would be usual, since the lookup beside it reads source->pmi in
// the same call.
QOBOstPMIDatum::QOBOstPMIDatum(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                               const std::string& id)
    : QOBOstPMIDatum(source, ostrel::quarn::detail::foundOrIdOnly(
                                 ostrel::quarn::detail::findDatum(source ? source->pmi : nullptr, id), id)) {}

QOBOstPMIDatum::QOBOstPMIDatum(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    std::pair<std::shared_ptr<const ostrel::model::PmiDatum>, const ostrel::model::PmiDatum*> resolved)
    : QOBOstPMIAnnotation(std::move(source), *resolved.second),
      m_idOnly(std::move(resolved.first)),
      m_datum(resolved.second) {}

QOBOstWString QOBOstPMIDatum::GetLabel() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_datum, "QOBOstPMIDatum::GetLabel").label);
}

// The datum stores its targets' ids only, so the targets are looked up through the source.
QOBOstPMIDatumTargetIdIterator QOBOstPMIDatum::GetDatumTargetIterator() const {
    return {m_source, &elementOf(m_datum, "QOBOstPMIDatum::GetDatumTargetIterator").datumTargetIds};
}
