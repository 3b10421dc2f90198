#include "ostrel/model/generator.h"

#include <fstream>
#include <stdexcept>

#include "ostrel/model/model_io.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

namespace ostrel::model {
namespace {

// SplitMix64: small, and the same numbers on every platform (the standard distributions
// are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
    bool chance(unsigned percent) { return next() % 100 < percent; }
    // A coordinate on a 1/64 grid, so every value is exact in a float.
    float coordinate() { return static_cast<float>(static_cast<int>(below(12801)) - 6400) / 64.0f; }
    double real() { return static_cast<double>(static_cast<std::int64_t>(next() >> 11)) / 9007199254740992.0 * 100.0; }
    std::uint16_t channel() { return static_cast<std::uint16_t>(next()); }

private:
    std::uint64_t m_state;
};

// Kernel file data of a few bodies, made once through the kernel: boxes with colours, a
// named attribute and a workplane mark.
const std::vector<KernelData>& bodyTemplates() {
    static const std::vector<KernelData> templates = [] {
        std::vector<KernelData> out;
        tesk::testing::ModellerScope modeller;
        if (!modeller.ok()) throw std::runtime_error("the kernel's modeller does not start");
        for (int k = 0; k < 4; ++k) {
            BODY* body = tesk::testing::makeBox(1.0 + k);
            if (k % 2 == 0) tesk::testing::colourBodyAndFaces(body);
            api_add_generic_named_attribute(body, "name", ("body-" + std::to_string(k)).c_str());
            if (k == 3) api_add_generic_named_attribute(body, "workplane", 1);
            ENTITY_LIST list;
            list.add(body);
            KernelData data;
            const outcome saved = api_save_entity_list_to_buffer(list, data.bytes);
            api_del_entity(body);
            if (!saved.ok()) throw std::runtime_error("the kernel does not save a body");
            out.push_back(std::move(data));
        }
        return out;
    }();
    return templates;
}

EntityRef entity(Random& random, std::int32_t kind, const std::vector<std::string>& path, std::size_t bodies) {
    EntityRef ref;
    ref.kind = kind;
    ref.instancePath = path;
    if (kind <= VertexEntity && bodies > 0) {
        ref.body = static_cast<std::uint32_t>(random.below(bodies));
        if (kind != BodyEntity) ref.element = static_cast<std::uint32_t>(random.below(6));
    } else if (kind > VertexEntity) {
        ref.id = "id-" + std::to_string(random.below(1000));
    }
    return ref;
}

class ModelMaker {
public:
    ModelMaker(const GeneratorOptions& options) : m_options(options), m_random(options.seed) {}

    std::vector<GeneratedFile> run(const std::string& stem) {
        Model main;
        main.signature = makeSignature(m_options.kind, m_options.markerAt);
        main.document.fileName = stem + "." + defaultEnding(m_options.kind);
        if (m_options.configurations > 0) main.document.activeConfiguration = "Config-0";
        Structure& s = main.structure;
        s.productName = stem;
        s.productConfigurationName = "Default";
        s.worldOrientation = static_cast<std::int32_t>(m_random.below(4));
        if (m_options.properties > 0) s.misc = structureMisc(false);

        const std::size_t partCount = std::max<std::size_t>(m_options.parts, 1);
        std::vector<std::uint32_t> partIds;
        for (std::size_t p = 0; p < partCount; ++p) partIds.push_back(addReference(s, "Part-" + std::to_string(p), true));

        const bool lonePart = m_options.depth <= 1;
        if (lonePart) {
            s.roots.push_back(instanceOf(partIds[0], "Part-0.1"));
            wrapLonePart(main, partIds[0], m_options.wrapByInstanceName);
        } else {
            buildAssemblies(s, partIds);
        }
        for (std::size_t c = 0; c < m_options.configurations; ++c) s.configurations.push_back(configuration(c, s));

        const bool apart = m_options.multiFile && hasPartFiles(m_options.kind) && !lonePart;
        std::vector<GeneratedFile> files;
        files.push_back({main.document.fileName, {}});
        for (std::uint32_t id : partIds) {
            Part part = makePart(id);
            if (!apart) {
                main.parts.push_back(std::move(part));
                continue;
            }
            Reference& ref = s.references[id - 1];
            const LineKind kind = partFileKind(m_options.kind);
            ref.file = FileName{ref.name + "." + partFileEnding(m_options.kind)};
            Model own;
            own.signature = makeSignature(kind, m_options.markerAt);
            own.document.fileName = ref.file->text;
            own.structure.references.push_back({});
            Reference& lone = own.structure.references.back();
            lone.id = 1;
            lone.name = ref.name;
            lone.storageName = ref.file->text;
            own.structure.roots.push_back(instanceOf(1, ref.name + ".1"));
            wrapLonePart(own, 1, m_options.wrapByInstanceName);
            part.reference = 1;
            own.parts.push_back(std::move(part));
            files.push_back({ref.file->text, std::move(own)});
        }
        if (m_options.rootVisualization) main.rootVisualization = rootVisualization();
        if (m_options.rootPmi > 0) main.rootPmi = pmi(m_options.rootPmi, {});
        if (m_options.written) main.written = written();
        if (m_options.scriptCalls > 0) main.script = script(partIds);
        files.front().model = std::move(main);
        return files;
    }

private:
    std::uint32_t addReference(Structure& s, const std::string& name, bool part) {
        Reference ref;
        ref.id = static_cast<std::uint32_t>(s.references.size() + 1);
        ref.name = name;
        ref.storageName = name + "." + (part ? partFileEnding(m_options.kind) : defaultEnding(m_options.kind));
        ref.part = part;
        if (m_random.chance(50)) ref.worldOrientation = static_cast<std::int32_t>(m_random.below(4));
        if (m_options.properties > 0) ref.misc = structureMisc(false);
        s.references.push_back(std::move(ref));
        return s.references.back().id;
    }

