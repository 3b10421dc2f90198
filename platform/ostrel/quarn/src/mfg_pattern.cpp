/*
 * Reads feature patterns and their instances. Rectangular and circular patterns share the template
 * MfgGridPatternReadOut, which differs only in the alignment and instance types; user-defined
 * patterns have a class of their own, whose instances carry a position where grid instances carry
 * an index pair. Optional values are answered with a bool, and on false the pairs, alignments and
 * base instances leave the caller's variables untouched. Everything handed out points into the
 * model and takes the shared source along.
 */
#include "ostrel/quarn/mfg_pattern.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::answer;
using ostrel::quarn::detail::elementOf;

// Rectangular and circular instances are both read from MfgIndexedInstance elements, and
// user-defined ones from MfgPositionedInstance.
template class QOBOstReadOutIterator<QOBOstMfgPatternRectangularInstance, ostrel::model::MfgIndexedInstance>;
template class QOBOstReadOutIterator<QOBOstMfgPatternCircularInstance, ostrel::model::MfgIndexedInstance>;
template class QOBOstReadOutIterator<QOBOstMfgPatternUserDefinedInstance, ostrel::model::MfgPositionedInstance>;

// Holds the address of the instance in the model, so the instance has to live as long as this
// object is used.
QOBOstMfgPatternInstance::QOBOstMfgPatternInstance(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                   const ostrel::model::MfgPatternInstance& instance)
    : m_source(std::move(source)), m_instance(&instance) {}

bool QOBOstMfgPatternInstance::IsBaseInstance() const {
    return elementOf(m_instance, "QOBOstMfgPatternInstance::IsBaseInstance").baseInstance;
}

// The links belong to this one instance; the feature's own link lists are read through the hole
// and thread features.
QOBOstMfgEntityIterator QOBOstMfgPatternInstance::GetTopLimitingLinkedElementIterator() const {
    return {m_source,
            &elementOf(m_instance, "QOBOstMfgPatternInstance::GetTopLimitingLinkedElementIterator").topLimiting};
}

QOBOstMfgEntityIterator QOBOstMfgPatternInstance::GetDefiningLinkedElementIterator() const {
    return {m_source, &elementOf(m_instance, "QOBOstMfgPatternInstance::GetDefiningLinkedElementIterator").defining};
}

// m_indexed keeps the full type for the index, which the base's MfgPatternInstance pointer cannot
// reach.
QOBOstMfgPatternIndexedInstance::QOBOstMfgPatternIndexedInstance(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const ostrel::model::MfgIndexedInstance& instance)
    : QOBOstMfgPatternInstance(std::move(source), instance), m_indexed(&instance) {}

// Both numbers are present or neither is: an index of {2, 0} gives first 2, second 0 and true, and
// a missing one gives false without writing to either.
bool QOBOstMfgPatternIndexedInstance::GetInstanceIndex(std::int32_t& first, std::int32_t& second) const {
    const auto& index = elementOf(m_indexed, "QOBOstMfgPatternIndexedInstance::GetInstanceIndex").index;
    if (!index) return false;
    first = (*index)[0];
    second = (*index)[1];
    return true;
}

// The user-defined counterpart of the indexed instance: m_positioned reaches the position, while
// the base serves the links and the base flag.
QOBOstMfgPatternUserDefinedInstance::QOBOstMfgPatternUserDefinedInstance(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const ostrel::model::MfgPositionedInstance& instance)
    : QOBOstMfgPatternInstance(std::move(source), instance), m_positioned(&instance) {}

// The caller must bring room for three doubles, as the size in the parameter is not checked.
bool QOBOstMfgPatternUserDefinedInstance::GetInstancePosition(double position[3]) const {
    return answer(elementOf(m_positioned, "QOBOstMfgPatternUserDefinedInstance::GetInstancePosition").position,
                  position);
}

