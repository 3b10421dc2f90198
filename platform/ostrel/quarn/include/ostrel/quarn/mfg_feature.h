#pragma once
// A manufacturing feature: its name and its pattern.
#include "ostrel/quarn/mfg_object.h"
#include "ostrel/quarn/mfg_pattern.h"
#include "ostrel/quarn/read_out_iterator.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct MfgFeature;
}  // namespace ostrel::model

// Stands in for the engine's feature. HasPatternType answers the file's number (2
// rectangular, 3 circular, 4 user-defined; others name no pattern); each pattern getter
// fills the caller's pattern and answers true when the file has that pattern, whatever the
// type. Records nothing for tests.
class QOBOstMfgFeature : public QOBOstMfgObject {
public:
    QOBOstMfgFeature() = default;
    QOBOstMfgFeature(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                     const ostrel::model::MfgFeature& feature);

    bool GetFeatureName(QOBOstWString& name) const;
    std::int32_t HasPatternType() const;
    bool GetRectangularPattern(QOBOstMfgPatternRectangular& pattern) const;
    bool GetCircularPattern(QOBOstMfgPatternCircular& pattern) const;
    bool GetUserDefinedPattern(QOBOstMfgPatternUserDefined& pattern) const;

private:
    const ostrel::model::MfgFeature* m_feature = nullptr;
};

// Stands in for the engine's unclassified feature: a feature and nothing more.
class QOBOstMfgFeatureUnclassified : public QOBOstMfgFeature {
public:
    using QOBOstMfgFeature::QOBOstMfgFeature;
};

using QOBOstMfgFeatureUnclassifiedIterator =
    QOBOstReadOutIterator<QOBOstMfgFeatureUnclassified, ostrel::model::MfgFeature>;
