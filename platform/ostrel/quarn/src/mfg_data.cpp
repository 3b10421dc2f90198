/*
 * Hands out one iterator for each kind of manufacturing feature, over the lists in the model's
 * MfgData. Each getter passes on the shared source and the address of the matching list, so the
 * features themselves are not copied here. An object without data answers default-constructed
 * iterators instead.
 */
#include "ostrel/quarn/mfg_data.h"

#include "ostrel/model/model.h"
#include "read_out_source.h"

// Keeps only the address of the data, so the data must outlive this object. GetManufacturingData
// passes a reference into the result's model together with a source that was given that result.
QOBOstMfgData::QOBOstMfgData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::MfgData& data)
    : m_source(std::move(source)), m_data(&data) {}

// The test on m_data lets a caller ask an empty object for its features without checking first;
// the other getters here do the same.
QOBOstMfgFeatureSimpleHoleIterator QOBOstMfgData::GetFeatureSimpleHoleIterator() const {
    return m_data ? QOBOstMfgFeatureSimpleHoleIterator(m_source, &m_data->simpleHoles)
                  : QOBOstMfgFeatureSimpleHoleIterator();
}

QOBOstMfgFeatureTaperHoleIterator QOBOstMfgData::GetFeatureTaperHoleIterator() const {
    return m_data ? QOBOstMfgFeatureTaperHoleIterator(m_source, &m_data->taperHoles)
                  : QOBOstMfgFeatureTaperHoleIterator();
}

QOBOstMfgFeatureCounterBoreHoleIterator QOBOstMfgData::GetFeatureCounterBoreHoleIterator() const {
    return m_data ? QOBOstMfgFeatureCounterBoreHoleIterator(m_source, &m_data->counterBoreHoles)
                  : QOBOstMfgFeatureCounterBoreHoleIterator();
}

QOBOstMfgFeatureCounterSinkHoleIterator QOBOstMfgData::GetFeatureCounterSinkHoleIterator() const {
    return m_data ? QOBOstMfgFeatureCounterSinkHoleIterator(m_source, &m_data->counterSinkHoles)
                  : QOBOstMfgFeatureCounterSinkHoleIterator();
}

QOBOstMfgFeatureCounterDrillHoleIterator QOBOstMfgData::GetFeatureCounterDrillHoleIterator() const {
    return m_data ? QOBOstMfgFeatureCounterDrillHoleIterator(m_source, &m_data->counterDrillHoles)
                  : QOBOstMfgFeatureCounterDrillHoleIterator();
}

// Internal and external threads sit in two lists, though the elements of both are of the same
// model type.
QOBOstMfgFeatureInternalThreadIterator QOBOstMfgData::GetFeatureInternalThreadIterator() const {
    return m_data ? QOBOstMfgFeatureInternalThreadIterator(m_source, &m_data->internalThreads)
                  : QOBOstMfgFeatureInternalThreadIterator();
}

QOBOstMfgFeatureExternalThreadIterator QOBOstMfgData::GetFeatureExternalThreadIterator() const {
    return m_data ? QOBOstMfgFeatureExternalThreadIterator(m_source, &m_data->externalThreads)
                  : QOBOstMfgFeatureExternalThreadIterator();
}

QOBOstMfgFeatureUnclassifiedIterator QOBOstMfgData::GetFeatureUnclassifiedIterator() const {
    return m_data ? QOBOstMfgFeatureUnclassifiedIterator(m_source, &m_data->unclassified)
                  : QOBOstMfgFeatureUnclassifiedIterator();
}