namespace ostrel::quarn::detail {
namespace {

// The overload is chosen by the alignment type, which lets one template method serve both grid
// patterns. For a rectangular pattern both outputs are directions, the primary one first.
void copyAlignment(const model::MfgRectangularAlignment& alignment, double first[3], double second[3]) {
    copyTo(alignment.primaryDirection, first);
    copyTo(alignment.secondaryDirection, second);
}

// For a circular pattern the first output is a point, the centre of rotation, and only the second
// is a direction, the axis. Callers of GetAlignmentParameters must know which pattern they hold.
void copyAlignment(const model::MfgCircularAlignment& alignment, double first[3], double second[3]) {
    copyTo(alignment.centerOfRotation, first);
    copyTo(alignment.axisOfRotation, second);
}

// Writes both values or none: {4, 3} gives first 4 and second 3, and an empty pair leaves them
// alone. T is int for instance counts and double for spacings, and the outputs must match the
// stored type exactly because it is deduced from both.
template <class T>
bool answerPair(const std::optional<std::array<T, 2>>& pair, T& first, T& second) {
    if (!pair) return false;
    first = (*pair)[0];
    second = (*pair)[1];
    return true;
}

// Builds a plain QOBOstMfgPatternInstance, as the model keeps the base as an MfgPatternInstance.
// The caller can thus read its links and flag, but no index or position. Grid and user-defined
// patterns both use it.
bool answerBase(const std::shared_ptr<const ReadOutSource>& source,
                const std::optional<model::MfgPatternInstance>& base, QOBOstMfgPatternInstance& instance) {
    if (!base) return false;
    instance = QOBOstMfgPatternInstance(source, *base);
    return true;
}

// One name for all the template's getters, because the same code serves the rectangular and the
// circular class.
constexpr const char* kGridPattern = "QOBOstMfgPattern";

}  // namespace

// m_grid points at the pattern as a grid of the given alignment; anything beyond that, such as the
// circular pattern's rotation flag, is left to the derived class.
template <class Alignment, class Instance>
MfgGridPatternReadOut<Alignment, Instance>::MfgGridPatternReadOut(std::shared_ptr<const ReadOutSource> source,
                                                                  const model::MfgGridPattern<Alignment>& pattern)
    : m_source(std::move(source)), m_grid(&pattern) {}

template <class Alignment, class Instance>
bool MfgGridPatternReadOut<Alignment, Instance>::GetAnchorPoint(double point[3]) const {
    return answer(elementOf(m_grid, kGridPattern).anchorPoint, point);
}

// What first and second mean depends on the copyAlignment overload for the pattern's alignment.
// Both arrays need room for three doubles and are written only when the model has an alignment.
template <class Alignment, class Instance>
bool MfgGridPatternReadOut<Alignment, Instance>::GetAlignmentParameters(double first[3], double second[3]) const {
    const auto& alignment = elementOf(m_grid, kGridPattern).alignment;
    if (!alignment) return false;
    copyAlignment(*alignment, first, second);
    return true;
}

// Reports the stored pair of counts, which is not computed from the instance lists below.
template <class Alignment, class Instance>
bool MfgGridPatternReadOut<Alignment, Instance>::GetInstanceCount(std::int32_t& first, std::int32_t& second) const {
    return answerPair(elementOf(m_grid, kGridPattern).instanceCount, first, second);
}

template <class Alignment, class Instance>
bool MfgGridPatternReadOut<Alignment, Instance>::GetInstanceSpacing(double& first, double& second) const {
    return answerPair(elementOf(m_grid, kGridPattern).instanceSpacing, first, second);
}

template <class Alignment, class Instance>
bool MfgGridPatternReadOut<Alignment, Instance>::GetBaseInstance(QOBOstMfgPatternInstance& instance) const {
    return answerBase(m_source, elementOf(m_grid, kGridPattern).baseInstance, instance);
}

template <class Alignment, class Instance>
bool MfgGridPatternReadOut<Alignment, Instance>::IsSimplified() const {
    return elementOf(m_grid, kGridPattern).simplified;
}

// Walks the list of visible instances; deactivated ones are kept in a list of their own, so a
// caller who wants both has to use both iterators.
template <class Alignment, class Instance>
QOBOstReadOutIterator<Instance, model::MfgIndexedInstance>
MfgGridPatternReadOut<Alignment, Instance>::GetVisibleInstanceIterator() const {
    return {m_source, &elementOf(m_grid, kGridPattern).visibleInstances};
}

template <class Alignment, class Instance>
QOBOstReadOutIterator<Instance, model::MfgIndexedInstance>
MfgGridPatternReadOut<Alignment, Instance>::GetDeactivatedInstanceIterator() const {
    return {m_source, &elementOf(m_grid, kGridPattern).deactivatedInstances};
}

// The template's bodies are in this file, so these two lines provide them for users elsewhere.
// They must follow the definitions above. A further grid pattern would need a line here, a
// copyAlignment overload for its alignment and an iterator instantiation for its instance type.
template class MfgGridPatternReadOut<model::MfgRectangularAlignment, QOBOstMfgPatternRectangularInstance>;
template class MfgGridPatternReadOut<model::MfgCircularAlignment, QOBOstMfgPatternCircularInstance>;

}  // namespace ostrel::quarn::detail

