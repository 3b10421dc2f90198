#pragma once
// A received visualization tree into the engine's visualization output: units, scene roots
// and views; nodes with their attributes, transforms and children; the leaf geometry
// (meshes with faces and edges, wires, point sets, graphic PMI). Empty elements are logged
// and skipped; what the engine refuses leaves as its QOBOstTeskError.
#include "ostrel/quarn/visu_output_data.h"
#include "zqk_api/exc/visualization.h"

namespace zqk::ostrel::quarn {

void convertVisualizationData(QOBOstVisuOutputData& output, const ExcVisualizationData& data);
// The node's attributes and transform, then its children or its leaf geometry.
void convertVisuNode(QOBOstVisuOutputNode& outputNode, const ExcVisuNode& node);
void convertVisuFont(QOBOstVisuOutputFont& outputFont, const ExcVisuFont& font);

// Faces and edges take their colours as attributes set on the node that holds them.
void convertVisuMesh(QOBOstVisuOutputNode& node, QOBOstVisuOutputMesh& outputMesh, const ExcVisuMesh& mesh);
void convertVisuWire(QOBOstVisuOutputNode& node, QOBOstVisuOutputWire& outputWire, const ExcVisuWire& wire);
void convertVisuFace(QOBOstVisuOutputNode& node, QOBOstVisuOutputFace& outputFace, const ExcVisuFace& face);
void convertVisuEdge(QOBOstVisuOutputNode& node, QOBOstVisuOutputEdge& outputEdge, const ExcVisuEdge& edge);
void convertVisuPointSet(QOBOstVisuOutputPointSet& outputSet, const ExcVisuPointSet& pointSet);
void convertVisuPMI(QOBOstVisuOutputNode& node, QOBOstVisuOutputPMI& outputPMI, const ExcVisuPMI& pmi);

}  // namespace zqk::ostrel::quarn
