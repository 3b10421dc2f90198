#pragma once
// Round trips through the real worker: a generated model imported through one format and
// generation, what the import received exported through a format and generation, the written
// file imported again through the first import's generation, and the two streams compared as
// far as the export's road carries. What each road carries is the table below.
#include <algorithm>
#include <cmath>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/testing/test_folder.h"
#include "core/frame/testing/test_names.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "parent/import_run.h"
#include "parent/received_stream.h"
#include "parent/stream_comparison.h"
#include "parent/worker_client.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/options/import_records.h"

namespace roundtrip {

using ostrel::model::LineKind;

constexpr int kNewer = 0;  // interface numbers
constexpr int kOlder = 1;
constexpr std::chrono::milliseconds kCommandTime{60000};

enum class ExportFormat { Tesk, VelkorV4, VelkorV5, Parasolid, Iges, Step, VdaFs, Xqrm, Pdf3d };

struct ExportTarget {
    ExportFormat format;
    const char* name;
    const char* ending;  // of the written file; an assembly ending where the format has one
    std::function<zqk::FormatOptionsPtr()> options;
};

inline const std::vector<ExportTarget>& exportTargets() {
    static const std::vector<ExportTarget> targets{
        {ExportFormat::Tesk, "TESK", ".akvb", [] { return std::make_shared<zqk::exp::OptionsTesk>(); }},
        // With its options the older API flattens VELKOR V4.
        {ExportFormat::VelkorV4, "VelkorV4", ".vlk4", [] { return std::make_shared<zqk::exp::OptionsVelkorV4>(); }},
        {ExportFormat::VelkorV5, "VelkorV5", ".vlkproduct",
         [] { return std::make_shared<zqk::exp::OptionsVelkorV5>(); }},
        // With Parasolid options the older API writes metre.
        {ExportFormat::Parasolid, "Parasolid", ".x_t", [] { return std::make_shared<zqk::exp::OptionsParasolid>(); }},
        {ExportFormat::Iges, "IGES", ".igs", [] { return std::make_shared<zqk::exp::OptionsIGES>(); }},
        {ExportFormat::Step, "STEP", ".stp", [] { return std::make_shared<zqk::exp::OptionsSTEP>(); }},
        {ExportFormat::VdaFs, "VDAFS", ".vda", {}},
        {ExportFormat::Xqrm, "XQRM", ".xqrm", [] { return std::make_shared<zqk::exp::OptionsXQRM>(); }},
        {ExportFormat::Pdf3d, "PDF3D", ".pdf", [] { return std::make_shared<zqk::exp::OptionsPDF>(); }},
    };
    return targets;
}

struct ImportSource {
    LineKind kind;
    const char* name;
};

// Every import format: the shared Creo, NX and Solid Edge importer once per format.
inline const std::vector<ImportSource>& importSources() {
    static const std::vector<ImportSource> sources{
        {LineKind::Tesk, "TESK"},
        {LineKind::VelkorV4, "VelkorV4"},
        {LineKind::VelkorV5Product, "VelkorV5"},
        {LineKind::CreoAssembly, "Creo"},
        {LineKind::Nx, "NX"},
        {LineKind::SolidEdge, "SolidEdge"},
        {LineKind::Inventor, "Inventor"},
        {LineKind::Iges, "IGES"},
        {LineKind::Jt, "JT"},
        {LineKind::ParasolidText, "Parasolid"},
        {LineKind::GriveltAssembly, "Grivelt"},
        {LineKind::Step, "STEP"},
        {LineKind::Stl, "STL"},
        {LineKind::VdaFs, "VDAFS"},
        {LineKind::Xqrm, "XQRM"},
    };
    return sources;
}

// What each road carries from the first import to the re-import.
inline parent::RoadCarriage carriageOf(int importInterface, int exportInterface, ExportFormat format) {
    parent::RoadCarriage road;
    // An older import makes its structure up from the file by the format's import mode (all
    // bodies as one part named after the file, or the E-BOM's names), so of an older round
    // trip only the set of bodies is compared.
    road.bodySetOnly = importInterface == kOlder;
    // Reference colours: the newer API hands the engine's 16-bit channels on unchanged, the
    // older import gives bytes of the kernel's unit colours, and the older engine reads and
    // writes a model file's channels as fractions of 65535.
    const auto byte = [](double channel) { return std::min(channel, 255.0); };
    const auto sixteenBitToByte = [](double channel) { return std::round(channel * 255 / 65535); };
    if (exportInterface == kOlder) {
        // Models, references, transforms, names, RGB, transparency, bodies with their
        // attributes.
        road.flattened = format == ExportFormat::VelkorV4 || format == ExportFormat::VdaFs;
        road.wrappedInProduct = true;
        road.firstChannel = byte;
        if (importInterface == kNewer) road.secondChannel = sixteenBitToByte;
        return road;
    }
    // Also instance names by the naming rule, hidden and suppressed, world orientation, user
    // and BIM property groups, coordinate systems, visualization and graphic PMI; never
    // captures, visualization materials or textures, layers, semantic PMI or manufacturing
    // features.
    road.instanceNamesByRule = true;
    road.hiddenAndSuppressed = true;
    road.worldOrientation = true;
    road.propertyGroups = true;
    road.coordinateSystems = true;
    // An older import's blocks are the import mode's own (see above), so visualization, which
    // goes by block, is compared only where the first import was a newer one.
    road.visualization = importInterface == kNewer;
    road.graphicPmi = importInterface == kNewer;
    return road;
}

// The generated model: many parts, a deep tree, shared blocks, colours and alpha, misc data,
// coordinate systems, visualization with graphic PMI.
inline ostrel::model::GeneratorOptions modelOptions(LineKind kind) {
    ostrel::model::GeneratorOptions options;
    options.kind = kind;
    options.seed = 7;
    options.parts = 6;
    options.depth = 4;
    options.sharedUses = 3;
    options.bodies = 2;
    options.meshFaces = 2;
    options.pmiLeaves = 1;
    // Of the type the newer export writes as PMI: one of another type loses its PMI there.
    options.pmiLeafType = 10;
    options.viewsAndCaptures = 1;
    options.misc = 1;
    options.properties = 1;
    options.rootVisualization = true;
    return options;
}

// A record that keeps hidden and suppressed instances, where its format has the choice.
template <class Record>
std::shared_ptr<Record> keepingEverything() {
    auto record = std::make_shared<Record>();
    if constexpr (requires { record->setHiddenEntitiesMode(zqk::ETranslateHiddenEntitiesModeType(1)); })
        record->setHiddenEntitiesMode(zqk::ETranslateHiddenEntitiesModeType(1));
    if constexpr (requires { record->setSuppressedEntitiesMode(zqk::ETranslateSuppressedEntitiesModeType(1)); })
        record->setSuppressedEntitiesMode(zqk::ETranslateSuppressedEntitiesModeType(1));
    return record;
}

// One record of every import format, so the older importers keep assemblies (without its
// record an older importer takes the file's bodies as one part) and no importer leaves hidden
// or suppressed instances out; each reads only its own. With `visualization` (a newer import),
// the records of the formats that read visualization beside geometry ask for both; the others
// would read visualization instead of geometry, and an older importer's record would change
// its import mode, so they ask for geometry alone.
inline std::vector<zqk::FormatOptionsPtr> importRecords(bool visualization) {
    using namespace zqk::imp;
    const auto make = [visualization]<class Record>(Record*) -> zqk::FormatOptionsPtr {
        auto record = keepingEverything<Record>();
        if constexpr (requires {
                          record->setImportVisualization(true);
                          record->setImportGeometry(true);
                      }) {
            // XQRM reads no geometry unless asked.
            if (visualization || std::is_same_v<Record, OptionsXQRM>) record->setImportGeometry(true);
            if (visualization) record->setImportVisualization(true);
        }
        return record;
    };
    return {make(static_cast<OptionsParasolid*>(nullptr)), make(static_cast<OptionsVelkorV5*>(nullptr)),
            make(static_cast<OptionsVelkorV4*>(nullptr)),  make(static_cast<OptionsIGES*>(nullptr)),
            make(static_cast<OptionsSTEP*>(nullptr)),      make(static_cast<OptionsCreo*>(nullptr)),
            make(static_cast<OptionsNX*>(nullptr)),        make(static_cast<OptionsGrivelt*>(nullptr)),
            make(static_cast<OptionsSolidEdge*>(nullptr)), make(static_cast<OptionsJT*>(nullptr)),
            make(static_cast<OptionsInventor*>(nullptr)),  make(static_cast<OptionsXQRM*>(nullptr))};
}

// The formats whose newer import reads visualization beside geometry when asked (above): a
// round trip compares visualization where both the source and the written file are of them.
inline bool readsVisualizationWithGeometry(LineKind kind) {
    return kind == LineKind::Step || kind == LineKind::Nx || kind == LineKind::Jt || kind == LineKind::Xqrm;
}
inline bool readsVisualizationWithGeometry(ExportFormat format) {
    return format == ExportFormat::Step || format == ExportFormat::Xqrm;
}

// What an import received: the arrivals, and the objects themselves (block geometry with its
// buffer) to send back.
struct Received {
    std::optional<zqk::Result> result;
    std::vector<parent::Arrival> arrivals;
    std::vector<std::shared_ptr<zqk::IExchangeObject>> objects;
};

inline zqk::ExcMiscData groupsOf(const std::optional<ostrel::model::StructureMiscData>& misc) {
    zqk::ExcMiscData data;
    if (!misc) return data;
    for (const auto& group : misc->userProperties) {
        auto made = std::make_shared<zqk::ExcMiscPropertiesGroup>();
        made->setName(mp::utf8ToWide(group.name));
        for (const auto& property : group.properties) {
            zqk::ExcMiscProperty p;
            p.setName(mp::utf8ToWide(property.name));
            p.setType(zqk::ExcMiscPropertyType(property.type));
            p.setValue(mp::utf8ToWide(property.value));
            made->addProperty(std::move(p));
        }
        data.addGroup(made);
    }
    for (const auto& group : misc->bimProperties) {
        auto made = std::make_shared<zqk::ExcMiscPropertiesGroup>();
        made->setName(mp::utf8ToWide(group.name));
        made->setBim(true);
        for (const auto& property : group.properties) {
            zqk::ExcMiscProperty p;
            p.setName(mp::utf8ToWide(property.name));
            p.setType(zqk::ExcMiscPropertyType(property.type));
            p.setValue(mp::utf8ToWide(property.value));
            p.setUnit(mp::utf8ToWide(property.unit));
            p.setValueType(zqk::ExcMiscPropertyValueType(property.valueType));
            made->addProperty(std::move(p));
        }
        data.addGroup(made);
    }
    return data;
}

inline std::shared_ptr<zqk::ExcBlockReference> referenceOf(const ostrel::model::Instance& instance) {
    auto reference = std::make_shared<zqk::ExcBlockReference>();
    reference->setBlockId(instance.target);
    reference->setName(mp::utf8ToWide(instance.name));
    zqk::ExcTransformation transformation;
    zqk::ExcMatrix3d affine;
    for (std::size_t i = 0; i < 3; ++i)
        affine[i] = zqk::ExcVector3d(instance.matrix[3 * i], instance.matrix[3 * i + 1], instance.matrix[3 * i + 2]);
    transformation.setAffine(affine);
    transformation.setTranslation(
        zqk::ExcVector3d(instance.translation[0], instance.translation[1], instance.translation[2]));
    reference->setTransformation(transformation);
    zqk::ExcColor color;
    if (instance.rgb) {
        color.setHasRGB(true);
        for (std::size_t i = 0; i < 3; ++i) color[i] = (*instance.rgb)[i];
    }
    if (instance.alpha) {
        color.setHasAlpha(true);
        color[3] = *instance.alpha;
    }
    reference->setColor(color);
    reference->setHidden(instance.hidden);
    reference->setSuppressed(instance.suppressed);
    return reference;
}

inline parent::Arrival structureArrival(const ostrel::model::Model& model) {
    auto structure = std::make_shared<zqk::ExcProductStructure>();
    structure->setProductName(mp::utf8ToWide(model.structure.productName));
    structure->setUnits(zqk::ELengthUnitType(model.units));
    structure->setWorldOrientation(zqk::EWorldOrientation(model.structure.worldOrientation.value_or(3)));
    structure->setMiscData(groupsOf(model.structure.misc));
    for (const auto& root : model.structure.roots) structure->addRootBlockReference(referenceOf(root));
    for (const auto& reference : model.structure.references) {
        auto block = std::make_shared<zqk::ExcBlock>();
        block->setId(reference.id);
        block->setName(mp::utf8ToWide(reference.name));
        block->setPart(reference.part);
        block->setWorldOrientation(zqk::EWorldOrientation(reference.worldOrientation.value_or(3)));
        block->setMiscData(groupsOf(reference.misc));
        for (const auto& instance : reference.instances) block->addBlockReference(referenceOf(instance));
        structure->addBlock(block);
    }
    structure->setPart(model.structure.references.size() == 1 && model.structure.references[0].part);
    return parent::describeObject(std::shared_ptr<const zqk::IExchangeObject>(structure));
}

// The arrivals a written model file stands for, as an import would give them: the structure,
// the property groups and each part's bodies. It is how a 3D PDF, which has no importer, is
// compared with the stream it was written from.
inline std::vector<parent::Arrival> writtenModelArrivals(const ostrel::model::Model& model) {
    std::vector<parent::Arrival> arrivals{structureArrival(model)};
    for (const auto& part : model.parts) {
        // An import sends no geometry for a part without bodies.
        if (!part.bodies.empty()) {
            parent::Arrival geometry;
            geometry.className = L"ExcBlockGeometry";
            geometry.blockId = part.reference;
            for (const auto& body : part.bodies) {
                parent::RestoredGeometry restored = parent::restoreGeometry(body.kernel.bytes);
                geometry.geometry.restored = restored.restored;
                geometry.geometry.saveVersion = restored.saveVersion;
                for (auto& entity : restored.entities) geometry.geometry.entities.push_back(std::move(entity));
            }
            arrivals.push_back(std::move(geometry));
        }
        if (!part.misc) continue;
        auto mechanical = std::make_shared<zqk::ExcBlockMechanicalData>();
        mechanical->setBlockId(part.reference);
        auto misc = std::make_shared<zqk::ExcMechanicalMiscData>();
        ostrel::model::StructureMiscData groups;
        groups.userProperties = part.misc->userProperties;
        groups.bimProperties = part.misc->bimProperties;
        misc->setMiscData(groupsOf(groups));
        mechanical->setMiscData(misc);
        arrivals.push_back(parent::describeObject(std::shared_ptr<const zqk::IExchangeObject>(mechanical)));
    }
    return arrivals;
}

// One real worker for several round trips.
class RoundTripSession {
public:
    explicit RoundTripSession(const std::filesystem::path& folder) : m_folder(folder) {
        parent::SessionOptions options;
        options.workerProgram = ZQK_OST;
        options.taskId = mp::testing::uniqueName(L"rt");
        options.handshakeSuffix = "8796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a6978";
        options.process.workingDirectory = folder.string();
        options.process.outputFile = (folder / "output.txt").string();
        options.process.environment["MZ_VOY_LOG_LEVEL"] = std::string("3");
        options.process.environment["MZ_VOY_THREADS_COUNT"] = std::string("2");
        options.process.environment["ZQK_PARASOLID_MODE"] = std::nullopt;
        options.process.environment["OSTREL_STANDIN_EXPORT_SCRIPT"] = std::nullopt;
        m_session = std::make_unique<parent::ParentSession>(options);
        m_session->start();
        EXPECT_TRUE(m_session->handshake());
        m_client = std::make_unique<parent::WorkerClient>(*m_session);
    }
    ~RoundTripSession() {
        m_session->close();
        const auto status = m_session->waitForExit(kCommandTime);
        EXPECT_TRUE(status && status->exited && status->code == 0)
            << "the worker did not end cleanly: " << parent::describeExit(status);
    }

