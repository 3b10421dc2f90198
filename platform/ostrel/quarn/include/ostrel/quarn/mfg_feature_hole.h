/*
 * Lets a caller go from a hole feature to its hole record and to the geometry that limits or
 * defines the hole. A shared base holds what does not depend on the kind of hole, and one derived
 * class per kind adds a getter for the matching record from mfg_hole.h. The handles are small
 * copyable views: plain pointers into the model, plus the shared read-out source held in
 * QOBOstMfgObject. The aliases at the end pair each class with its model type, for the iterators
 * QOBOstMfgData returns.
 */
#pragma once
// The hole features of the five kinds.
#include "ostrel/quarn/mfg_feature.h"
#include "ostrel/quarn/mfg_hole.h"
#include "ostrel/quarn/read_out_iterator.h"

#include <memory>
#include <vector>

namespace ostrel::model {
// Declarations are enough here because the classes only point to these types or take them by
// reference; code that reads their fields needs the model's full definitions.
struct EntityRef;
struct MfgHole;
struct MfgTaperHole;
struct MfgCounterBoreHole;
struct MfgCounterSinkHole;
struct MfgCounterDrillHole;
template <class Hole>
struct MfgHoleFeature;
}  // namespace ostrel::model

// Stands in for the engine's hole feature: a feature with its limiting and defining geometry.
// Records nothing for tests.
class QOBOstMfgFeatureHole : public QOBOstMfgFeature {
public:
    QOBOstMfgFeatureHole() = default;
    // A template because each kind has its own MfgHoleFeature type. This header only declares it,
    // so a further kind must build its base where the definition is visible.
    template <class Hole>
    QOBOstMfgFeatureHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                         const ostrel::model::MfgHoleFeature<Hole>& feature);

    QOBOstMfgEntityIterator GetTopLimitingLinkedElementIterator() const;
    QOBOstMfgEntityIterator GetDefiningLinkedElementIterator() const;

private:
    // Points straight at the lists because this class has no Hole parameter with which to name the
    // feature's type. The lists are not owned, so m_source has to keep them alive; both pointers
    // are null in a default-constructed handle.
    const std::vector<ostrel::model::EntityRef>* m_topLimiting = nullptr;
    const std::vector<ostrel::model::EntityRef>* m_defining = nullptr;
};

// Copying a kind's handle into a plain QOBOstMfgFeatureHole keeps the shared part but drops the
// kind's own pointer, and with it the way to the hole record. The hierarchy has no virtual
// destructor, so do not delete one through a base pointer.
class QOBOstMfgFeatureSimpleHole : public QOBOstMfgFeatureHole {
public:
    QOBOstMfgFeatureSimpleHole() = default;
    QOBOstMfgFeatureSimpleHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                               const ostrel::model::MfgHoleFeature<ostrel::model::MfgHole>& feature);
    QOBOstMfgSimpleHole GetSimpleHole() const;

private:
    // Separate from the private m_feature of QOBOstMfgFeature, which sees only the plain feature;
    // this one keeps the full type, through which the hole record is reached.
    const ostrel::model::MfgHoleFeature<ostrel::model::MfgHole>* m_feature = nullptr;
};

class QOBOstMfgFeatureTaperHole : public QOBOstMfgFeatureHole {
public:
    QOBOstMfgFeatureTaperHole() = default;
    QOBOstMfgFeatureTaperHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                              const ostrel::model::MfgHoleFeature<ostrel::model::MfgTaperHole>& feature);
    QOBOstMfgTaperHole GetTaperHole() const;

private:
    const ostrel::model::MfgHoleFeature<ostrel::model::MfgTaperHole>* m_feature = nullptr;
};

class QOBOstMfgFeatureCounterBoreHole : public QOBOstMfgFeatureHole {
public:
    QOBOstMfgFeatureCounterBoreHole() = default;
    // The feature is taken by reference and must live as long as the source does, so a temporary
    // must not be passed.
    QOBOstMfgFeatureCounterBoreHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                    const ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterBoreHole>& feature);
    QOBOstMfgCounterBoreHole GetCounterBoreHole() const;

private:
    const ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterBoreHole>* m_feature = nullptr;
};

class QOBOstMfgFeatureCounterSinkHole : public QOBOstMfgFeatureHole {
public:
    QOBOstMfgFeatureCounterSinkHole() = default;
    QOBOstMfgFeatureCounterSinkHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                    const ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterSinkHole>& feature);
    QOBOstMfgCounterSinkHole GetCounterSinkHole() const;

private:
    const ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterSinkHole>* m_feature = nullptr;
};

class QOBOstMfgFeatureCounterDrillHole : public QOBOstMfgFeatureHole {
public:
    QOBOstMfgFeatureCounterDrillHole() = default;
    QOBOstMfgFeatureCounterDrillHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                     const ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterDrillHole>& feature);
    QOBOstMfgCounterDrillHole GetCounterDrillHole() const;

private:
    const ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterDrillHole>* m_feature = nullptr;
};

using QOBOstMfgFeatureSimpleHoleIterator =
    QOBOstReadOutIterator<QOBOstMfgFeatureSimpleHole, ostrel::model::MfgHoleFeature<ostrel::model::MfgHole>>;
using QOBOstMfgFeatureTaperHoleIterator =
    QOBOstReadOutIterator<QOBOstMfgFeatureTaperHole, ostrel::model::MfgHoleFeature<ostrel::model::MfgTaperHole>>;
using QOBOstMfgFeatureCounterBoreHoleIterator = QOBOstReadOutIterator<
    QOBOstMfgFeatureCounterBoreHole, ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterBoreHole>>;
using QOBOstMfgFeatureCounterSinkHoleIterator = QOBOstReadOutIterator<
    QOBOstMfgFeatureCounterSinkHole, ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterSinkHole>>;
using QOBOstMfgFeatureCounterDrillHoleIterator = QOBOstReadOutIterator<
    QOBOstMfgFeatureCounterDrillHole, ostrel::model::MfgHoleFeature<ostrel::model::MfgCounterDrillHole>>;