    Instance instanceOf(std::uint32_t target, const std::string& name) {
        Instance in;
        const std::size_t serial = ++m_instances;
        in.persistentId = "pid-" + std::to_string(serial);
        if (m_random.chance(50)) in.guid = "{" + std::to_string(m_random.next()) + "}";
        if (m_random.chance(30)) in.persistentName = "pn-" + std::to_string(serial);
        in.name = m_random.chance(20) ? std::string() : name;
        in.target = target;
        in.translation = {m_random.coordinate(), m_random.coordinate(), m_random.coordinate()};
        if (m_random.chance(30)) in.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        if (m_random.chance(40)) in.rgb = Rgb16{m_random.channel(), m_random.channel(), m_random.channel()};
        if (m_random.chance(20)) in.alpha = m_random.channel();
        in.hidden = m_random.chance(10);
        in.suppressed = m_random.chance(5);
        if (m_options.properties > 0) in.misc = structureMisc(true);
        return in;
    }

    // Levels of assemblies down to `depth - 1`, each level as wide as the parts allow; every
    // assembly of the deepest level gets a new part, the other parts land anywhere, and
    // `sharedUses` instances place parts a second time.
    void buildAssemblies(Structure& s, const std::vector<std::uint32_t>& partIds) {
        const std::size_t levels = m_options.depth - 1;
        const std::size_t widest = std::max<std::size_t>(1, partIds.size() / levels);
        std::vector<std::vector<std::uint32_t>> level(levels);
        level[0].push_back(addReference(s, "Assembly-0", false));
        for (std::size_t k = 1; k < levels; ++k) {
            const std::size_t width = std::min(widest, level[k - 1].size() * std::max<std::size_t>(m_options.children, 1));
            for (std::size_t a = 0; a < width; ++a) {
                const std::uint32_t id = addReference(s, "Assembly-" + std::to_string(k) + "-" + std::to_string(a), false);
                level[k].push_back(id);
                const std::uint32_t parent = level[k - 1][a % level[k - 1].size()];
                place(s, parent, id);
            }
        }
        std::vector<std::uint32_t> all;
        for (const auto& ids : level) all.insert(all.end(), ids.begin(), ids.end());
        std::size_t next = 0;
        for (std::uint32_t deepest : level.back()) {
            if (next < partIds.size()) place(s, deepest, partIds[next++]);
        }
        while (next < partIds.size()) place(s, all[m_random.below(all.size())], partIds[next++]);
        for (std::size_t u = 0; u < m_options.sharedUses; ++u) {
            place(s, all[m_random.below(all.size())], partIds[m_random.below(partIds.size())]);
        }
        s.roots.push_back(instanceOf(level[0][0], "Assembly-0.1"));
    }

    void place(Structure& s, std::uint32_t parent, std::uint32_t child) {
        const std::string name = s.references[child - 1].name + "." + std::to_string(m_instances + 1);
        s.references[parent - 1].instances.push_back(instanceOf(child, name));
    }