    Received import(int interfaceNumber, const std::filesystem::path& file) {
        auto options = std::make_shared<zqk::ImportOptions>();
        options->setPath(mp::utf8ToWide(file.string()));
        options->setMiscData(true);
        options->setWorldOrientation(true);
        for (const auto& record : importRecords(interfaceNumber == kNewer)) options->setFormatOptions(record);
        Received received;
        parent::ImportRunOptions run;
        run.timeout = kCommandTime;
        run.onObject = [&](const std::shared_ptr<zqk::IExchangeObject>& object) { received.objects.push_back(object); };
        parent::ImportOutcome outcome = parent::runImport(*m_session,
                                                          parent::importCommand(interfaceNumber, options, true), run);
        received.result = outcome.result;
        received.arrivals = std::move(outcome.arrivals);
        return received;
    }

    parent::ExportOutcome exportReceived(int interfaceNumber, const ExportTarget& target,
                                         const std::filesystem::path& file, const Received& received) {
        zqk::Command command = parent::exportCommand(interfaceNumber, file.wstring(), true);
        if (target.options) command.exportOptions->setFormatOptions(target.options());
        parent::ExportRunOptions options;
        options.timeout = kCommandTime;
        return m_client->runExport(command, parent::receivedStream(received.objects), options);
    }

