#pragma once
// A datum target annotation.
#include "ostrel/quarn/pmi_annotation.h"

#include <memory>
#include <string>
#include <utility>

namespace ostrel::model {
struct PmiDatumTarget;
}  // namespace ostrel::model

// Stands in for the engine's datum target. A target named by id only (a datum's target the
// PMI data does not hold) answers its id and the defaults. Records nothing for tests.
class QOBOstPMIDatumTarget : public QOBOstPMIAnnotation {
public:
    QOBOstPMIDatumTarget() = default;
    QOBOstPMIDatumTarget(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                         const ostrel::model::PmiDatumTarget& target);
    // The PMI data's datum target of that id, else one that has only the id.
    QOBOstPMIDatumTarget(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source, const std::string& id);

    QOBOstWString GetLabel() const;
    // Writes all six values, whatever the file gives.
    void GetInfo(QOBOstPMIDatumTargetType& type, bool& hasDiameter, QOBOstWString& upperText, QOBOstWString& lowerText,
                 float zonePoint1[3], float zonePoint2[3]) const;

private:
    QOBOstPMIDatumTarget(
        std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
        std::pair<std::shared_ptr<const ostrel::model::PmiDatumTarget>, const ostrel::model::PmiDatumTarget*> resolved);

    std::shared_ptr<const ostrel::model::PmiDatumTarget> m_idOnly;
    const ostrel::model::PmiDatumTarget* m_target = nullptr;
};

using QOBOstPMIDatumTargetIterator = QOBOstReadOutIterator<QOBOstPMIDatumTarget, ostrel::model::PmiDatumTarget>;
// A datum's own targets, by id.
using QOBOstPMIDatumTargetIdIterator = QOBOstReadOutIterator<QOBOstPMIDatumTarget, std::string>;
