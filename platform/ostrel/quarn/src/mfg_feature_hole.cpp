/*
 * Reads hole features: the faces or other entities linked to a hole, and the hole itself in the
 * type that fits its kind. The common base serves the two link lists, and one derived class per
 * kind adds the getter for its hole. Every object points into the model and carries the shared
 * source, which it passes on to the iterators and holes it hands out.
 */
#include "ostrel/quarn/mfg_feature_hole.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"

using ostrel::quarn::detail::elementOf;
namespace model = ostrel::model;

// One instantiation per hole kind, each pairing a read-out class with its own MfgHoleFeature type.
// A new kind needs its line here as well, because the iterator's implementation is included only
// in source files such as this one.
template class QOBOstReadOutIterator<QOBOstMfgFeatureSimpleHole, model::MfgHoleFeature<model::MfgHole>>;
template class QOBOstReadOutIterator<QOBOstMfgFeatureTaperHole, model::MfgHoleFeature<model::MfgTaperHole>>;
template class QOBOstReadOutIterator<QOBOstMfgFeatureCounterBoreHole, model::MfgHoleFeature<model::MfgCounterBoreHole>>;
template class QOBOstReadOutIterator<QOBOstMfgFeatureCounterSinkHole, model::MfgHoleFeature<model::MfgCounterSinkHole>>;
template class QOBOstReadOutIterator<QOBOstMfgFeatureCounterDrillHole,
                                     model::MfgHoleFeature<model::MfgCounterDrillHole>>;

// A template because each hole kind has its own feature type. The class itself is not one, so it
// keeps pointers to the two link lists and not to the feature. The body is visible only in this
// file, where the constructors below instantiate it; a derived class defined elsewhere would not
// link without an explicit instantiation.
template <class Hole>
QOBOstMfgFeatureHole::QOBOstMfgFeatureHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                           const model::MfgHoleFeature<Hole>& feature)
    : QOBOstMfgFeature(std::move(source), feature),
      m_topLimiting(&feature.topLimiting),
      m_defining(&feature.defining) {}

// elementOf yields a reference, so the address taken is that of the list in the model and not of a
// copy.
QOBOstMfgEntityIterator QOBOstMfgFeatureHole::GetTopLimitingLinkedElementIterator() const {
    return {m_source, &elementOf(m_topLimiting, "QOBOstMfgFeatureHole::GetTopLimitingLinkedElementIterator")};
}

// Works on the pointer the constructor took to the defining list, separate from the top limiting
// one.
QOBOstMfgEntityIterator QOBOstMfgFeatureHole::GetDefiningLinkedElementIterator() const {
    return {m_source, &elementOf(m_defining, "QOBOstMfgFeatureHole::GetDefiningLinkedElementIterator")};
}

// m_feature keeps the full feature type, since the base remembers just the link lists and could
// not reach the hole.
QOBOstMfgFeatureSimpleHole::QOBOstMfgFeatureSimpleHole(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const model::MfgHoleFeature<model::MfgHole>& feature)
    : QOBOstMfgFeatureHole(std::move(source), feature), m_feature(&feature) {}

// The hole read-out refers to the hole inside the feature and gets the same source, so it does not
// depend on this object staying around.
QOBOstMfgSimpleHole QOBOstMfgFeatureSimpleHole::GetSimpleHole() const {
    return QOBOstMfgSimpleHole(m_source, elementOf(m_feature, "QOBOstMfgFeatureSimpleHole::GetSimpleHole").hole);
}

QOBOstMfgFeatureTaperHole::QOBOstMfgFeatureTaperHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                     const model::MfgHoleFeature<model::MfgTaperHole>& feature)
    : QOBOstMfgFeatureHole(std::move(source), feature), m_feature(&feature) {}

// The hole is read as an MfgTaperHole, so the result offers the taper angle besides the plain
// hole's values.
QOBOstMfgTaperHole QOBOstMfgFeatureTaperHole::GetTaperHole() const {
    return QOBOstMfgTaperHole(m_source, elementOf(m_feature, "QOBOstMfgFeatureTaperHole::GetTaperHole").hole);
}

QOBOstMfgFeatureCounterBoreHole::QOBOstMfgFeatureCounterBoreHole(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const model::MfgHoleFeature<model::MfgCounterBoreHole>& feature)
    : QOBOstMfgFeatureHole(std::move(source), feature), m_feature(&feature) {}

// Answers the counter bore type, whose extra getters cover the bore's diameter, its tolerances and
// its depth.
QOBOstMfgCounterBoreHole QOBOstMfgFeatureCounterBoreHole::GetCounterBoreHole() const {
    return QOBOstMfgCounterBoreHole(m_source,
                                    elementOf(m_feature, "QOBOstMfgFeatureCounterBoreHole::GetCounterBoreHole").hole);
}

QOBOstMfgFeatureCounterSinkHole::QOBOstMfgFeatureCounterSinkHole(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const model::MfgHoleFeature<model::MfgCounterSinkHole>& feature)
    : QOBOstMfgFeatureHole(std::move(source), feature), m_feature(&feature) {}

// Answers the counter sink type, which adds the sink's diameter, tolerances and taper angle.
QOBOstMfgCounterSinkHole QOBOstMfgFeatureCounterSinkHole::GetCounterSinkHole() const {
    return QOBOstMfgCounterSinkHole(m_source,
                                    elementOf(m_feature, "QOBOstMfgFeatureCounterSinkHole::GetCounterSinkHole").hole);
}

QOBOstMfgFeatureCounterDrillHole::QOBOstMfgFeatureCounterDrillHole(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const model::MfgHoleFeature<model::MfgCounterDrillHole>& feature)
    : QOBOstMfgFeatureHole(std::move(source), feature), m_feature(&feature) {}

// Answers the counter drill type, which adds a drill diameter with tolerances, a depth, a sink
// diameter and a taper angle.
QOBOstMfgCounterDrillHole QOBOstMfgFeatureCounterDrillHole::GetCounterDrillHole() const {
    return QOBOstMfgCounterDrillHole(
        m_source, elementOf(m_feature, "QOBOstMfgFeatureCounterDrillHole::GetCounterDrillHole").hole);
}
