/*
 * Reads a datum target from its model record, found directly or by id. Like the other annotations
 * it stores the shared source and the record's address, and copies values out on request. The
 * iterator is instantiated twice, because a view lists whole targets while a datum lists only
 * their ids.
 */
#include "ostrel/quarn/pmi_datum_target.h"

#include "ostrel/model/model.h"
#include "pmi_lookup.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMIDatumTarget, ostrel::model::PmiDatumTarget>;
template class QOBOstReadOutIterator<QOBOstPMIDatumTarget, std::string>;

QOBOstPMIDatumTarget::QOBOstPMIDatumTarget(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                           const ostrel::model::PmiDatumTarget& target)
    : QOBOstPMIAnnotation(std::move(source), target), m_target(&target) {}

// A missing source gives the lookup a null PMI instead of being dereferenced; foundOrIdOnly then
// turns the lookup's outcome and the id into the pair the last constructor takes.
QOBOstPMIDatumTarget::QOBOstPMIDatumTarget(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                           const std::string& id)
    : QOBOstPMIDatumTarget(source,
                           ostrel::quarn::detail::foundOrIdOnly(
                               ostrel::quarn::detail::findDatumTarget(source ? source->pmi : nullptr, id), id)) {}

QOBOstPMIDatumTarget::QOBOstPMIDatumTarget(
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
    std::pair<std::shared_ptr<const ostrel::model::PmiDatumTarget>, const ostrel::model::PmiDatumTarget*> resolved)
    : QOBOstPMIAnnotation(std::move(source), *resolved.second),
      m_idOnly(std::move(resolved.first)),
      m_target(resolved.second) {}

QOBOstWString QOBOstPMIDatumTarget::GetLabel() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_target, "QOBOstPMIDatumTarget::GetLabel").label);
}

// Writes every argument in all cases, with no answer to say which of them matter for the type. The
// type is converted by number, so the model's values must follow the public enum.
void QOBOstPMIDatumTarget::GetInfo(QOBOstPMIDatumTargetType& type, bool& hasDiameter, QOBOstWString& upperText,
                                   QOBOstWString& lowerText, float zonePoint1[3], float zonePoint2[3]) const {
    const ostrel::model::PmiDatumTarget& target = elementOf(m_target, "QOBOstPMIDatumTarget::GetInfo");
    type = static_cast<QOBOstPMIDatumTargetType>(target.targetType);
    hasDiameter = target.hasDiameter;
    upperText = ostrel::quarn::utf8ToWide(target.upperText);
    lowerText = ostrel::quarn::utf8ToWide(target.lowerText);
    ostrel::quarn::detail::copyTo(target.zonePoint1, zonePoint1);
    ostrel::quarn::detail::copyTo(target.zonePoint2, zonePoint2);
}