    Configuration configuration(std::size_t c, const Structure& s) {
        Configuration config;
        config.name = "Config-" + std::to_string(c);
        if (!s.roots.empty() && s.roots[0].persistentId) {
            const std::vector<std::string> path{*s.roots[0].persistentId};
            (c % 2 == 0 ? config.hides : config.suppresses).push_back(path);
        }
        return config;
    }

    std::vector<Property> properties(std::size_t count) {
        std::vector<Property> out;
        for (std::size_t p = 0; p < count; ++p) {
            out.push_back({"prop-" + std::to_string(p), static_cast<std::int32_t>(1 + m_random.below(5)),
                           p == 0 ? std::string("caf\\X\\E9") : "value-" + std::to_string(m_random.below(100))});
        }
        return out;
    }

    StructureMiscData structureMisc(bool instance) {
        StructureMiscData misc;
        if (instance) misc.configurationName = "Config-0";
        for (std::size_t g = 0; g < m_options.properties; ++g) {
            misc.userProperties.push_back({"group-" + std::to_string(g), properties(2)});
        }
        BimPropertyGroup bim{"bim", {}};
        bim.properties.push_back({"area", 2, "12.5", "m2", static_cast<std::int32_t>(m_random.below(421))});
        misc.bimProperties.push_back(std::move(bim));
        return misc;
    }

    VisuAttributes attributes(bool rich) {
        VisuAttributes a;
        a.rgb = Rgb16{m_random.channel(), m_random.channel(), m_random.channel()};
        if (m_random.chance(50)) a.alpha = m_random.channel();
        if (rich) {
            a.hidden = m_random.chance(10);
            a.font = VisuFont{"Arial", 3.5f, 1, 1.0f, 0.75f};
            VisuMaterial material;
            material.name = "steel";
            material.diffuseColor = VisuMaterial::Rgba{0.5f, 0.5f, 0.5f, 1.0f};
            material.diffuseCoefficient = 0.8f;
            VisuTexture texture;
            texture.kind = 3;
            texture.filePath = "steel.png";
            material.textures.push_back(texture);
            a.materials.push_back(std::move(material));
            a.lineAttribute = VisuLineAttribute{2, 0.25f};
        }
        return a;
    }

    std::vector<float> coordinates(std::size_t count) {
        std::vector<float> out(count);
        for (float& c : out) c = m_random.coordinate();
        return out;
    }

    VisuEdge edge(std::size_t points) {
        VisuEdge e;
        e.points = coordinates(3 * points);
        e.lineType = 1 + static_cast<std::int32_t>(m_random.below(3));
        for (std::size_t i = 0; i < points; ++i) e.indices.push_back(static_cast<std::int32_t>(i));
        if (m_random.chance(50)) e.attributes = attributes(false);
        return e;
    }

    VisuNode leafNode(std::int32_t type, const std::string& name) {
        VisuNode node;
        node.type = type;
        node.groupName = name;
        node.attributes = attributes(false);
        node.leaf.emplace();
        node.leaf->displayName = name;
        node.leaf->id = name;
        node.leaf->geometryType = 1 + static_cast<std::int32_t>(m_random.below(3));
        return node;
    }

    VisuNode mesh(const std::string& name, std::size_t faces) {
        VisuNode node = leafNode(5, name);
        node.leaf->mechanicalId = "mech-" + name;
        const std::size_t n = std::max<std::size_t>(m_options.verticesPerFace, 3);
        for (std::size_t f = 0; f < faces; ++f) {
            VisuFace face;
            face.vertices = coordinates(3 * n);
            face.normals = coordinates(3 * n);
            VisuPolygon polygon;
            polygon.type = 1 + static_cast<std::int32_t>(f % 3);
            for (std::size_t i = 0; i + 2 < n; ++i) {
                polygon.indices.insert(polygon.indices.end(), {0, static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(i + 2)});
            }
            face.polygons.push_back(std::move(polygon));
            if (m_random.chance(50)) face.attributes = attributes(false);
            node.leaf->faces.push_back(std::move(face));
        }
        node.leaf->edges.push_back(edge(4));
        return node;
    }

