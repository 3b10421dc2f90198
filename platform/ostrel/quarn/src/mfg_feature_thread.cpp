/*
 * Reads thread features: the entities that limit a thread at its side, top and bottom, and the
 * thread itself. Internal and external threads share one base and one model type.
 */
#include "ostrel/quarn/mfg_feature_thread.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"

using ostrel::quarn::detail::elementOf;

// Both iterators walk MfgThreadFeature elements; whether a thread counts as internal or external
// follows from the list QOBOstMfgData hands in.
template class QOBOstReadOutIterator<QOBOstMfgFeatureInternalThread, ostrel::model::MfgThreadFeature>;
template class QOBOstReadOutIterator<QOBOstMfgFeatureExternalThread, ostrel::model::MfgThreadFeature>;

// m_thread points at the whole thread feature, not at the thread inside it, which GetThread reads.
QOBOstMfgFeatureThread::QOBOstMfgFeatureThread(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                               const ostrel::model::MfgThreadFeature& feature)
    : QOBOstMfgFeature(std::move(source), feature), m_thread(&feature) {}

// The iterator gets the address of the model's own list, so the linked entities are not copied
// here.
QOBOstMfgEntityIterator QOBOstMfgFeatureThread::GetLateralLimitingLinkedElementIterator() const {
    return {m_source,
            &elementOf(m_thread, "QOBOstMfgFeatureThread::GetLateralLimitingLinkedElementIterator").lateralLimiting};
}

QOBOstMfgEntityIterator QOBOstMfgFeatureThread::GetTopLimitingLinkedElementIterator() const {
    return {m_source, &elementOf(m_thread, "QOBOstMfgFeatureThread::GetTopLimitingLinkedElementIterator").topLimiting};
}

QOBOstMfgEntityIterator QOBOstMfgFeatureThread::GetBottomLimitingLinkedElementIterator() const {
    return {m_source,
            &elementOf(m_thread, "QOBOstMfgFeatureThread::GetBottomLimitingLinkedElementIterator").bottomLimiting};
}

QOBOstMfgThread QOBOstMfgFeatureThread::GetThread() const {
    return QOBOstMfgThread(m_source, elementOf(m_thread, "QOBOstMfgFeatureThread::GetThread").thread);
}
