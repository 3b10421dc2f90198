#pragma once
// The manufacturing read-out: a part's features (GetManufacturingData of a part result).
#include "ostrel/quarn/mfg_feature.h"
#include "ostrel/quarn/mfg_feature_hole.h"
#include "ostrel/quarn/mfg_feature_thread.h"

#include <memory>

namespace ostrel::model {
struct MfgData;
}  // namespace ostrel::model

// Stands in for the engine's manufacturing data: eight feature lists. Without the file's
// section (or for an empty handle) HasData is false and every iterator is empty. Records for
// tests: each one handed out counts as one read-out (ostrel::testing::liveReadOuts) while it
// or anything it handed out lives.
class QOBOstMfgData {
public:
    QOBOstMfgData() = default;
    QOBOstMfgData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                  const ostrel::model::MfgData& data);

    bool HasData() const { return m_data != nullptr; }
    QOBOstMfgFeatureSimpleHoleIterator GetFeatureSimpleHoleIterator() const;
    QOBOstMfgFeatureTaperHoleIterator GetFeatureTaperHoleIterator() const;
    QOBOstMfgFeatureCounterBoreHoleIterator GetFeatureCounterBoreHoleIterator() const;
    QOBOstMfgFeatureCounterSinkHoleIterator GetFeatureCounterSinkHoleIterator() const;
    QOBOstMfgFeatureCounterDrillHoleIterator GetFeatureCounterDrillHoleIterator() const;
    QOBOstMfgFeatureInternalThreadIterator GetFeatureInternalThreadIterator() const;
    QOBOstMfgFeatureExternalThreadIterator GetFeatureExternalThreadIterator() const;
    QOBOstMfgFeatureUnclassifiedIterator GetFeatureUnclassifiedIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::MfgData* m_data = nullptr;
};