    // The whole round trip; the first difference, or what went wrong on the way.
    std::optional<std::string> roundTrip(int importInterface, const ImportSource& source, int exportInterface,
                                         const ExportTarget& target) {
        const std::string stem = std::string(source.name) + "-" + std::to_string(importInterface) + "-" + target.name +
                                 "-" + std::to_string(exportInterface);
        const auto set = ostrel::model::generateSet(modelOptions(source.kind), stem);
        const std::filesystem::path input = ostrel::model::writeSet(set, m_folder).front();
        const Received first = import(importInterface, input);
        if (!first.result || first.result->code > 2) return "first import failed: " + resultText(first.result);
        const std::filesystem::path written = m_folder / (stem + "-written" + target.ending);
        const parent::ExportOutcome exported = exportReceived(exportInterface, target, written, first);
        if (!exported.result || exported.result->code != 1) return "export failed: " + resultText(exported.result);
        parent::RoadCarriage road = carriageOf(importInterface, exportInterface, target.format);
        // Visualization arrives in both imports only where both formats read it beside
        // geometry; an STL file's import reads visualization alone.
        if (!readsVisualizationWithGeometry(source.kind) || !readsVisualizationWithGeometry(target.format))
            road.visualization = road.graphicPmi = false;
        std::vector<parent::Arrival> second;
        if (target.format == ExportFormat::Pdf3d) {
            // The written file's systems and visualization are not read back here.
            road.coordinateSystems = false;
            road.visualization = false;
            road.graphicPmi = false;
            second = writtenModelArrivals(ostrel::model::readModelFile(written));
        } else {
            Received again = import(importInterface, written);
            if (!again.result || again.result->code > 2) return "re-import failed: " + resultText(again.result);
            second = std::move(again.arrivals);
        }
        if (const auto difference = parent::compareStreams(first.arrivals, second, road))
            return parent::describeDifference(*difference);
        return std::nullopt;
    }

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::string resultText(const std::optional<zqk::Result>& result) {
        // Without a result, whether the worker is still there says most: a worker that died
        // names its signal.
        if (!result)
            return "no result, the worker " +
                   parent::describeExit(m_session->waitForExit(std::chrono::milliseconds(0)));
        return "code " + std::to_string(result->code) + " " + mp::wideToAnsi(result->message);
    }

    std::filesystem::path m_folder;
    std::unique_ptr<parent::ParentSession> m_session;
    std::unique_ptr<parent::WorkerClient> m_client;
};

}  // namespace roundtrip
