#pragma once
// A mesh a PMI of the visualization output is linked to.
#include "ostrel/quarn/visu_output_handle.h"
#include "ostrel/quarn/wstring.h"

namespace ostrel::model {
struct EntityRef;
}  // namespace ostrel::model

// Stands in for the engine's link from a graphic PMI to a mesh, by the mesh's id. The file
// holds it as a visualization-element reference among the PMI's linked elements; one whose id
// is never set reports no id when read back.
class QOBOstVisuOutputLinkedMesh : public ostrel::quarn::detail::VisuOutputHandle<ostrel::model::EntityRef> {
public:
    using VisuOutputHandle::VisuOutputHandle;

    bool SetID(const QOBOstWString& id);
};
