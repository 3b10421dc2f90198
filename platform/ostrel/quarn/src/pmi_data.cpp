/*
 * Entry point to a read-out's PMI: hands out its annotation sets, or an iterator made without a
 * source when there is no PMI.
 */
#include "ostrel/quarn/pmi_data.h"

#include "ostrel/model/model.h"
#include "read_out_source.h"

QOBOstPMIData::QOBOstPMIData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::PmiData& pmi)
    : m_source(std::move(source)), m_pmi(&pmi) {}

QOBOstPMIAnnotationSetIterator QOBOstPMIData::GetSetIterator() const {
    return m_pmi ? QOBOstPMIAnnotationSetIterator(m_source, &m_pmi->sets) : QOBOstPMIAnnotationSetIterator();
}
