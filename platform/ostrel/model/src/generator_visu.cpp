/*
 * Builds visualization data in memory, partly from random draws: scene trees with meshes, wires,
 * point sets and notes, plus views and captures. partVisualization and rootVisualization each
 * assemble a scene from the smaller builders, move it into the result and then let
 * viewsAndCaptures append to the same object. The builders share m_random, so adding, dropping or
 * reordering a draw shifts what is built afterwards. m_madeFullMaterial and m_faces also last from
 * call to call, which makes a result depend on the calls before it.
 */
#include <algorithm>

#include "generator_sections.h"

namespace ostrel::model::detail {

// The small form leaves the last three values empty and draws nothing from m_random; the full form
// fills them and takes one draw.
VisuFont SectionMaker::font(bool full) {
    if (!full) return VisuFont{"Mono", 2.5f, std::nullopt, std::nullopt, std::nullopt};
    return VisuFont{"Arial", 3.5f, m_random.between(0, 7), 1.0f, 0.75f};
}

VisuTexture SectionMaker::texture(bool full) {
    VisuTexture t;
    t.filePath = "steel.png";
    // The small form ends here with just a file path and without touching m_random, while a full
    // texture takes seven draws.
    if (!full) return t;
    t.method = m_random.between(0, 5);
    // A braced list is evaluated left to right, so the two draws land in a fixed order. As
    // arguments of an ordinary function call their order would be left to the compiler.
    t.wrapMode = std::array<std::int32_t, 2>{m_random.between(0, 6), m_random.between(0, 6)};
    t.mappingMode = m_random.between(0, 7);
    t.filter = std::array<std::int32_t, 2>{m_random.between(0, 7), m_random.between(0, 7)};
    t.alpha = 0.5f;
    t.uvName = "uv0";
    t.name = "brushed";
    t.translation = Vec2f{0.25f, -0.5f};
    t.scale = Vec2f{2, 2};
    t.rotation = Vec3f{0, 0, 90};
    t.swapUV = m_random.chance(50);
    t.useMaterial = true;
    return t;
}

// A full material has every colour, coefficient, map and texture list, one of them present
// but empty; the other has only a diffuse coefficient.
VisuMaterial SectionMaker::visuMaterial(bool full) {
    VisuMaterial m;
    m.name = full ? "steel" : "paint";
    m.diffuseCoefficient = 0.8f;
    if (!full) return m;
    // Each call takes three draws, so the six colours below use 18 before the first texture is
    // built. Their order of assignment decides which colour gets which values.
    const auto rgb = [this] { return Rgb16{m_random.channel(), m_random.channel(), m_random.channel()}; };
    m.ambientColor = rgb();
    m.diffuseColor = rgb();
    m.specularColor = rgb();
    m.emissiveColor = rgb();
    m.transparencyColor = rgb();
    m.reflectionColor = rgb();
    m.ambientCoefficient = 0.25f;
    m.specularCoefficient = 0.5f;
    m.emissiveCoefficient = 0;
    m.transparencyCoefficient = 0.125f;
    m.reflectionCoefficient = 0.0625f;
    m.shininess = 32;
    m.bump = Vec3f{0.5f, 0.5f, 1};
    m.bumpCoefficient = 0.75f;
    m.normalMap = Vec3f{0, 0, 1};
    m.ambientColorTextures = {texture(true)};
    m.ambientCoefficientTextures = {texture(false)};
    // Mixes both forms in one list: a full texture first, then two that have only a file path.
    m.diffuseColorTextures = {texture(true), texture(false), texture(false)};
    m.diffuseCoefficientTextures = {texture(false)};
    m.specularColorTextures = {texture(false)};
    m.specularCoefficientTextures = {texture(false)};
    m.emissiveColorTextures = {texture(false)};
    m.emissiveCoefficientTextures.emplace();  // the getter answers true with a count of 0
    m.normalTextures = {texture(true)};
    return m;
}

// The rich form adds visibility, a full font, a material and a line attribute; the plain one gets
// at most a line attribute. The alpha channel is left unset about half the time in both.
VisuAttributes SectionMaker::attributes(bool rich) {
    VisuAttributes a;
    a.rgb = Rgb16{m_random.channel(), m_random.channel(), m_random.channel()};
    if (m_random.chance(50)) a.alpha = m_random.channel();
    if (rich) {
        a.hidden = m_random.chance(10);
        a.font = font(true);
        // One full material per model keeps the many-part models small.
        a.materials.push_back(visuMaterial(!m_madeFullMaterial));
        // Has to come after the visuMaterial call, which reads the flag. From here on this
        // SectionMaker gives rich attributes the small material.
        m_madeFullMaterial = true;
        a.lineAttribute = VisuLineAttribute{0.25f, m_random.between(0, 10)};
    } else if (m_random.chance(30)) {
        // This chance is drawn on the plain path alone. The first value stays empty, so a line
        // attribute also occurs in a half-filled form.
        a.lineAttribute = VisuLineAttribute{std::nullopt, 2};
    }
    return a;
}

// The count is in floats, not points: callers pass three times the number of points, so 4 points
// need 12.
std::vector<float> SectionMaker::coordinates(std::size_t count) {
    std::vector<float> out(count);
    for (float& c : out) c = m_random.coordinate();
    return out;
}

VisuEdge SectionMaker::edge(std::size_t points) {
    VisuEdge e;
    e.points = coordinates(3 * points);
    e.lineType = m_random.between(0, 4);
    // The indices run from 0 to points - 1 and so stay within the coordinates drawn above: edge(3)
    // has 9 floats and the indices 0, 1, 2.
    for (std::size_t i = 0; i < points; ++i) e.indices.push_back(static_cast<std::int32_t>(i));
    if (m_random.chance(50)) e.attributes = attributes(false);
    return e;
}

// The one name becomes group name, display name and id alike, so a leaf can be referred to by the
// name it was built with. Callers add the geometry themselves.
VisuNode SectionMaker::leafNode(std::int32_t type, const std::string& name) {
    VisuNode node;
    node.type = type;
    node.groupName = name;
    node.attributes = attributes(false);
    // The leaf has to exist before its members are set. The group nodes built in this namespace
    // skip this step and have no leaf.
    node.leaf.emplace();
    node.leaf->displayName = name;
    node.leaf->id = name;
    node.leaf->geometryType = m_random.between(0, 4);
    return node;
}

// Gives each face its own vertices, normals and a single polygon, and the mesh one edge and one
// point. The face counter m_faces is a member, so its cycle of three runs on from one mesh to the
// next instead of starting again.
VisuNode SectionMaker::mesh(const std::string& name, std::size_t faces) {
    VisuNode node = leafNode(5, name);
    node.leaf->mechanicalId = "mech-" + name;
    // At least three vertices, so that even an option of 0 gives every face one triangle.
    const std::size_t n = std::max<std::size_t>(m_options.verticesPerFace, 3);
    for (std::size_t f = 0; f < faces; ++f) {
        VisuFace face;
        face.vertices = coordinates(3 * n);
        face.normals = coordinates(3 * n);
        VisuPolygon polygon;
        // Faces cycle through the types 1, 2 and 3, and each fourth one keeps the default: f = 4
        // gives type 1 again, f = 7 sets none.
        if (f % 4 != 3) polygon.type = static_cast<std::int32_t>(1 + f % 4);  // 4: a type out of the table
        // A fan around vertex 0 with n - 2 triangles: n = 5 gives (0,1,2), (0,2,3), (0,3,4). The
        // sum i + 2 on the left avoids an unsigned subtraction.
        for (std::size_t i = 0; i + 2 < n; ++i) {
            polygon.indices.insert(polygon.indices.end(),
                                   {0, static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(i + 2)});
        }
        face.polygons.push_back(std::move(polygon));
        // Now and then the polygon iterator counts more polygons than it yields.
        if (m_faces++ % 3 == 2) face.polygonCount = static_cast<std::int32_t>(face.polygons.size() + 1);
        if (m_random.chance(50)) face.attributes = attributes(false);
        // The names a writer keeps; the first face of a mesh has them, the others none.
        if (f == 0) face.names = {"Face-" + name, "face-" + name, "mech-face-" + name};
        node.leaf->faces.push_back(std::move(face));
    }
    node.leaf->edges.push_back(edge(4));
    node.leaf->edges.back().names = {"Edge-" + name, "edge-" + name, "mech-edge-" + name};
    node.leaf->points = std::vector<float>{0, 0, 0};
    return node;
}

// Hangs all leaves directly under one root node, in the order mesh, wires, point sets, notes. An
// option of 0 leaves its kind out.
VisuData SectionMaker::partVisualization(std::uint32_t id) {
    VisuData v;
    v.units = 4;
    VisuNode root;
    root.type = 1;
    root.groupName = "part-" + std::to_string(id);
    root.attributes = attributes(true);
    // An identity matrix with the translation left empty; rootVisualization builds the opposite
    // case, a translation without a matrix.
    root.transform = NodeTransform{std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}, std::nullopt};
    if (m_options.meshFaces > 0) root.children.push_back(mesh("mesh", m_options.meshFaces));
    for (std::size_t w = 0; w < m_options.wires; ++w) {
        VisuNode wire = leafNode(7, "wire-" + std::to_string(w));
        wire.leaf->edges.push_back(edge(3));
        root.children.push_back(std::move(wire));
    }
    for (std::size_t p = 0; p < m_options.pointSets; ++p) {
        VisuNode points = leafNode(9, "points-" + std::to_string(p));
        // Nine floats make three points, matched by the indices 0 to 2; the second group has six
        // floats and two indices. Each group fills optional values that the other leaves empty.
        points.leaf->pointSets.push_back(
            {coordinates(9), {0, 1, 2}, m_random.between(0, 12), Rgb16{1, 2, 3}, std::nullopt, {}});
        // The second group has the names a writer keeps.
        points.leaf->pointSets.push_back(
            {coordinates(6),
             {0, 1},
             std::nullopt,
             std::nullopt,
             std::uint16_t{7},
             {"Points-" + std::to_string(p), "points-" + std::to_string(p), "mech-points-" + std::to_string(p)}});
        root.children.push_back(std::move(points));
    }
    for (std::size_t p = 0; p < m_options.pmiLeaves; ++p) {
        // The first note gets the id "pmi-0", which the annotation lists of viewsAndCaptures refer
        // to.
        VisuNode note = leafNode(m_options.pmiLeafType, "pmi-" + std::to_string(p));
        note.leaf->edges.push_back(edge(2));
        VisuText text;
        text.text = "R\\X2\\00B0\\X0\\5";
        text.anchor = {m_random.coordinate(), m_random.coordinate(), 0};
        text.direction = {1, 0, 0};
        text.normal = {0, 0, 1};
        // Even notes have the small font and an alpha value, odd ones the full font and no alpha.
        text.font = font(p % 2 == 1);
        text.rgb = Rgb16{10, 20, 30};
        if (p % 2 == 0) text.alpha = 40;
        note.leaf->texts.push_back(std::move(text));
        note.leaf->linkedElements.push_back(entity());
        root.children.push_back(std::move(note));
    }
    v.scene.push_back(std::move(root));
    viewsAndCaptures(v, m_options.viewsAndCaptures);
    return v;
}

