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

template <class EnginePattern>
void copyAnchor(const EnginePattern& pattern, ExcMfgPattern& record) {
    copyOptionalVector(pattern, &EnginePattern::GetAnchorPoint, record, &ExcMfgPattern::setAnchorPoint,
                       ExcVector3d(0, 0, 0));
}

template <class EnginePattern>
void attachBaseInstance(MfgFeatureConverter& converter, const EnginePattern& pattern, ExcMfgPattern& record) {
    QOBOstMfgPatternInstance instance;
    if (!pattern.GetBaseInstance(instance)) return;
    auto base = std::make_shared<ExcMfgPattern::Instance>();
    converter.process(instance, base);
    record.setBaseInstance(std::move(base));
}

// What rectangular and circular patterns share after their alignment, counts and spacings:
// the base instance, the simplified flag, and only for a simplified pattern the index pairs
// of its visible and deactivated instances (those the engine gives an index).
template <class EnginePattern, class ExcPattern>
void copyGridInstances(MfgFeatureConverter& converter, const EnginePattern& pattern, ExcPattern& record) {
    attachBaseInstance(converter, pattern, record);
    record.setSimplified(pattern.IsSimplified());
    if (!pattern.IsSimplified()) return;
    forEach(pattern.GetVisibleInstanceIterator(), [&](const auto& instance) {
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
    copyAnchor(pattern, *record);
    double primary[3] = {1, 0, 0};
    double secondary[3] = {0, 1, 0};
    if (pattern.GetAlignmentParameters(primary, secondary)) {
        record->setAlignmentPrimaryDirection(toVector3d(primary));
        record->setAlignmentSecondaryDirection(toVector3d(secondary));
    }
    std::int32_t primaryCount = 0;
    std::int32_t secondaryCount = 0;
    if (pattern.GetInstanceCount(primaryCount, secondaryCount)) {
        record->setPrimaryInstanceCount(primaryCount);
        record->setSecondaryInstanceCount(secondaryCount);
    }
    double primarySpacing = 0.0;
    double secondarySpacing = 0.0;
    if (pattern.GetInstanceSpacing(primarySpacing, secondarySpacing)) {
        record->setPrimarySpacing(primarySpacing);
        record->setSecondarySpacing(secondarySpacing);
    }
    copyGridInstances(*this, pattern, *record);
}

void MfgFeatureConverter::process(const QOBOstMfgPatternCircular& pattern,
                                  const std::shared_ptr<ExcMfgPatternCircular>& record) {
    ZQK_QUARN_STEP();
    copyAnchor(pattern, *record);
    double center[3] = {0, 0, 0};
    double axis[3] = {0, 0, 1};
    if (pattern.GetAlignmentParameters(center, axis)) {
        record->setCenterOfRotation(toVector3d(center));
        record->setAxisOfRotation(toVector3d(axis));
    }
    std::int32_t axialCount = 0;
    std::int32_t radialCount = 0;
    if (pattern.GetInstanceCount(axialCount, radialCount)) {
        record->setAxialInstanceCount(axialCount);
        record->setRadialInstanceCount(radialCount);
    }
    // The first spacing is an angle in degrees, as the record's name says.
    double axialSpacing = 0.0;
    double radialSpacing = 0.0;
    if (pattern.GetInstanceSpacing(axialSpacing, radialSpacing)) {
        record->setAxialDistanceDegrees(axialSpacing);
        record->setRadialDistance(radialSpacing);
    }
    record->setFixedRotationOrientation(pattern.IsFixedRotationOrientation());
    copyGridInstances(*this, pattern, *record);
}

void MfgFeatureConverter::process(const QOBOstMfgPatternUserDefined& pattern,
                                  const std::shared_ptr<ExcMfgPatternUserDefined>& record) {
    ZQK_QUARN_STEP();
    copyAnchor(pattern, *record);
    attachBaseInstance(*this, pattern, *record);
    forEach(pattern.GetInstanceIterator(), [&](const auto& instance) {
        double position[3] = {0, 0, 0};
        if (instance.GetInstancePosition(position)) record->addInstancePosition(toVector3d(position));
    });
    forEach(pattern.GetDeactivatedInstanceIterator(), [&](const auto& instance) {
        double position[3] = {0, 0, 0};
        if (instance.GetInstancePosition(position)) record->addDeactivatedPosition(toVector3d(position));
    });
}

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
