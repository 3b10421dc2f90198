/*
 * Answers questions about an annotation and its leaders straight from the model's records. Each
 * object holds the shared read-out source and a plain pointer to its record; getters go through
 * elementOf with their own name, then copy values out or hand the source on to an iterator. An
 * annotation can be built from its record or from an id, which is looked up in the source's PMI
 * first.
 */
#include "ostrel/quarn/pmi_annotation.h"

#include "ostrel/model/model.h"
#include "pmi_lookup.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMILeader, ostrel::model::PmiLeader>;
// Walks a list of ids instead of records; the constructor taking a source and an id is the one
// that fits its elements.
template class QOBOstReadOutIterator<QOBOstPMIAnnotation, std::string>;

// Only the leader's address is kept, so the record has to outlive this object.
QOBOstPMILeader::QOBOstPMILeader(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                 const ostrel::model::PmiLeader& leader)
    : m_source(std::move(source)), m_leader(&leader) {}

std::int32_t QOBOstPMILeader::GetPointCount() const {
    return static_cast<std::int32_t>(elementOf(m_leader, "QOBOstPMILeader::GetPointCount").points.size());
}

void QOBOstPMILeader::GetPoint(std::int32_t index, float point[2]) const {
    const auto& points = elementOf(m_leader, "QOBOstPMILeader::GetPoint").points;
    // The sign is tested before the cast to an unsigned type. With three points the indexes 0 to 2
    // pass, while 3 is refused as "point 3 of 3".
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
        ostrel::quarn::detail::raiseInvalid("QOBOstPMILeader::GetPoint",
                                            "point " + std::to_string(index) + " of " + std::to_string(points.size()));
    }
    ostrel::quarn::detail::copyTo(points[static_cast<std::size_t>(index)], point);
}

QOBOstPMIAnnotation::QOBOstPMIAnnotation(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                         const ostrel::model::PmiAnnotation& annotation)
    : QOBOstPMIObject(std::move(source), annotation), m_annotation(&annotation) {}

// The source is copied and not moved on, because the second argument still reads source->pmi and
// the order in which arguments are evaluated is not fixed.
QOBOstPMIAnnotation::QOBOstPMIAnnotation(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                         const std::string& id)
    : QOBOstPMIAnnotation(source, ostrel::quarn::detail::foundOrIdOnly(
                                      ostrel::quarn::detail::findAnnotation(source ? source->pmi : nullptr, id), id)) {}

// The pointer in the pair is the record to read; the shared pointer beside it is stored in
// m_idOnly, so a record it owns lives as long as this object. Moving the shared pointer leaves the
// record's address unchanged.
QOBOstPMIAnnotation::QOBOstPMIAnnotation(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    std::pair<std::shared_ptr<const ostrel::model::PmiAnnotation>, const ostrel::model::PmiAnnotation*> resolved)
    : QOBOstPMIObject(std::move(source), *resolved.second),
      m_idOnly(std::move(resolved.first)),
      m_annotation(resolved.second) {}

bool QOBOstPMIAnnotation::GetPositioning(float position[2], QOBOstPMIOrientation& orientation, float& angle,
                                         float& zDepth) const {
    const auto& positioning = elementOf(m_annotation, "QOBOstPMIAnnotation::GetPositioning").positioning;
    if (!positioning) return false;
    ostrel::quarn::detail::copyTo(positioning->position, position);
    // Converted by number, so the model's orientation values and the public enum must be numbered
    // alike.
    orientation = static_cast<QOBOstPMIOrientation>(positioning->orientation);
    angle = positioning->angle;
    zDepth = positioning->zDepth;
    return true;
}

QOBOstPMIEntityIterator QOBOstPMIAnnotation::GetLinkedElementIterator() const {
    return {m_source, &elementOf(m_annotation, "QOBOstPMIAnnotation::GetLinkedElementIterator").linkedElements};
}

QOBOstPMILeaderIterator QOBOstPMIAnnotation::GetLeaderIterator() const {
    return {m_source, &elementOf(m_annotation, "QOBOstPMIAnnotation::GetLeaderIterator").leaders};
}
