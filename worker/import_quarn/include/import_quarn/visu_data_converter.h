#pragma once
// The engine's visualization read-out turned into the exchange visualization tree, filtered by
// a visualization type. Used for the parts' and the root assembly's visualization here, and
// by the older-API importers for a whole document's.
#include "ostrel/quarn/visu_capture.h"
#include "ostrel/quarn/visu_data.h"
#include "ostrel/quarn/visu_node.h"
#include "ostrel/quarn/visu_view.h"
#include "zqk_api/exc/exc_enums.h"
#include "zqk_api/exc/visualization.h"

#include <memory>

namespace zqk::ostrel {

class EntityConverter;

// Built on the stack for one conversion, over the entity converter of the running import (or
// of the older-API document); it keeps nothing between calls and takes no lock of its own.
// Every step begins with the level-6 trace line and the interruption check, so a conversion
// stops at the next engine object once the command is interrupted; the caller then gets the
// exception and no tree.
class QOBOstVisuDataConverter {
public:
    explicit QOBOstVisuDataConverter(EntityConverter& entityConverter) : m_entityConverter(entityConverter) {}

    // Never null. Type 1 keeps the PMI leaves' payload and leaves out the mesh, wire and
    // point-set payloads, views and captures; type 2 leaves out the PMI payload; any other
    // value converts everything. A leaf whose payload is left out stays in the tree.
    std::shared_ptr<ExcVisualizationData> convert(const QOBOstVisuData& data, EVisualizationType type);

private:
    void process(QOBOstVisuChildIter& roots, EVisualizationType type,
                 const std::shared_ptr<ExcVisualizationData>& record);
    void process(const QOBOstVisuNode& node, EVisualizationType type, const std::shared_ptr<ExcVisuNode>& record);
    void process(const QOBOstVisuAttributes& attributes, const std::shared_ptr<ExcVisuAttributes>& record);
    void process(const QOBOstVisuFont& font, const std::shared_ptr<ExcVisuFont>& record);
    void process(const QOBOstVisuMaterial& material, const std::shared_ptr<ExcVisuMaterial>& record);
    void process(const QOBOstVisuTexture& texture, const std::shared_ptr<ExcVisuTexture>& record);
    void process(const QOBOstVisuLineAttribute& lineAttribute, const std::shared_ptr<ExcVisuLineAttribute>& record);
    void process(const QOBOstVisuNode& node, const QOBOstVisuMesh& mesh, const std::shared_ptr<ExcVisuMesh>& record);
    void process(const QOBOstVisuNode& node, const QOBOstVisuFace& face, const std::shared_ptr<ExcVisuFace>& record);
    void process(const QOBOstVisuNode& node, const QOBOstVisuEdge& edge, const std::shared_ptr<ExcVisuEdge>& record);
    void process(const QOBOstVisuNode& node, const QOBOstVisuWire& wire, const std::shared_ptr<ExcVisuWire>& record);
    void process(const QOBOstVisuPointSet& pointSet, const std::shared_ptr<ExcVisuPointSet>& record);
    void process(const QOBOstVisuPoints& points, const std::shared_ptr<ExcVisuPoints>& record);
    void process(const QOBOstVisuNode& node, const QOBOstVisuPMI& pmi, const std::shared_ptr<ExcVisuPMI>& record);
    void process(const QOBOstVisuText& text, const std::shared_ptr<ExcVisuText>& record);
    void process(QOBOstVisuViewIter& views, const std::shared_ptr<ExcVisualizationData>& record);
    void process(const QOBOstVisuView& view, const std::shared_ptr<ExcVisuView>& record);
    void process(QOBOstVisuCaptureIter& captures, const std::shared_ptr<ExcVisualizationData>& record);
    void process(const QOBOstVisuCapture& capture, const std::shared_ptr<ExcVisuCapture>& record);
    void process(const QOBOstVisuCamera& camera, const std::shared_ptr<ExcCamera>& record);

    EntityConverter& m_entityConverter;
};

}  // namespace zqk::ostrel