// Appends count views and count captures to v and leaves its scene alone. The counter k alone
// varies the cases, so hidden views, the active capture and the clipping planes don't depend on
// m_random.
void SectionMaker::viewsAndCaptures(VisuData& v, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        VisuView view;
        view.displayName = "View-" + std::to_string(k);
        view.id = "view-" + std::to_string(k);
        view.mechanicalId = "mech-view-" + std::to_string(k);
        view.hidden = k % 2 == 1;
        view.axis = ViewAxis{};
        view.annotationIds = {"pmi-0"};
        v.views.push_back(std::move(view));
        VisuCapture capture;
        capture.displayName = "Capture-" + std::to_string(k);
        capture.id = "capture-" + std::to_string(k);
        capture.mechanicalId = "mech-capture-" + std::to_string(k);
        capture.hidden = false;
        // Exactly one capture is active however many there are: the first.
        capture.active = k == 0;
        capture.hiddenText = "hidden";
        if (k % 2 == 0) capture.clippingPlane = ViewAxis{};
        capture.clippingCoefficients = std::array<float, 4>{0, 0, 1, -5};
        // Camera types cycle through 1, 2 and 3, so the capture with k = 3 has type 1 again.
        capture.camera.type = static_cast<std::int32_t>(1 + k % 3);
        capture.camera.perspectiveViewAngle = 30;
        capture.camera.orthographicZoomFactor = 2;
        capture.camera.name = "Camera-" + std::to_string(k);
        capture.camera.orientation = CameraOrientation{};
        capture.annotationIds = {"pmi-0"};
        capture.ftaConstructedGeometryIds = {"fta-0"};
        capture.bodies.push_back(entity());
        v.captures.push_back(std::move(capture));
    }
}

