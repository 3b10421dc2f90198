// Fuzz target of the visualization read-out: arbitrary bytes, as an input file, either fail
// with the engine's own error or give a structure whose saved root-assembly visualization and
// parts' visualizations are walked through every getter and iterator of the read-out, every
// handed-out array read to its answered length, leaving nothing alive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/all.h"

namespace {

// Reads every value of an array the read-out handed out, so a length past its end shows.
template <class T>
void touch(const T* values, std::int32_t count, std::int32_t per = 1) {
    // A negative count would make the loop below run zero times and pass unnoticed, so it is
    // stopped here.
    if (count < 0) std::abort();
    // Null is accepted only together with a count of zero.
    if (count > 0 && values == nullptr) std::abort();
    // Writing to a volatile keeps the compiler from removing the reads, which are the whole point
    // of the loop.
    volatile T sink{};
    // With count 4 and per 3 this reads values[0] to values[11]. The product is formed in 64 bits
    // because a count of 1,000,000,000 times 3 would overflow 32 bits.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(count) * per; ++i) sink = values[i];
    (void)sink;
}

// Calls a getter that hands an array out through `values`, then reads it: the getter must
// run first, which passing both to touch() would leave to the compiler.
template <class T, class Getter>
void touchHandedOut(const T*& values, Getter&& get, std::int32_t per = 1) {
    // The parameter refers to the caller's own pointer, the one the getter's lambda captures, so
    // the line below sees what the getter has just stored.
    const std::int32_t count = get();
    touch(values, count, per);
}

void walkTexts(QOBOstWStringIterator texts) {
    while (texts.Next()) texts.Current().ToWChar();
}

// Follows each reference down its instance path to the part, then asks for a visualization element
// there. For a path of two instances the inner loop steps twice and the third call answers false.
// A path naming an instance the structure lacks stops early, and GetPartEntity then answers false.
void walkEntities(QOBOstVisuEntityIter entities) {
    while (entities.Next()) {
        QOBOstEntity entity = entities.Current();
        QOBOstInstanceEntity step;
        while (entity.GetInstanceEntity(step)) entity = step.GetEntity();
        QOBOstVisuEntity visu;
        QOBOstWString id;
        if (entity.GetPartEntity(visu)) visu.GetID(id);
    }
}

void walkFont(const QOBOstVisuFont& font) {
    float value = 0;
    std::int32_t pitch = 0;
    font.GetFontName();
    font.GetTextHeight(value);
    font.GetPitch(pitch);
    font.GetSpacingFactor(value);
    font.GetWidthScalingFactor(value);
}

// The locals are reused from getter to getter and never read, so only the calls themselves matter
// here.
void walkTexture(const QOBOstVisuTexture& texture) {
    std::int32_t a = 0, b = 0;
    float x = 0, y = 0, z = 0;
    bool flag = false;
    QOBOstWString text;
    texture.GetTextureMethod(a);
    texture.GetTextureWrapMode(a, b);
    texture.GetTextureMappingMode(a);
    texture.GetTextureFilter(a, b);
    texture.GetTextureAlpha(x);
    texture.GetTextureFilePath(text, false);
    texture.GetTextureUVName(text);
    texture.GetTextureName(text);
    texture.GetTextureTranslation(x, y);
    texture.GetTextureScale(x, y);
    texture.GetTextureRotation(x, y, z);
    texture.GetTextureSwapUV(flag);
    texture.GetTextureUseMaterial(flag);
}

// Getters of one signature are called through lists of member pointers, so covering another
// colour, coefficient or texture getter means adding it to the list of its type.
void walkMaterial(const QOBOstVisuMaterial& material) {
    using Colour = bool (QOBOstVisuMaterial::*)(std::uint16_t&, std::uint16_t&, std::uint16_t&) const;
    using Coefficient = bool (QOBOstVisuMaterial::*)(float&) const;
    using Textures = bool (QOBOstVisuMaterial::*)(QOBOstVisuTextureIter&) const;
    material.GetName();
    std::uint16_t r = 0, g = 0, b = 0;
    float value = 0, x = 0, y = 0, z = 0;
    for (Colour colour : {&QOBOstVisuMaterial::GetAmbientColor, &QOBOstVisuMaterial::GetDiffuseColor,
                          &QOBOstVisuMaterial::GetSpecularColor, &QOBOstVisuMaterial::GetEmissiveColor,
                          &QOBOstVisuMaterial::GetTransparencyColor, &QOBOstVisuMaterial::GetReflectionColor})
        (material.*colour)(r, g, b);
    for (Coefficient coefficient :
         {&QOBOstVisuMaterial::GetAmbientCoefficient, &QOBOstVisuMaterial::GetDiffuseCoefficient,
          &QOBOstVisuMaterial::GetSpecularCoefficient, &QOBOstVisuMaterial::GetEmissiveCoefficient,
          &QOBOstVisuMaterial::GetTransparencyCoefficient, &QOBOstVisuMaterial::GetReflectionCoefficient,
          &QOBOstVisuMaterial::GetShininess, &QOBOstVisuMaterial::GetBumpCoefficient})
        (material.*coefficient)(value);
    material.GetBump(x, y, z);
    material.GetNormalMap(x, y, z);
    for (Textures textures :
         {&QOBOstVisuMaterial::GetAmbientColorTextureIterator,
          &QOBOstVisuMaterial::GetAmbientCoefficientTextureIterator,
          &QOBOstVisuMaterial::GetDiffuseColorTextureIterator,
          &QOBOstVisuMaterial::GetDiffuseCoefficientTextureIterator,
          &QOBOstVisuMaterial::GetSpecularColorTextureIterator,
          &QOBOstVisuMaterial::GetSpecularCoefficientTextureIterator,
          &QOBOstVisuMaterial::GetEmissiveColorTextureIterator,
          &QOBOstVisuMaterial::GetEmissiveCoefficientTextureIterator, &QOBOstVisuMaterial::GetNormalTextureIterator}) {
        QOBOstVisuTextureIter iterator;
        // The loop below takes Current before the first Next, so an empty iterator has to be
        // skipped here.
        if (!(material.*textures)(iterator) || iterator.GetCount() <= 0) continue;
        // Unlike the other iterators in this walk, this one is read from its starting position.
        // With two textures the calls run Current, Next (true), Current, Next (false).
        do walkTexture(iterator.Current());
        while (iterator.Next());
    }
}

// Shared by nodes, faces and edges. The font and line getters report whether they filled their
// argument, and only then is it read further.
void walkAttributes(const QOBOstVisuAttributes& attributes) {
    std::uint16_t r = 0, g = 0, b = 0;
    bool hidden = false;
    attributes.GetRGBColor(r, g, b);
    // The red variable is reused for alpha, since neither value is looked at.
    attributes.GetAlphaColor(r);
    attributes.GetHidden(hidden);
    QOBOstVisuFont font;
    if (attributes.GetFont(font)) walkFont(font);
    for (QOBOstVisuMaterialIter materials = attributes.GetMaterialIterator(); materials.Next();)
        walkMaterial(materials.Current());
    QOBOstVisuLineAttribute line;
    if (attributes.GetLineAttribute(line)) {
        float weight = 0;
        QOBOstVisuLineStyle style{};
        line.GetLineWeight(weight);
        line.GetLineStyle(style);
    }
}

// The node is passed along because an edge's attributes are asked of the node, not of the edge.
// Meshes, wires and PMI leaves share this walk.
void walkEdges(const QOBOstVisuNode& node, QOBOstVisuEdgeIter edges) {
    while (edges.Next()) {
        const QOBOstVisuEdge edge = edges.Current();
        const float* points = nullptr;
        // The getter answers a number of points, each of three floats, so an answer of 2 reads six
        // values.
        touchHandedOut(
            points, [&] { return edge.GetPoints(points); }, 3);
        const std::int32_t* indices = nullptr;
        std::int32_t lineType = 0;
        // The indices are counted one by one, without a factor, and are only read, not used to
        // look up points.
        touchHandedOut(indices, [&] { return edge.GetLineIndices(indices, lineType); });
        walkAttributes(node.GetEdgeAttributes(edge));
    }
}

// Works for any type with these three getters, which is why views and captures use it as well as
// the leaves.
template <class Leaf>
void walkHeader(const Leaf& leaf) {
    QOBOstWString text;
    leaf.GetDisplayName();
    leaf.GetID(text);
    leaf.GetMechanicalID(text);
}

// Goes from the mesh to its faces, from each face to its polygons, and last to the edges. Like
// edge attributes, face attributes are asked of the node.
void walkMesh(const QOBOstVisuNode& node) {
    const QOBOstVisuMesh mesh = node.GetMesh();
    walkHeader(mesh);
    mesh.GetGeometryType();
    for (QOBOstVisuFaceIter faces = mesh.GetFaceIterator(); faces.Next();) {
        const QOBOstVisuFace face = faces.Current();
        const float* values = nullptr;
        // One pointer serves vertices and normals in turn; the vertices are read in full before
        // the next getter replaces it.
        touchHandedOut(
            values, [&] { return face.GetVertices(values); }, 3);
        // The normals are read to their own answered count, which is not compared with the number
        // of vertices.
        touchHandedOut(
            values, [&] { return face.GetNormals(values); }, 3);
        QOBOstVisuPolygonIter polygons = face.GetPolygonIterator();
        polygons.GetCount();
        while (polygons.Next()) {
            std::int32_t type = 0;
            polygons.Current().GetType(type);
            const std::int32_t* indices = nullptr;
            // Current is called inside the lambda, so a handle it returns by value is gone before
            // the indices are read; the array has to outlive that handle.
            touchHandedOut(indices, [&] { return polygons.Current().GetPolygonWithIndices(indices); });
        }
        walkAttributes(node.GetFaceAttributes(face));
    }
    walkEdges(node, mesh.GetEdgeIterator());
}

void walkPointSet(const QOBOstVisuNode& node) {
    const QOBOstVisuPointSet set = node.GetPointSet();
    walkHeader(set);
    set.GetGeometryType();
    // Each group hands out its own positions and indices, and both arrays are read before the
    // marker and colour getters run.
    for (QOBOstVisuPointsIter groups = set.GetPointsIterator(); groups.Next();) {
        const QOBOstVisuPoints points = groups.Current();
        const float* values = nullptr;
        touchHandedOut(values, [&] { return points.GetPoints(values); });
        const std::int32_t* indices = nullptr;
        touchHandedOut(indices, [&] { return points.GetPointIndices(indices); });
        std::int32_t marker = 0;
        std::uint16_t r = 0, g = 0, b = 0;
        points.GetMarkerStyle(marker);
        points.GetRGBColor(r, g, b);
        points.GetAlphaColor(r);
    }
}

// Covers the three kinds of content a PMI leaf holds: edges, texts and links to other entities,
// the last resolved through walkEntities.
void walkPmi(const QOBOstVisuNode& node) {
    const QOBOstVisuPMI pmi = node.GetPMI();
    walkHeader(pmi);
    walkEdges(node, pmi.GetEdgeIterator());
    for (QOBOstVisuTextIter texts = pmi.GetTextIterator(); texts.Next();) {
        const QOBOstVisuText text = texts.Current();
        // These arrays are only room for the getter to write into and are not read back, so they
        // need no initial values.
        float anchor[3], direction[3], normal[3];
        text.GetTextString(anchor, direction, normal);
        QOBOstVisuFont font;
        if (text.GetFont(font)) walkFont(font);
        std::uint16_t r = 0, g = 0, b = 0;
        text.GetRGBColor(r, g, b);
        text.GetAlphaColor(r);
    }
    walkEntities(pmi.GetLinkedElementIterator());
}

// Walks depth first: the node's own attributes and transform, then its leaf content, then its
// children. The recursion goes as deep as the scene tree.
void walkNode(const QOBOstVisuNode& node) {
    walkAttributes(node.GetAttributes());
    const float* matrix = nullptr;
    const float* translation = nullptr;
    if (node.GetTransform(matrix, translation)) {
        // Each pointer is tested on its own because touch aborts on null with a positive count,
        // while a transform may give only one of the two. The lengths are fixed: nine floats for
        // the matrix, three for the translation.
        if (matrix) touch(matrix, 9);
        if (translation) touch(translation, 3);
    }
    node.GetGroupName();
    if (node.IsLeaf()) {
        // Only leaves are asked for their type. 5 is read as a mesh, 7 as a wire and 9 as a point
        // set; a leaf of any other number is read as PMI, so a new leaf kind needs its own case
        // here.
        switch (static_cast<std::int32_t>(node.GetType())) {
            case 5: walkMesh(node); break;
            case 7: walkEdges(node, node.GetWire().GetEdgeIterator()); break;
            case 9: walkPointSet(node); break;
            default: walkPmi(node); break;
        }
    }
    // Runs for leaves too, so children below a leaf would also be visited.
    for (QOBOstVisuChildIter children = node.GetChildIterator(); children.Next();) walkNode(children.Current());
}

// Used for the saved visualization of the structure and for each part's own, so both go through
// the same scene, view and capture walks.
void walkData(const QOBOstVisuData& data) {
    data.GetLengthUnit();
    for (QOBOstVisuChildIter roots = data.GetSceneRootIterator(); roots.Next();) walkNode(roots.Current());
    for (QOBOstVisuViewIter views = data.GetViewIterator(); views.Next();) {
        const QOBOstVisuView view = views.Current();
        walkHeader(view);
        bool hidden = false;
        float origin[3], u[3], v[3];
        view.GetHidden(hidden);
        view.GetViewAxis(origin, u, v);
        walkTexts(view.GetAnnotationIDIterator());
    }
    for (QOBOstVisuCaptureIter captures = data.GetCaptureIterator(); captures.Next();) {
        const QOBOstVisuCapture capture = captures.Current();
        walkHeader(capture);
        bool flag = false;
        // The three arrays are filled by the clipping plane and later overwritten by the camera
        // orientation.
        float origin[3], u[3], v[3], a = 0, b = 0, c = 0, d = 0;
        capture.GetHidden(flag);
        capture.GetActive(flag);
        capture.GetHiddenText();
        capture.GetClippingPlane(origin, u, v);
        capture.GetClippingPlaneCoeffecients(a, b, c, d);
        const QOBOstVisuCamera camera = capture.GetCamera();
        camera.GetType();
        camera.GetPerspectiveViewAngle();
        camera.GetOrthographicZoomFactor();
        camera.GetCameraName();
        camera.GetOrientation(origin, u, v);
        walkTexts(capture.GetAnnotationIDIterator());
        walkTexts(capture.GetFTACGIDIterator());
        walkEntities(capture.GetBodyIDIterator());
    }
}

void readEverything(const ostrel_fuzz::InputFile& file) {
    // The model is read directly as well, only to learn which parts exist; the document loads the
    // file for itself. A file this read rejects with an error never reaches the importers.
    const ostrel::model::Model model = ostrel::model::readModelFile(file.path());
    QOBOstDocument document(file.widePath());
    QOBOstInputProductStructure structure;
    // The returned result is dropped, as only the filled structure is needed below.
    QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    QOBOstVisuData saved;
    // The import result is a temporary that ends with the condition, so the walk also shows that
    // the saved data can be read without it.
    if (QOBOstVisualizationProductStructureImporter()
            .ImportSavedVisualization(QOBOstPolicy(), structure)
            .GetVisualizationData(saved)) {
        walkData(saved);
    }
    for (const ostrel::model::Part& part : model.parts) {
        QOBOstVisuImportResult result;
        // Only the lookup and the import are guarded: a part that fails there is skipped and the
        // next one tried, whereas an error raised while walking its data ends this input.
        try {
            result = QOBOstVisualizationImporter().Import(structure.GetReferenceFromId(part.reference).GetDocument());
        } catch (const QOBOstTeskError&) {
            continue;
        }
        walkData(result.GetVisualizationData());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The lambda captures nothing, so the model, document and structure are built anew for each
    // input and released before it returns.
    ostrel_fuzz::runInput(data, size, "ostrel_quarn_visu_fuzz_",
                          [](const ostrel_fuzz::InputFile& file) { readEverything(file); });
    return 0;
}
