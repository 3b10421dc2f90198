/*
 * Reads the names, identifiers and geometry type that leaf payloads have in common, and passes the
 * public leaf class name to passGetter.
 */
#include "ostrel/quarn/visu_leaf.h"

#include "ostrel/model/model.h"
#include "visu_read_out.h"
#include "wide_text.h"

namespace ostrel::quarn::detail {

QOBOstWString VisuLeafHeader::GetDisplayName() const {
    passGetter<"QOBOstVisuLeaf::GetDisplayName">();
    return m_element ? utf8ToWide(m_element->displayName) : QOBOstWString();
}

bool VisuLeafHeader::GetID(QOBOstWString& id) const {
    passGetter<"QOBOstVisuLeaf::GetID">();
    // Without an element the conversion is skipped, the result is false and id keeps its old text.
    return m_element && answerText(m_element->id, id);
}

bool VisuLeafHeader::GetMechanicalID(QOBOstWString& id) const {
    passGetter<"QOBOstVisuLeaf::GetMechanicalID">();
    return m_element && answerText(m_element->mechanicalId, id);
}

QOBOstVisuGeometryType VisuGeometryLeaf::GetGeometryType() const {
    passGetter<"QOBOstVisuLeaf::GetGeometryType">();
    // A missing element gives the enum value for 0, as does a stored type of 0.
    return static_cast<QOBOstVisuGeometryType>(m_element ? m_element->geometryType : 0);
}

}  // namespace ostrel::quarn::detail