// Adds no data of its own; the template base answers everything for a rectangular pattern.
QOBOstMfgPatternRectangular::QOBOstMfgPatternRectangular(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const ostrel::model::MfgGridPattern<ostrel::model::MfgRectangularAlignment>& pattern)
    : MfgGridPatternReadOut(std::move(source), pattern) {}

// The base sees the pattern as a grid with circular alignment, and m_circular keeps the full type
// for the rotation flag. Both pointers refer to the same element.
QOBOstMfgPatternCircular::QOBOstMfgPatternCircular(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                   const ostrel::model::MfgCircularPattern& pattern)
    : MfgGridPatternReadOut(std::move(source), pattern), m_circular(&pattern) {}

bool QOBOstMfgPatternCircular::IsFixedRotationOrientation() const {
    return elementOf(m_circular, "QOBOstMfgPatternCircular::IsFixedRotationOrientation").fixedRotationOrientation;
}

// Stands outside the grid template, since such a pattern has no alignment, count or spacing to
// read here.
QOBOstMfgPatternUserDefined::QOBOstMfgPatternUserDefined(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    const ostrel::model::MfgUserDefinedPattern& pattern)
    : m_source(std::move(source)), m_pattern(&pattern) {}

bool QOBOstMfgPatternUserDefined::GetAnchorPoint(double point[3]) const {
    return answer(elementOf(m_pattern, "QOBOstMfgPatternUserDefined::GetAnchorPoint").anchorPoint, point);
}

// answerBase lives in an unnamed namespace inside detail; the qualified name reaches it from here
// because both are in the same source file.
bool QOBOstMfgPatternUserDefined::GetBaseInstance(QOBOstMfgPatternInstance& instance) const {
    return ostrel::quarn::detail::answerBase(
        m_source, elementOf(m_pattern, "QOBOstMfgPatternUserDefined::GetBaseInstance").baseInstance, instance);
}

// Iterates positioned instances, so each element can be asked for its position but has no index
// pair.
QOBOstMfgPatternUserDefinedInstanceIterator QOBOstMfgPatternUserDefined::GetInstanceIterator() const {
    return {m_source, &elementOf(m_pattern, "QOBOstMfgPatternUserDefined::GetInstanceIterator").instances};
}

// Deactivated instances have a separate list here too, with the same element type as the one
// above.
QOBOstMfgPatternUserDefinedInstanceIterator QOBOstMfgPatternUserDefined::GetDeactivatedInstanceIterator() const {
    return {m_source,
            &elementOf(m_pattern, "QOBOstMfgPatternUserDefined::GetDeactivatedInstanceIterator").deactivatedInstances};
}
