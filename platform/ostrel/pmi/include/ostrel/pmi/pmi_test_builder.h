#pragma once
// Builders of PMI kernel data for tests (of this library and of its users): one of each kind
// with a little of everything, display properties, and the name and id attributes.
#include <string>

#include "ostrel/pmi/pmi_attributes.h"
#include "ostrel/pmi/pmi_entities.h"

namespace ostrel::pmi::testing {

QOBXPMI_DISPLAY_PROPERTIES displayAt(const QOBposition& point, const QOBvector& normal = QOBvector(0, 0, 1),
                                     const QOBvector& direction = QOBvector(1, 0, 0));
// "ATTRIB_XTESK_NAME" and "ATTRIB_XTESK_ID" as narrow (bytes as given) or wide texts; an
// empty text sets nothing.
void nameNarrow(ENTITY* entity, const std::string& name, const std::string& id = {});
void nameWide(ENTITY* entity, const std::wstring& name, const std::wstring& id = {});

// One attribute or entity of each kind, every optional part present (a leader, a null leader,
// notes, a row with modifiers and a frame naming `datum`, fields with a null one, a camera).
ATTRIB_QOBXPMI_TEXT* addText(ENTITY* owner, const std::wstring& text = L"note");
ATTRIB_QOBXPMI_FLAGNOTE* addFlagNote(ENTITY* owner, const std::wstring& text = L"flag");
ATTRIB_QOBXPMI_DATUM_TARGET* addDatumTarget(ENTITY* owner);
ATTRIB_QOBXPMI_DATUM* addDatum(ENTITY* owner, QOBXPMI_DATUMTGT* target = nullptr);
ATTRIB_QOBXPMI_GEOM_TOL* addGeomTol(ENTITY* owner, QOBXPMI_DATUM* datum = nullptr);
ATTRIB_QOBXPMI_ROUGHNESS* addRoughness(ENTITY* owner);
QOBXPMI_DIMENSION* makeDimension();
QOBXPMI_CAPTURE* makeCapture(int cameraType = 1);

}  // namespace ostrel::pmi::testing
