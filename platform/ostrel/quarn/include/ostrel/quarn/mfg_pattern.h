#pragma once
// The patterns of a manufacturing feature and their instances.
#include "ostrel/quarn/mfg_object.h"
#include "ostrel/quarn/read_out_iterator.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct MfgPatternInstance;
struct MfgIndexedInstance;
struct MfgPositionedInstance;
struct MfgRectangularAlignment;
struct MfgCircularAlignment;
template <class Alignment>
struct MfgGridPattern;
struct MfgCircularPattern;
struct MfgUserDefinedPattern;
}  // namespace ostrel::model

// Stands in for the engine's pattern instance: base flag, limiting and defining geometry.
// Records nothing for tests.
class QOBOstMfgPatternInstance {
public:
    QOBOstMfgPatternInstance() = default;
    QOBOstMfgPatternInstance(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::MfgPatternInstance& instance);

    bool IsBaseInstance() const;
    QOBOstMfgEntityIterator GetTopLimitingLinkedElementIterator() const;
    QOBOstMfgEntityIterator GetDefiningLinkedElementIterator() const;

protected:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;

private:
    const ostrel::model::MfgPatternInstance* m_instance = nullptr;
};

// An instance of a rectangular or circular pattern, placed by its index pair.
class QOBOstMfgPatternIndexedInstance : public QOBOstMfgPatternInstance {
public:
    QOBOstMfgPatternIndexedInstance() = default;
    QOBOstMfgPatternIndexedInstance(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                    const ostrel::model::MfgIndexedInstance& instance);

    // False, leaving both alone, when the instance has no index.
    bool GetInstanceIndex(std::int32_t& first, std::int32_t& second) const;

private:
    const ostrel::model::MfgIndexedInstance* m_indexed = nullptr;
};

class QOBOstMfgPatternRectangularInstance : public QOBOstMfgPatternIndexedInstance {
public:
    using QOBOstMfgPatternIndexedInstance::QOBOstMfgPatternIndexedInstance;
};
class QOBOstMfgPatternCircularInstance : public QOBOstMfgPatternIndexedInstance {
public:
    using QOBOstMfgPatternIndexedInstance::QOBOstMfgPatternIndexedInstance;
};

// An instance of a user-defined pattern, placed by its position.
class QOBOstMfgPatternUserDefinedInstance : public QOBOstMfgPatternInstance {
public:
    QOBOstMfgPatternUserDefinedInstance() = default;
    QOBOstMfgPatternUserDefinedInstance(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                        const ostrel::model::MfgPositionedInstance& instance);

    // False, leaving it alone, when the instance has no position.
    bool GetInstancePosition(double position[3]) const;

private:
    const ostrel::model::MfgPositionedInstance* m_positioned = nullptr;
};

using QOBOstMfgPatternRectangularInstanceIterator =
    QOBOstReadOutIterator<QOBOstMfgPatternRectangularInstance, ostrel::model::MfgIndexedInstance>;
using QOBOstMfgPatternCircularInstanceIterator =
    QOBOstReadOutIterator<QOBOstMfgPatternCircularInstance, ostrel::model::MfgIndexedInstance>;
using QOBOstMfgPatternUserDefinedInstanceIterator =
    QOBOstReadOutIterator<QOBOstMfgPatternUserDefinedInstance, ostrel::model::MfgPositionedInstance>;

namespace ostrel::quarn::detail {

// What the rectangular and circular patterns share; Instance is the pattern's instance class.
template <class Alignment, class Instance>
class MfgGridPatternReadOut {
public:
    // False, leaving it alone, when the pattern has no anchor.
    bool GetAnchorPoint(double point[3]) const;
    // Rectangular: primary and secondary direction; circular: centre and axis of rotation.
    bool GetAlignmentParameters(double first[3], double second[3]) const;
    // Rectangular: primary and secondary; circular: axial and radial.
    bool GetInstanceCount(std::int32_t& first, std::int32_t& second) const;
    bool GetInstanceSpacing(double& first, double& second) const;
    bool GetBaseInstance(QOBOstMfgPatternInstance& instance) const;
    bool IsSimplified() const;
    QOBOstReadOutIterator<Instance, ostrel::model::MfgIndexedInstance> GetVisibleInstanceIterator() const;
    QOBOstReadOutIterator<Instance, ostrel::model::MfgIndexedInstance> GetDeactivatedInstanceIterator() const;

protected:
    MfgGridPatternReadOut() = default;
    MfgGridPatternReadOut(std::shared_ptr<const ReadOutSource> source,
                          const ostrel::model::MfgGridPattern<Alignment>& pattern);

    std::shared_ptr<const ReadOutSource> m_source;
    const ostrel::model::MfgGridPattern<Alignment>* m_grid = nullptr;
};

}  // namespace ostrel::quarn::detail

// Stands in for the engine's rectangular pattern. Records nothing for tests.
class QOBOstMfgPatternRectangular
    : public ostrel::quarn::detail::MfgGridPatternReadOut<ostrel::model::MfgRectangularAlignment,
                                                          QOBOstMfgPatternRectangularInstance> {
public:
    QOBOstMfgPatternRectangular() = default;
    QOBOstMfgPatternRectangular(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                const ostrel::model::MfgGridPattern<ostrel::model::MfgRectangularAlignment>& pattern);
};

// Stands in for the engine's circular pattern. Records nothing for tests.
class QOBOstMfgPatternCircular
    : public ostrel::quarn::detail::MfgGridPatternReadOut<ostrel::model::MfgCircularAlignment,
                                                          QOBOstMfgPatternCircularInstance> {
public:
    QOBOstMfgPatternCircular() = default;
    QOBOstMfgPatternCircular(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::MfgCircularPattern& pattern);

    bool IsFixedRotationOrientation() const;

private:
    const ostrel::model::MfgCircularPattern* m_circular = nullptr;
};

// Stands in for the engine's user-defined pattern. Records nothing for tests.
class QOBOstMfgPatternUserDefined {
public:
    QOBOstMfgPatternUserDefined() = default;
    QOBOstMfgPatternUserDefined(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                const ostrel::model::MfgUserDefinedPattern& pattern);

    bool GetAnchorPoint(double point[3]) const;
    bool GetBaseInstance(QOBOstMfgPatternInstance& instance) const;
    QOBOstMfgPatternUserDefinedInstanceIterator GetInstanceIterator() const;
    QOBOstMfgPatternUserDefinedInstanceIterator GetDeactivatedInstanceIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::MfgUserDefinedPattern* m_pattern = nullptr;
};
