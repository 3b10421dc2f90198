/*
 * Reads the name and the pattern of a manufacturing feature straight from the model element. The
 * hole and thread features build on this class, while unclassified features are iterated from
 * here. Of the three pattern getters, each answers false when the model holds no pattern of its
 * kind.
 */
#include "ostrel/quarn/mfg_feature.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::answer;
using ostrel::quarn::detail::elementOf;

// Instantiates the iterator in this file, where the implementation header and the model type are
// both included.
template class QOBOstReadOutIterator<QOBOstMfgFeatureUnclassified, ostrel::model::MfgFeature>;

// The base gets the same element as an MfgObject; m_feature keeps it under its fuller type for the
// getters below.
QOBOstMfgFeature::QOBOstMfgFeature(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                   const ostrel::model::MfgFeature& feature)
    : QOBOstMfgObject(std::move(source), feature), m_feature(&feature) {}

bool QOBOstMfgFeature::GetFeatureName(QOBOstWString& name) const {
    return answer(elementOf(m_feature, "QOBOstMfgFeature::GetFeatureName").name, name);
}

// Returns the stored pattern type as a number, not a yes or no, whatever the name suggests.
std::int32_t QOBOstMfgFeature::HasPatternType() const {
    return elementOf(m_feature, "QOBOstMfgFeature::HasPatternType").patternType;
}

// The caller's pattern is assigned only when one is found and stays as it was on false. The new
// read-out gets this feature's source; the circular and user-defined getters work the same way.
bool QOBOstMfgFeature::GetRectangularPattern(QOBOstMfgPatternRectangular& pattern) const {
    const auto& found = elementOf(m_feature, "QOBOstMfgFeature::GetRectangularPattern").rectangularPattern;
    if (!found) return false;
    pattern = QOBOstMfgPatternRectangular(m_source, *found);
    return true;
}

bool QOBOstMfgFeature::GetCircularPattern(QOBOstMfgPatternCircular& pattern) const {
    const auto& found = elementOf(m_feature, "QOBOstMfgFeature::GetCircularPattern").circularPattern;
    if (!found) return false;
    pattern = QOBOstMfgPatternCircular(m_source, *found);
    return true;
}

bool QOBOstMfgFeature::GetUserDefinedPattern(QOBOstMfgPatternUserDefined& pattern) const {
    const auto& found = elementOf(m_feature, "QOBOstMfgFeature::GetUserDefinedPattern").userDefinedPattern;
    if (!found) return false;
    pattern = QOBOstMfgPatternUserDefined(m_source, *found);
    return true;
}