    VisuData visualization(std::uint32_t id) {
        VisuData v;
        v.units = 4;
        VisuNode root;
        root.type = 1;
        root.groupName = "part-" + std::to_string(id);
        root.attributes = attributes(true);
        root.transform = NodeTransform{std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}, std::nullopt};
        if (m_options.meshFaces > 0) root.children.push_back(mesh("mesh", m_options.meshFaces));
        for (std::size_t w = 0; w < m_options.wires; ++w) {
            VisuNode wire = leafNode(7, "wire-" + std::to_string(w));
            wire.leaf->edges.push_back(edge(3));
            root.children.push_back(std::move(wire));
        }
        for (std::size_t p = 0; p < m_options.pointSets; ++p) {
            VisuNode points = leafNode(9, "points-" + std::to_string(p));
            points.leaf->pointSets.push_back({coordinates(9), {0, 1, 2}, Rgb16{1, 2, 3}, std::nullopt});
            root.children.push_back(std::move(points));
        }
        for (std::size_t p = 0; p < m_options.pmiLeaves; ++p) {
            VisuNode note = leafNode(20, "pmi-" + std::to_string(p));
            note.leaf->edges.push_back(edge(2));
            VisuText text;
            text.text = "R\\X2\\00B0\\X0\\5";
            text.anchor = {m_random.coordinate(), m_random.coordinate(), 0};
            text.direction = {1, 0, 0};
            text.normal = {0, 0, 1};
            text.font = VisuFont{"Mono", 2.5f, std::nullopt, std::nullopt, std::nullopt};
            note.leaf->texts.push_back(std::move(text));
            note.leaf->linkedElements.push_back(entity(m_random, FaceEntity, {}, m_options.bodies));
            root.children.push_back(std::move(note));
        }
        v.scene.push_back(std::move(root));
        viewsAndCaptures(v, m_options.viewsAndCaptures);
        return v;
    }

