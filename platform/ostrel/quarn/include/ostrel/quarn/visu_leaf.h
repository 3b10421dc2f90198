#pragma once
// What the payloads of visualization leaves (mesh, wire, point set, PMI) share.
#include "ostrel/enums/visu_enums.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::model {
struct VisuLeaf;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// The leaf's names: GetID and GetMechanicalID answer false and leave the text alone when the
// file gives none.
class VisuLeafHeader : public VisuHandle<model::VisuLeaf> {
public:
    using VisuHandle::VisuHandle;

    QOBOstWString GetDisplayName() const;
    bool GetID(QOBOstWString& id) const;
    bool GetMechanicalID(QOBOstWString& id) const;
};

// The leaves with a geometry type (the file's number, unchecked).
class VisuGeometryLeaf : public VisuLeafHeader {
public:
    using VisuLeafHeader::VisuLeafHeader;

    QOBOstVisuGeometryType GetGeometryType() const;
};

}  // namespace ostrel::quarn::detail