// Builds two branches of nested groups, d2 over d3 over d4, each ending in a mesh that has another
// mesh as its child.
VisuData SectionMaker::rootVisualization() {
    VisuData v;
    VisuNode top;
    top.groupName = "root";
    for (int a = 0; a < 2; ++a) {
        VisuNode d2;
        d2.groupName = "d2-" + std::to_string(a);
        // Only the first branch is moved, so a node with a transform stands beside one without.
        if (a == 0) d2.transform = NodeTransform{std::nullopt, Vec3f{10, 0, 0}};
        VisuNode d3, d4;
        d3.groupName = "d3";
        d4.groupName = "d4";
        d4.children.push_back(mesh("d5-" + std::to_string(a), 1));
        // The parent here is itself a mesh, which gives a node with both a leaf and children.
        d4.children.back().children.push_back(mesh("d6", 1));
        // Children are moved into their parents from the inside out, so each node must be complete
        // before this point.
        d3.children.push_back(std::move(d4));
        d2.children.push_back(std::move(d3));
        top.children.push_back(std::move(d2));
    }
    v.scene.push_back(std::move(top));
    // At least one view and one capture come out here even when the option is 0.
    viewsAndCaptures(v, std::max<std::size_t>(m_options.viewsAndCaptures, 1));
    return v;
}

}  // namespace ostrel::model::detail