    void viewsAndCaptures(VisuData& v, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            VisuView view;
            view.displayName = "View-" + std::to_string(k);
            view.id = "view-" + std::to_string(k);
            view.axis = ViewAxis{};
            view.annotationIds = {"pmi-0"};
            v.views.push_back(std::move(view));
            VisuCapture capture;
            capture.displayName = "Capture-" + std::to_string(k);
            capture.id = "capture-" + std::to_string(k);
            capture.active = k == 0;
            capture.hiddenText = "hidden";
            capture.clippingPlane = ViewAxis{};
            capture.clippingCoefficients = std::array<float, 4>{0, 0, 1, -5};
            capture.camera.type = 1 + static_cast<std::int32_t>(k % 2);
            capture.camera.name = "Camera-" + std::to_string(k);
            capture.camera.orientation = CameraOrientation{};
            capture.annotationIds = {"pmi-0"};
            capture.ftaConstructedGeometryIds = {"fta-0"};
            capture.bodies.push_back(entity(m_random, BodyEntity, {}, m_options.bodies));
            v.captures.push_back(std::move(capture));
        }
    }

    // Scene roots (depth 1) down to depth 5 and below, as the root-assembly cut reads them.
    VisuData rootVisualization() {
        VisuData v;
        VisuNode top;
        top.groupName = "root";
        for (int a = 0; a < 2; ++a) {
            VisuNode d2;
            d2.groupName = "d2-" + std::to_string(a);
            if (a == 0) d2.transform = NodeTransform{std::nullopt, Vec3f{10, 0, 0}};
            VisuNode d3, d4;
            d3.groupName = "d3";
            d4.groupName = "d4";
            d4.children.push_back(mesh("d5-" + std::to_string(a), 1));
            d4.children.back().children.push_back(mesh("d6", 1));
            d3.children.push_back(std::move(d4));
            d2.children.push_back(std::move(d3));
            top.children.push_back(std::move(d2));
        }
        v.scene.push_back(std::move(top));
        viewsAndCaptures(v, std::max<std::size_t>(m_options.viewsAndCaptures, 1));
        return v;
    }

    PmiData pmi(std::size_t count, const std::vector<std::string>& path) {
        PmiData data;
        for (std::size_t a = 0; a < count; ++a) {
            PmiAnnotation note;
            note.id = "pmi-" + std::to_string(a);
            note.name = "Annotation " + std::to_string(a);
            note.category = static_cast<std::int32_t>(a % 6);
            note.type = 1 + static_cast<std::int32_t>(m_random.below(17));
            note.text = "\\X2\\2300\\X0\\10";
            if (a % 2 == 0) note.value = m_random.real();
            if (a % 3 == 0) note.unit = 1 + static_cast<std::int32_t>(m_random.below(14));
            note.linkedElements.push_back(entity(m_random, EdgeEntity, path, m_options.bodies));
            data.annotations.push_back(std::move(note));
        }
        return data;
    }

    MiscData misc(std::size_t n) {
        MiscData m;
        for (std::size_t k = 0; k < n; ++k) {
            const std::string s = std::to_string(k);
            m.userProperties.push_back({"user-" + s, properties(2)});
            m.bimProperties.push_back({"bim-" + s, {{"volume", 2, "3", "m3", 7}}});
            m.groups.push_back({"group-" + s, properties(1)});
            Wcs wcs;
            if (k % 2 == 0) wcs.axis = WcsAxis{};
            if (k % 3 == 0) wcs.color = std::array<std::uint32_t, 4>{70000, 2, 3, 4};
            wcs.active = k == 0;
            wcs.id = "wcs-" + s;
            wcs.name = "WCS " + s;
            wcs.shown = true;
            wcs.layer = static_cast<std::int32_t>(k);
            m.coordinateSystems.push_back(std::move(wcs));
            Layer layer;
            layer.id = static_cast<std::int32_t>(k);
            if (k % 2 == 0) layer.name = "Layer " + s;
            if (k % 2 == 1) layer.rgb = Rgb16{1, 2, 3};
            layer.current = k == 0;
            layer.entities.push_back(entity(m_random, BodyEntity, {}, m_options.bodies));
            m.layers.push_back(std::move(layer));
            m.layerFilters.push_back({"filter-" + s, static_cast<std::int32_t>(k % 3), k == 0, {static_cast<std::int32_t>(k)}});
            Material material;
            material.name = "Material " + s;
            material.partLevel = k % 2 == 0;
            material.density = MaterialValue{7850, MaterialUnit{1, -3, 0, 0, "kg/m3"}};
            material.poissonsRatio = MaterialValue{0.3, {}};
            material.entities.push_back(entity(m_random, BodyEntity, {}, m_options.bodies));
            m.materials.push_back(std::move(material));
            m.noteParameters.push_back({"notes-" + s, properties(1)});
            Symmetry symmetry;
            symmetry.transformMode = static_cast<std::int32_t>(k % 3);
            if (k % 2 == 0) symmetry.transform = Placement{};
            if (k % 2 == 1) symmetry.linkedElement = entity(m_random, FaceEntity, {}, m_options.bodies);
            m.symmetries.push_back(std::move(symmetry));
            m.displaySets.push_back({"set-" + s, k == 0, {entity(m_random, VisuElementEntity, {}, 0)}});
        }
        return m;
    }

    Part makePart(std::uint32_t id) {
        Part part;
        part.reference = id;
        const auto& templates = bodyTemplates();
        for (std::size_t b = 0; b < m_options.bodies; ++b) part.bodies.push_back({templates[(id + b) % templates.size()]});
        if (m_options.meshFaces + m_options.wires + m_options.pointSets + m_options.pmiLeaves + m_options.viewsAndCaptures > 0) {
            part.visualization = visualization(id);
        }
        if (m_options.pmi > 0) part.pmi = pmi(m_options.pmi, {});
        for (std::size_t f = 0; f < m_options.features; ++f) {
            Feature feature;
            feature.id = "feature-" + std::to_string(f);
            feature.name = "Hole " + std::to_string(f);
            feature.kind = static_cast<std::int32_t>(f % 8);
            feature.diameter = 2.5 + static_cast<double>(f);
            feature.depth = 10;
            if (feature.kind == 1) feature.angleDegrees = 3;
            if (f % 2 == 0) feature.bottomType = 1 + static_cast<std::int32_t>(f % 3);
            feature.faces.push_back(entity(m_random, FaceEntity, {}, m_options.bodies));
            part.features.push_back(std::move(feature));
        }
        if (m_options.misc > 0) part.misc = misc(m_options.misc);
        for (std::size_t l = 0; l < m_options.logLines; ++l) part.log.push_back("part " + std::to_string(id) + " line " + std::to_string(l));
        return part;
    }

    WriterRecord written() {
        WriterRecord w;
        w.legacyOptions = {{"TeskVersion", IntegerOption, "33"}, {"Tolerance", RealOption, "0.001"},
                           {"KeepColors", FlagOption, "true"}, {"Author", TextOption, "generator"}};
        w.options.push_back({"QOBOstStepExportOptions", {{"Version", IntegerOption, "3"}, {"Units", IntegerOption, "4"}}});
        w.units = 4;
        w.saveVersion = "33";
        return w;
    }

    Script script(const std::vector<std::uint32_t>& partIds) {
        Script s;
        for (std::size_t c = 0; c < m_options.scriptCalls; ++c) {
            ScriptCall call;
            call.call = c % 2 == 0 ? "QOBOstProductStructureImporter::ImportWithPolicy" : "QOBOstTeskPartImporter::Import";
            if (c % 2 == 1) call.reference = partIds[c % partIds.size()];
            call.progress = {0.25, 0.5, 1};
            call.delayMs = static_cast<std::uint32_t>(c);
            call.log = {"engine line " + std::to_string(c)};
            call.warnings = {"engine warning " + std::to_string(c)};
            s.calls.push_back(std::move(call));
            ScriptFailure failure;
            failure.call = "QOBOstTeskPartImporter::Import";
            failure.reference = partIds[c % partIds.size()];
            failure.nth = 1;
            failure.errorId = 1000 + static_cast<std::int32_t>(c);
            failure.request = "Import";
            failure.advice = "Check the file";
            failure.diagnostic = "generated failure";
            if (c % 2 == 1) failure.legacyResult = LegacyResult{0x1000011, 0x1000000, "valid box"};
            s.failures.push_back(std::move(failure));
            s.spooler.waits.push_back({partIds[c % partIds.size()], static_cast<std::uint32_t>(c % 3)});
        }
        return s;
    }

    const GeneratorOptions& m_options;
    Random m_random;
    std::size_t m_instances = 0;
};

}  // namespace

