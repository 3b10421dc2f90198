/*
 * Builds models from a set of options and a seed, either as one file or as a main file with one
 * file per part, and writes them to a folder. ModelMaker first lays out the structure, with parts
 * numbered before assemblies, then fills the parts, then adds the root data, and puts the finished
 * main model into the first slot of the result. Random values come from a generator seeded once,
 * so the order of calls is part of the outcome: an added or moved draw changes the values after
 * it. Kernel bodies are made once per process and copied into the parts.
 */
#include "ostrel/model/generator.h"

#include <fstream>
#include <stdexcept>

#include "generator_sections.h"
#include "ostrel/model/model_io.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

namespace ostrel::model {
namespace {

using detail::Random;

constexpr const char* kWorkplaneMark = "QOBATTRIB_WORKPLANE";

// Kernel file data of a few bodies, made once through the kernel: boxes with colours, a
// named attribute and a workplane mark: the integer attribute the engine gives the workplanes
// it imports.
const std::vector<KernelData>& bodyTemplates() {
    // Built at the first call and kept for the process; C++ lets one thread build while others
    // wait. If the builder throws, the next call tries again.
    static const std::vector<KernelData> templates = [] {
        std::vector<KernelData> out;
        tesk::testing::ModellerScope modeller;
        if (!modeller.ok()) throw std::runtime_error("the kernel's modeller does not start");
        for (int k = 0; k < 4; ++k) {
            BODY* body = tesk::testing::makeBox(1.0 + k);
            if (k % 2 == 0) tesk::testing::colourBodyAndFaces(body);
            api_add_generic_named_attribute(body, "name", ("body-" + std::to_string(k)).c_str());
            if (k == 3) api_add_generic_named_attribute(body, kWorkplaneMark, 1);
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

// Makes one set: run is meant to be called once per object, as m_instances and the random state
// carry on from call to call. The options are held by reference and must outlive the object, as
// they do in generateSet.
class ModelMaker {
public:
    ModelMaker(const GeneratorOptions& options)
        : m_options(options), m_random(options.seed), m_sections(m_random, options) {}

    std::vector<GeneratedFile> run(const std::string& stem) {
        Model main;
        main.signature = makeSignature(m_options.kind, m_options.markerAt);
        main.document.fileName = stem + "." + defaultEnding(m_options.kind);
        if (m_options.configurations > 0) main.document.activeConfiguration = "Config-0";
        Structure& s = main.structure;
        s.productName = stem;
        s.productConfigurationName = "Default";
        s.worldOrientation = static_cast<std::int32_t>(m_random.below(4));
        if (m_options.properties > 0) s.misc = m_sections.structureMisc(false);

        const std::size_t partCount = std::max<std::size_t>(m_options.parts, 1);
        std::vector<std::uint32_t> partIds;
        for (std::size_t p = 0; p < partCount; ++p)
            partIds.push_back(addReference(s, "Part-" + std::to_string(p), true));

        const bool lonePart = m_options.depth <= 1;
        if (lonePart) {
            s.roots.push_back(instanceOf(partIds[0], "Part-0.1"));
            wrapLonePart(main, partIds[0], m_options.wrapByInstanceName);
        } else {
            buildAssemblies(s, partIds);
        }
        // Comes after the roots are in place, because a configuration takes its path from the
        // first root's persistent id.
        for (std::size_t c = 0; c < m_options.configurations; ++c) s.configurations.push_back(configuration(c, s));
        for (std::size_t f = 0; f < m_options.missingFiles; ++f)
            s.missingFiles.push_back("missing-" + std::to_string(f) + ".prt");

        const bool apart = m_options.multiFile && hasPartFiles(m_options.kind) && !lonePart;
        std::vector<GeneratedFile> files;
        // Holds the first place for the main file; its model is moved in at the end, once the root
        // sections, the record and the script are added.
        files.push_back({main.document.fileName, {}});
        for (std::uint32_t id : partIds) {
            // Made with the number from the main model, which varies the bodies and content from
            // part to part; the renumbering for a file of its own comes after.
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
            // Both the part and its annotation sets still hold the main model's number; left
            // unchanged, 3 would point past the single reference of this file.
            part.reference = 1;
            for (PmiAnnotationSet& set : part.pmi.sets) set.reference = 1;
            own.parts.push_back(std::move(part));
            files.push_back({ref.file->text, std::move(own)});
        }
        if (m_options.rootVisualization) main.rootVisualization = m_sections.rootVisualization();
        if (m_options.rootPmi > 0) {
            const Instance& root = s.roots.front();
            // instanceOf sets persistentId on each instance, so it can be dereferenced here. The
            // path is one id long because the root has no parent.
            main.rootPmi = m_sections.pmi(m_options.rootPmi, root.target, {*root.persistentId});
            for (std::size_t l = 0; l < m_options.logLines; ++l)
                main.rootLog.push_back("root PMI line " + std::to_string(l));
        }
        if (m_options.written) main.written = written();
        if (m_options.scriptCalls > 0) main.script = script(partIds);
        files.front().model = std::move(main);
        return files;
    }

private:
    // Adds a reference whose id is its position plus 1, so that references[id - 1] finds it again.
    // References must therefore only be appended, not removed or sorted.
    std::uint32_t addReference(Structure& s, const std::string& name, bool part) {
        Reference ref;
        ref.id = static_cast<std::uint32_t>(s.references.size() + 1);
        ref.name = name;
        ref.storageName = name + "." + (part ? partFileEnding(m_options.kind) : defaultEnding(m_options.kind));
        ref.part = part;
        if (m_random.chance(50)) ref.worldOrientation = static_cast<std::int32_t>(m_random.below(4));
        if (m_options.properties > 0) ref.misc = m_sections.structureMisc(false);
        s.references.push_back(std::move(ref));
        return s.references.back().id;
    }

    // The serial starts at 1 and makes the persistent id unique within a set; instances with a
    // serial divisible by 3 also get a persistent name.
    Instance instanceOf(std::uint32_t target, const std::string& name) {
        Instance in;
        const std::size_t serial = ++m_instances;
        in.persistentId = "pid-" + std::to_string(serial);
        if (m_random.chance(50)) in.guid = "{" + std::to_string(m_random.next()) + "}";
        if (serial % 3 == 0) in.persistentName = "pn-" + std::to_string(serial);
        in.name = m_random.chance(20) ? std::string() : name;
        in.target = target;
        // A braced list is evaluated from left to right, which fixes the draws as x, y, z; passed
        // as function arguments they could be drawn in another order and the same seed would give
        // another model.
        in.translation = {m_random.coordinate(), m_random.coordinate(), m_random.coordinate()};
        if (m_random.chance(30)) in.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        if (m_random.chance(40)) in.rgb = Rgb16{m_random.channel(), m_random.channel(), m_random.channel()};
        if (m_random.chance(20)) in.alpha = m_random.channel();
        in.hidden = m_random.chance(10);
        in.suppressed = m_random.chance(5);
        if (m_options.properties > 0) in.misc = m_sections.structureMisc(true);
        return in;
    }

    // Levels of assemblies down to `depth - 1`, each level as wide as the parts allow; every
    // assembly of the deepest level gets a new part, the other parts land anywhere, and
    // `sharedUses` instances place parts a second time.
    void buildAssemblies(Structure& s, const std::vector<std::uint32_t>& partIds) {
        // Needs depth 2 or more, which run ensures, or the division below would be by zero. With
        // depth 4, 10 parts and 2 children: 3 levels, widest 10 / 3 = 3, widths 1, min(3, 2) = 2
        // and min(3, 4) = 3.
        const std::size_t levels = m_options.depth - 1;
        const std::size_t widest = std::max<std::size_t>(1, partIds.size() / levels);
        std::vector<std::vector<std::uint32_t>> level(levels);
        level[0].push_back(addReference(s, "Assembly-0", false));
        for (std::size_t k = 1; k < levels; ++k) {
            const std::size_t width = std::min(widest,
                                               level[k - 1].size() * std::max<std::size_t>(m_options.children, 1));
            for (std::size_t a = 0; a < width; ++a) {
                const std::uint32_t id = addReference(s, "Assembly-" + std::to_string(k) + "-" + std::to_string(a),
                                                      false);
                level[k].push_back(id);
                // Spreads the new assemblies evenly over the level above: with 2 parents, children
                // 0, 1 and 2 go to parents 0, 1 and 0. Parents come from a level already made, so
                // no cycle can arise.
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
        // Created last, so the root has the highest serial of the main structure: with one part
        // under one assembly and no shared uses, the part gets pid-1 and the root pid-2.
        s.roots.push_back(instanceOf(level[0][0], "Assembly-0.1"));
    }

    void place(Structure& s, std::uint32_t parent, std::uint32_t child) {
        // m_instances + 1 is the serial that instanceOf takes next, so the number in the name and
        // the persistent id agree: Part-2.5 goes with pid-5. Nothing may create an instance
        // between the two lines.
        const std::string name = s.references[child - 1].name + "." + std::to_string(m_instances + 1);
        s.references[parent - 1].instances.push_back(instanceOf(child, name));
    }

    Configuration configuration(std::size_t c, const Structure& s) {
        Configuration config;
        config.name = "Config-" + std::to_string(c);
        // A path is a list of persistent ids; this one names the root alone. Even configurations
        // hide it, odd ones suppress it.
        if (!s.roots.empty() && s.roots[0].persistentId) {
            const std::vector<std::string> path{*s.roots[0].persistentId};
            (c % 2 == 0 ? config.hides : config.suppresses).push_back(path);
        }
        return config;
    }

    Part makePart(std::uint32_t id) {
        Part part;
        part.reference = id;
        const auto& templates = bodyTemplates();
        // Starts at the template of the part's number and wraps after 4: part 3 with 2 bodies
        // takes templates 3 and 0.
        for (std::size_t b = 0; b < m_options.bodies; ++b)
            part.bodies.push_back({templates[(id + b) % templates.size()]});
        if (m_options.meshFaces + m_options.wires + m_options.pointSets + m_options.pmiLeaves +
                m_options.viewsAndCaptures >
            0) {
            part.visualization = m_sections.partVisualization(id);
        }
        if (m_options.pmi > 0) part.pmi = m_sections.pmi(m_options.pmi, id, {});
        if (m_options.features > 0) part.manufacturing = m_sections.manufacturing(m_options.features);
        if (m_options.misc > 0) part.misc = m_sections.misc(m_options.misc);
        for (std::size_t l = 0; l < m_options.logLines; ++l)
            part.log.push_back("part " + std::to_string(id) + " line " + std::to_string(l));
        return part;
    }

    WriterRecord written() {
        WriterRecord w;
        w.legacyOptions = {{"TeskVersion", IntegerOption, "33"},
                           {"Tolerance", RealOption, "0.001"},
                           {"KeepColors", FlagOption, "true"},
                           {"Author", TextOption, "generator"}};
        w.options.push_back(
            {"QOBOstStepExportOptions", {{"Version", IntegerOption, "3"}, {"Units", IntegerOption, "4"}}});
        w.legacyOptions.push_back({"Title", WideTextOption, "Gr\u00fc\u00dfe"});
        w.legacyOptions.push_back({"Unset", NoValueOption, ""});
        w.units = 4;
        w.sourceUnits = 8;
        w.saveVersion = "33";
        w.call = "QOBIConverter::Convert";
        return w;
    }

    Script script(const std::vector<std::uint32_t>& partIds) {
        Script s;
        // Calls alternate by index. With 2 calls, 0 gives a structure import and a failure for the
        // main conversion; 1 gives a part import with a reference and a failure with a legacy
        // result, a legacy answer and a failed result.
        for (std::size_t c = 0; c < m_options.scriptCalls; ++c) {
            ScriptCall call;
            call.call = c % 2 == 0 ? "QOBOstProductStructureImporter::ImportWithPolicy"
                                   : "QOBOstTeskPartImporter::Import";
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
            if (c % 3 == 1) failure.legacyAnswer = "throw";
            if (c % 2 == 0) failure.conversion = "main";
            if (c % 2 == 1) failure.failedResult = true;
            s.failures.push_back(std::move(failure));
            s.spooler.waits.push_back({partIds[c % partIds.size()], static_cast<std::uint32_t>(c % 3)});
        }
        return s;
    }

    const GeneratorOptions& m_options;
    Random m_random;
    // Declared after m_random because members are built in this order and the constructor hands it
    // m_random.
    detail::SectionMaker m_sections;
    std::size_t m_instances = 0;
};

}  // namespace

// Solid Edge and Inventor get their assembly endings here, asm and iam; partFileEnding gives their
// parts par and ipt. The ending alone does not fix the kind: NX and Creo share prt.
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
        case LineKind::Pdf3d: return "pdf";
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
        case LineKind::Jt: return true;
        default: return false;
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

// Marks a structure as a single part in a wrapper, by the root instance's name or by the product
// name. The first way needs exactly one root, so roots have to be added before the call. The
// second leaves the roots as they are and does not use referenceId.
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

// Changes a copy and leaves parts, depth, bodies and mesh faces, among others, as the caller set
// them. Two of an item covers both sides where content alternates between even and odd index, as
// in configurations and script calls.
GeneratorOptions withEverySection(GeneratorOptions o) {
    o.wires = o.pointSets = o.pmiLeaves = o.viewsAndCaptures = 1;
    o.pmi = o.features = o.misc = o.logLines = o.properties = o.configurations = o.missingFiles = 2;
    o.rootVisualization = true;
    o.rootPmi = 2;
    o.written = true;
    o.scriptCalls = 2;
    return o;
}

std::vector<GeneratedFile> generateSet(const GeneratorOptions& options, const std::string& stem) {
    return ModelMaker(options).run(stem);
}

// The folder is created with its parents if missing, and an existing one is accepted. Paths come
// back in the order of the set, so for a set from generateSet the main file is first.
std::vector<std::filesystem::path> writeSet(const std::vector<GeneratedFile>& set,
                                            const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    for (const GeneratedFile& file : set) {
        written.push_back(folder / file.name);
        writeModelFile(file.model, written.back());
    }
    return written;
}

}  // namespace ostrel::model
