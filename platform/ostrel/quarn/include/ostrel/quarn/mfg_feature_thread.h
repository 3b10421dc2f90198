#pragma once
// The internal and external thread features.
#include "ostrel/quarn/mfg_feature.h"
#include "ostrel/quarn/mfg_threading.h"
#include "ostrel/quarn/read_out_iterator.h"

#include <memory>

namespace ostrel::model {
struct MfgThreadFeature;
}  // namespace ostrel::model

// Stands in for the engine's thread feature: a feature with its side, top and bottom faces
// and its thread. Records nothing for tests.
class QOBOstMfgFeatureThread : public QOBOstMfgFeature {
public:
    QOBOstMfgFeatureThread() = default;
    QOBOstMfgFeatureThread(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                           const ostrel::model::MfgThreadFeature& feature);

    QOBOstMfgEntityIterator GetLateralLimitingLinkedElementIterator() const;
    QOBOstMfgEntityIterator GetTopLimitingLinkedElementIterator() const;
    QOBOstMfgEntityIterator GetBottomLimitingLinkedElementIterator() const;
    QOBOstMfgThread GetThread() const;

private:
    const ostrel::model::MfgThreadFeature* m_thread = nullptr;
};

class QOBOstMfgFeatureInternalThread : public QOBOstMfgFeatureThread {
public:
    using QOBOstMfgFeatureThread::QOBOstMfgFeatureThread;
};
class QOBOstMfgFeatureExternalThread : public QOBOstMfgFeatureThread {
public:
    using QOBOstMfgFeatureThread::QOBOstMfgFeatureThread;
};

using QOBOstMfgFeatureInternalThreadIterator =
    QOBOstReadOutIterator<QOBOstMfgFeatureInternalThread, ostrel::model::MfgThreadFeature>;
using QOBOstMfgFeatureExternalThreadIterator =
    QOBOstReadOutIterator<QOBOstMfgFeatureExternalThread, ostrel::model::MfgThreadFeature>;
