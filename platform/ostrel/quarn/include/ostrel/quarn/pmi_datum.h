#pragma once
// A datum annotation.
#include "ostrel/quarn/pmi_datum_target.h"

#include <memory>
#include <string>
#include <utility>

namespace ostrel::model {
struct PmiDatum;
}  // namespace ostrel::model

// Stands in for the engine's datum. A datum named by id only (a modified datum's, when the
// PMI data has none of that id) answers its id and the defaults. Records nothing for tests.
class QOBOstPMIDatum : public QOBOstPMIAnnotation {
public:
    QOBOstPMIDatum() = default;
    QOBOstPMIDatum(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                   const ostrel::model::PmiDatum& datum);
    // The PMI data's datum of that id, else one that has only the id.
    QOBOstPMIDatum(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source, const std::string& id);

    QOBOstWString GetLabel() const;
    // The datum's own targets, in its order: each the PMI data's target of that id, else one
    // that has only the id.
    QOBOstPMIDatumTargetIdIterator GetDatumTargetIterator() const;

private:
    QOBOstPMIDatum(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                   std::pair<std::shared_ptr<const ostrel::model::PmiDatum>, const ostrel::model::PmiDatum*> resolved);

    std::shared_ptr<const ostrel::model::PmiDatum> m_idOnly;
    const ostrel::model::PmiDatum* m_datum = nullptr;
};

using QOBOstPMIDatumIterator = QOBOstReadOutIterator<QOBOstPMIDatum, ostrel::model::PmiDatum>;