std::string defaultEnding(LineKind kind) {
    switch (kind) {
    case LineKind::Tesk: return "kvb";
    case LineKind::VelkorV4: return "vlk4";
    case LineKind::VelkorV5Part: return "vlkpart";
    case LineKind::VelkorV5Product: return "vlkproduct";
    case LineKind::VelkorV5Visu: return "qvr";
    case LineKind::CreoPart: return "prt";
    case LineKind::CreoAssembly: return "asm";
    case LineKind::Nx: return "prt";
    case LineKind::SolidEdge: return "asm";
    case LineKind::Inventor: return "iam";
    case LineKind::Iges: return "igs";
    case LineKind::Jt: return "jt";
    case LineKind::ParasolidText: return "x_t";
    case LineKind::ParasolidBinary: return "x_b";
    case LineKind::GriveltPart: return "grvpart";
    case LineKind::GriveltAssembly: return "grvasm";
    case LineKind::Step: return "stp";
    case LineKind::Stl: return "stl";
    case LineKind::VdaFs: return "vda";
    case LineKind::Xqrm: return "xqrm";
    }
    return "model";
}

bool hasPartFiles(LineKind kind) {
    switch (kind) {
    case LineKind::VelkorV5Product:
    case LineKind::Inventor:
    case LineKind::GriveltAssembly:
    case LineKind::CreoAssembly:
    case LineKind::SolidEdge:
    case LineKind::Nx:
    case LineKind::Jt:
        return true;
    default:
        return false;
    }
}

LineKind partFileKind(LineKind kind) {
    switch (kind) {
    case LineKind::VelkorV5Product: return LineKind::VelkorV5Part;
    case LineKind::GriveltAssembly: return LineKind::GriveltPart;
    case LineKind::CreoAssembly: return LineKind::CreoPart;
    default: return kind;
    }
}

std::string partFileEnding(LineKind kind) {
    switch (kind) {
    case LineKind::SolidEdge: return "par";
    case LineKind::Inventor: return "ipt";
    default: return defaultEnding(partFileKind(kind));
    }
}

void wrapLonePart(Model& model, std::uint32_t referenceId, bool byInstanceName) {
    Structure& s = model.structure;
    if (byInstanceName) {
        if (s.roots.size() != 1) throw std::logic_error("a wrapped part has one root instance");
        s.roots[0].name = std::string(kDummyInstanceName);
        s.roots[0].target = referenceId;
    } else {
        s.productName = std::string(kDummyProductName);
    }
}

std::vector<GeneratedFile> generateSet(const GeneratorOptions& options, const std::string& stem) {
    return ModelMaker(options).run(stem);
}

std::vector<std::filesystem::path> writeSet(const std::vector<GeneratedFile>& set, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    for (const GeneratedFile& file : set) {
        written.push_back(folder / file.name);
        writeModelFile(file.model, written.back());
    }
    return written;
}

}  // namespace ostrel::model
