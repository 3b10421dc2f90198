#pragma once
// What the six PMI annotation kinds share: placement, linked elements, leaders.
#include "ostrel/enums/pmi_enums.h"
#include "ostrel/quarn/pmi_object.h"
#include "ostrel/quarn/read_out_iterator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace ostrel::model {
struct PmiAnnotation;
struct PmiLeader;
}  // namespace ostrel::model

// Stands in for the engine's leader: a polyline of 2D points. Records nothing for tests.
class QOBOstPMILeader {
public:
    QOBOstPMILeader() = default;
    QOBOstPMILeader(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                    const ostrel::model::PmiLeader& leader);

    std::int32_t GetPointCount() const;
    // Raises the invalid-request error (2006) for an index outside the points.
    void GetPoint(std::int32_t index, float point[2]) const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiLeader* m_leader = nullptr;
};

using QOBOstPMILeaderIterator = QOBOstReadOutIterator<QOBOstPMILeader, ostrel::model::PmiLeader>;

// Stands in for the engine's annotation. An annotation named by id only (a capture's
// annotations, when the PMI data has none of that id) answers its id and the defaults.
// Records nothing for tests.
class QOBOstPMIAnnotation : public QOBOstPMIObject {
public:
    QOBOstPMIAnnotation() = default;
    QOBOstPMIAnnotation(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                        const ostrel::model::PmiAnnotation& annotation);
    // The PMI data's annotation of that id (of any kind), else one that has only the id.
    QOBOstPMIAnnotation(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source, const std::string& id);

    // Fills the four values and answers true when the annotation is placed; otherwise leaves
    // them alone.
    bool GetPositioning(float position[2], QOBOstPMIOrientation& orientation, float& angle, float& zDepth) const;
    QOBOstPMIEntityIterator GetLinkedElementIterator() const;
    QOBOstPMILeaderIterator GetLeaderIterator() const;

private:
    QOBOstPMIAnnotation(
        std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
        std::pair<std::shared_ptr<const ostrel::model::PmiAnnotation>, const ostrel::model::PmiAnnotation*> resolved);

    std::shared_ptr<const ostrel::model::PmiAnnotation> m_idOnly;  // the annotation of an unknown id
    const ostrel::model::PmiAnnotation* m_annotation = nullptr;
};

// A capture's annotations, by id.
using QOBOstPMIAnnotationIdIterator = QOBOstReadOutIterator<QOBOstPMIAnnotation, std::string>;
