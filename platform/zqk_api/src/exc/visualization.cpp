// JSON reader and writer of the records of zqk_api/exc/visualization.h.
#include "zqk_api/exc/visualization.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk {

// Nested types such as ExcVisuMaterial::Color and ExcVisuFace::Polygon have lines of their own,
// named through their owners. The last two types take the OBJECT form of the macro, as
// ExcBlockGeometry does, whose loading builds on IExchangeObject; the others take the RECORD form.
ZQK_EXC_DEFINE_RECORD(ExcVisuFont)
ZQK_EXC_DEFINE_RECORD(ExcVisuTexture)
ZQK_EXC_DEFINE_RECORD(ExcVisuMaterial::Color)
ZQK_EXC_DEFINE_RECORD(ExcVisuMaterial)
ZQK_EXC_DEFINE_RECORD(ExcVisuLineAttribute)
ZQK_EXC_DEFINE_RECORD(ExcVisuAttributes)
ZQK_EXC_DEFINE_RECORD(ExcVisuLeaf)
ZQK_EXC_DEFINE_RECORD(ExcVisuGeometryLeaf)
ZQK_EXC_DEFINE_RECORD(ExcVisuFace::Polygon)
ZQK_EXC_DEFINE_RECORD(ExcVisuFace)
ZQK_EXC_DEFINE_RECORD(ExcVisuEdge)
ZQK_EXC_DEFINE_RECORD(ExcVisuMesh)
ZQK_EXC_DEFINE_RECORD(ExcVisuWire)
ZQK_EXC_DEFINE_RECORD(ExcVisuPoints)
ZQK_EXC_DEFINE_RECORD(ExcVisuPointSet)
ZQK_EXC_DEFINE_RECORD(ExcVisuText)
ZQK_EXC_DEFINE_RECORD(ExcVisuPMI)
ZQK_EXC_DEFINE_RECORD(ExcVisuNode)
ZQK_EXC_DEFINE_RECORD(ExcVisuView)
ZQK_EXC_DEFINE_RECORD(ExcVisuCapture)
ZQK_EXC_DEFINE_RECORD(ExcVisualizationData)
ZQK_EXC_DEFINE_OBJECT(ExcBlockVisualization)
ZQK_EXC_DEFINE_OBJECT(ExcRootAssemblyVisualization)

}  // namespace zqk
