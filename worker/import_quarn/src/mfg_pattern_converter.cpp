// The patterns of a manufacturing feature: rectangular, circular and user-defined, each with
// its anchor and base instance.
#include "import_quarn/mfg_feature_converter.h"

#include "import_quarn/step_prologue.h"
#include "optional_values.h"
#include "ostrel/quarn/mfg_data.h"
#include "read_out_walk.h"

#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {
namespace {

// Used for all three pattern kinds. When the engine has no anchor, setAnchorPoint is not called,
// so the zero triple does not pass for an anchor at the origin.
template <class EnginePattern>
void copyAnchor(const EnginePattern& pattern, ExcMfgPattern& record) {
    copyOptionalVector(pattern, &EnginePattern::GetAnchorPoint, record, &ExcMfgPattern::setAnchorPoint,
                       ExcVector3d(0, 0, 0));
}

template <class EnginePattern>
void attachBaseInstance(MfgFeatureConverter& converter, const EnginePattern& pattern, ExcMfgPattern& record) {
    QOBOstMfgPatternInstance instance;
    // A pattern may have no base instance; the record then gets none, rather than an empty one.
    if (!pattern.GetBaseInstance(instance)) return;
    auto base = std::make_shared<ExcMfgPattern::Instance>();
    converter.process(instance, base);
    record.setBaseInstance(std::move(base));
}

// Where a grid pattern's three pairs go: the two alignment vectors, the two instance counts and
// the two spacings (rectangular: primary and secondary; circular: centre and axis, axial and
// radial, the axial spacing an angle in degrees).
template <class ExcPattern>
struct GridFields {
    // The fields are filled by position, so their order here is the order inside the braces at
    // both callers. Two neighbours of equal type can be swapped there without a compile error. For
    // a circular pattern answering a spacing of (60, 25), firstSpacing calls
    // setAxialDistanceDegrees(60) and secondSpacing calls setRadialDistance(25).
    void (ExcPattern::*firstAlignment)(ExcVector3d);
    void (ExcPattern::*secondAlignment)(ExcVector3d);
    void (ExcPattern::*firstCount)(std::int32_t);
    void (ExcPattern::*secondCount)(std::int32_t);
    void (ExcPattern::*firstSpacing)(double);
    void (ExcPattern::*secondSpacing)(double);
};

// Rectangular and circular patterns alike: the anchor, each pair only when the engine answers
// it, the base instance, the simplified flag, and only for a simplified pattern the index
// pairs of its visible and deactivated instances (those the engine gives an index).
template <class EnginePattern, class ExcPattern>
void copyGridPattern(MfgFeatureConverter& converter, const EnginePattern& pattern, ExcPattern& record,
                     const GridFields<ExcPattern>& fields) {
    copyAnchor(pattern, record);
    double firstAxis[3] = {0, 0, 0};
    double secondAxis[3] = {0, 0, 0};
    // One answer covers both halves of a pair, so they are set together or not at all; a missing
    // pair does not stop the next one.
    if (pattern.GetAlignmentParameters(firstAxis, secondAxis)) {
        (record.*fields.firstAlignment)(toVector3d(firstAxis));
        (record.*fields.secondAlignment)(toVector3d(secondAxis));
    }
    std::int32_t firstCount = 0;
    std::int32_t secondCount = 0;
    if (pattern.GetInstanceCount(firstCount, secondCount)) {
        (record.*fields.firstCount)(firstCount);
        (record.*fields.secondCount)(secondCount);
    }
    double firstSpacing = 0.0;
    double secondSpacing = 0.0;
    if (pattern.GetInstanceSpacing(firstSpacing, secondSpacing)) {
        (record.*fields.firstSpacing)(firstSpacing);
        (record.*fields.secondSpacing)(secondSpacing);
    }
    attachBaseInstance(converter, pattern, record);
    // Stored before the early return, so that empty index lists can be read rightly: for a pattern
    // that is not simplified they were not asked for.
    record.setSimplified(pattern.IsSimplified());
    if (!pattern.IsSimplified()) return;
    forEach(pattern.GetVisibleInstanceIterator(), [&](const auto& instance) {
        // Fresh for each instance. One without an index is passed over, so the list can be shorter
        // than what the iterator gives, and no (0, 0) is made up for it.
        std::int32_t first = 0;
        std::int32_t second = 0;
        if (instance.GetInstanceIndex(first, second)) record.addVisibleInstance(first, second);
    });
    forEach(pattern.GetDeactivatedInstanceIterator(), [&](const auto& instance) {
        std::int32_t first = 0;
        std::int32_t second = 0;
        if (instance.GetInstanceIndex(first, second)) record.addDeactivatedInstance(first, second);
    });
}

}  // namespace

void MfgFeatureConverter::process(const QOBOstMfgPatternRectangular& pattern,
                                  const std::shared_ptr<ExcMfgPatternRectangular>& record) {
    ZQK_QUARN_STEP();
    using R = ExcMfgPatternRectangular;
    copyGridPattern(
        *this, pattern, *record,
        GridFields<R>{&R::setAlignmentPrimaryDirection, &R::setAlignmentSecondaryDirection, &R::setPrimaryInstanceCount,
                      &R::setSecondaryInstanceCount, &R::setPrimarySpacing, &R::setSecondarySpacing});
}

void MfgFeatureConverter::process(const QOBOstMfgPatternCircular& pattern,
                                  const std::shared_ptr<ExcMfgPatternCircular>& record) {
    ZQK_QUARN_STEP();
    using C = ExcMfgPatternCircular;
    copyGridPattern(*this, pattern, *record,
                    GridFields<C>{&C::setCenterOfRotation, &C::setAxisOfRotation, &C::setAxialInstanceCount,
                                  &C::setRadialInstanceCount, &C::setAxialDistanceDegrees, &C::setRadialDistance});
    // Runs for each circular pattern: the early return for a pattern that is not simplified ends
    // only the helper, not this method.
    record->setFixedRotationOrientation(pattern.IsFixedRotationOrientation());
}

void MfgFeatureConverter::process(const QOBOstMfgPatternUserDefined& pattern,
                                  const std::shared_ptr<ExcMfgPatternUserDefined>& record) {
    ZQK_QUARN_STEP();
    copyAnchor(pattern, *record);
    attachBaseInstance(*this, pattern, *record);
    // Instances are kept here as positions rather than index pairs, and both lists are read
    // without asking for a simplified flag. An instance for which the engine has no position is
    // skipped.
    forEach(pattern.GetInstanceIterator(), [&](const auto& instance) {
        double position[3] = {0, 0, 0};
        if (instance.GetInstancePosition(position)) record->addInstancePosition(toVector3d(position));
    });
    forEach(pattern.GetDeactivatedInstanceIterator(), [&](const auto& instance) {
        double position[3] = {0, 0, 0};
        if (instance.GetInstancePosition(position)) record->addDeactivatedPosition(toVector3d(position));
    });
}

// Reached from attachBaseInstance. The base flag is copied as the engine gives it, not assumed
// from the place where the instance is attached. Limiting and defining entities go through
// m_entities, the converter the features use too, into two separate lists.
void MfgFeatureConverter::process(const QOBOstMfgPatternInstance& instance,
                                  const std::shared_ptr<ExcMfgPattern::Instance>& record) {
    ZQK_QUARN_STEP();
    record->setBaseInstance(instance.IsBaseInstance());
    forEach(instance.GetTopLimitingLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addLimiting(m_entities.convert(entity)); });
    forEach(instance.GetDefiningLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addDefining(m_entities.convert(entity)); });
}

}  // namespace zqk::ostrel::quarn
