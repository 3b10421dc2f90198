#pragma once
// The zone modifiers and the datum reference frame of a GD&T row.
#include "ostrel/enums/pmi_enums.h"
#include "ostrel/quarn/pmi_datum.h"
#include "ostrel/quarn/pmi_text.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct PmiZoneModifier;
struct PmiModifiedDatum;
struct PmiDatumRef;
struct PmiRefFrame;
}  // namespace ostrel::model

// Stands in for a zone modifier of a GD&T row or a modified datum. Records nothing for tests.
class QOBOstPMIZoneModifier {
public:
    QOBOstPMIZoneModifier() = default;
    QOBOstPMIZoneModifier(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                          const ostrel::model::PmiZoneModifier& modifier);

    QOBOstPMIToleranceModifier GetZoneModifierType() const;
    // False, leaving the magnitude alone, when the modifier has none.
    bool GetZoneModifierMagnitude(double& magnitude) const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiZoneModifier* m_modifier = nullptr;
};

using QOBOstPMIZoneModifierIterator = QOBOstReadOutIterator<QOBOstPMIZoneModifier, ostrel::model::PmiZoneModifier>;

// Stands in for a modified datum of a datum reference. Records nothing for tests.
class QOBOstPMIModifiedDatum {
public:
    QOBOstPMIModifiedDatum() = default;
    QOBOstPMIModifiedDatum(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                           const ostrel::model::PmiModifiedDatum& modified);

    // The PMI data's datum of the modified id, else one that has only the id.
    QOBOstPMIDatum GetDatum() const;
    QOBOstPMIZoneModifierIterator GetZoneModifierIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiModifiedDatum* m_modified = nullptr;
};

using QOBOstPMIModifiedDatumIterator = QOBOstReadOutIterator<QOBOstPMIModifiedDatum, ostrel::model::PmiModifiedDatum>;

// Stands in for a datum reference of a reference frame. Records nothing for tests.
class QOBOstPMIGDTDatumRef {
public:
    QOBOstPMIGDTDatumRef() = default;
    QOBOstPMIGDTDatumRef(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                         const ostrel::model::PmiDatumRef& datumRef);

    QOBOstWString GetLabel() const;
    QOBOstPMIText GetText() const;
    QOBOstPMIModifiedDatumIterator GetModifiedDatums() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiDatumRef* m_datumRef = nullptr;
};

using QOBOstPMIGDTDatumRefIterator = QOBOstReadOutIterator<QOBOstPMIGDTDatumRef, ostrel::model::PmiDatumRef>;

// Stands in for the datum reference frame of a GD&T row. Records nothing for tests.
class QOBOstPMIGDTRefFrame {
public:
    QOBOstPMIGDTRefFrame() = default;
    QOBOstPMIGDTRefFrame(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                         const ostrel::model::PmiRefFrame& frame);

    QOBOstWString GetLabel() const;
    QOBOstPMIGDTDatumRefIterator GetDatumRefIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiRefFrame* m_frame = nullptr;
};
