#pragma once
// The typed model of one stand-in model file: what the engine reads out of a foreign CAD file.
// Each getter of the engine's read-out reads one member; an optional getter answers false
// exactly when its std::optional member is empty, and a getter that answers its value reads
// a plain member. Values are the engine's own: enum numbers as int32, 32-bit floats where
// the engine hands out floats, 16-bit colour channels, texts with their ISO 10303-21
// escapes left in. README.md lists every member and its default.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/formats.h"
#include "ostrel/model/members.h"
#include "ostrel/model/model_entity.h"
#include "ostrel/model/model_mfg.h"
#include "ostrel/model/model_misc.h"
#include "ostrel/model/model_pmi.h"
#include "ostrel/model/model_visu.h"

namespace ostrel::model {

// The newest description; files of every version up to it read.
inline constexpr std::int32_t kModelVersion = 1;

// ---- structure --------------------------------------------------------------------------

struct Instance {
    std::optional<std::string> guid;
    std::optional<std::string> persistentId;
    std::optional<std::string> persistentName;
    std::string name;
    std::uint32_t target = 0;  // the id of the reference it places
    std::array<double, 9> matrix = kIdentity3d;
    Vec3d translation{0, 0, 0};
    std::optional<Rgb16> rgb;
    std::optional<std::uint16_t> alpha;
    bool hidden = false;
    bool suppressed = false;
    std::optional<StructureMiscData> misc;
    static constexpr bool kRecordsOffset = true;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("guid", s.guid);
        v("persistentId", s.persistentId);
        v("persistentName", s.persistentName);
        v("name", s.name);
        v("target", s.target);
        v("matrix", s.matrix);
        v("translation", s.translation);
        v("rgb", s.rgb);
        v("alpha", s.alpha);
        v("hidden", s.hidden);
        v("suppressed", s.suppressed);
        v("misc", s.misc);
    }
};
struct Reference {
    std::uint32_t id = 1;  // the engine's unique id, the block id of the import
    std::string name;
    std::string storageName;
    bool part = true;
    std::optional<std::int32_t> worldOrientation;
    std::optional<StructureMiscData> misc;
    std::optional<FileName> file;  // content in another model file of the same folder
    std::vector<Instance> instances;
    static constexpr bool kRecordsOffset = true;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("id", s.id, Bounds{1, 0xFFFFFFFF});
        v("name", s.name);
        v("storageName", s.storageName);
        v("part", s.part);
        v("worldOrientation", s.worldOrientation);
        v("misc", s.misc);
        v("file", s.file);
        v("instances", s.instances);
    }
};
// A named configuration: the instances it hides or suppresses, each by its instance path.
struct Configuration {
    std::string name;
    std::vector<std::vector<std::string>> hides;
    std::vector<std::vector<std::string>> suppresses;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("hides", s.hides);
        v("suppresses", s.suppresses);
    }
};
struct Structure {
    std::string productName;
    std::string productConfigurationName;
    std::optional<std::int32_t> worldOrientation;
    std::optional<StructureMiscData> misc;
    std::vector<Reference> references;
    std::vector<Instance> roots;
    std::vector<Configuration> configurations;
    std::vector<std::string> missingFiles;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("productName", s.productName);
        v("productConfigurationName", s.productConfigurationName);
        v("worldOrientation", s.worldOrientation);
        v("misc", s.misc);
        v("references", s.references);
        v("roots", s.roots);
        v("configurations", s.configurations);
        v("missingFiles", s.missingFiles);
    }
};

// ---- parts ------------------------------------------------------------------------------

struct Body {
    KernelData kernel;  // bodies with their colours, named attributes and workplane marks
    template <class S, class V>
    static void members(S& s, V& v) {
        v("kernel", s.kernel);
    }
};
struct Part {
    std::uint32_t reference = 1;  // the id of the reference whose content this is
    std::vector<Body> bodies;
    VisuData visualization;
    PmiData pmi;
    std::optional<MfgData> manufacturing;
    std::optional<MiscData> misc;
    std::vector<std::string> log;  // the lines of the engine's log file for this part
    static constexpr bool kRecordsOffset = true;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("reference", s.reference, Bounds{1, 0xFFFFFFFF});
        v("bodies", s.bodies);
        v("visualization", s.visualization);
        v("pmi", s.pmi);
        v("manufacturing", s.manufacturing);
        v("misc", s.misc);
        v("log", s.log);
    }
};

// ---- what a writer recorded ---------------------------------------------------------------

enum OptionType : std::int32_t {
    TextOption = 0,
    IntegerOption = 1,
    RealOption = 2,
    FlagOption = 3,
    WideTextOption = 4,  // value in UTF-8
    NoValueOption = 5,   // value empty
};
struct TypedOption {
    std::string name;
    std::int32_t type = TextOption;
    std::string value;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("type", s.type, Bounds{0, 5});
        v("value", s.value);
    }
};
struct OptionsObject {
    std::string className;
    std::vector<TypedOption> values;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("className", s.className);
        v("values", s.values);
    }
};
struct WriterRecord {
    std::vector<TypedOption> legacyOptions;  // older API: the text options in order
    std::vector<OptionsObject> options;      // newer API: one object per options class
    std::int32_t units = 4;
    std::string saveVersion;
    std::int32_t sourceUnits = 4;  // the units of the data handed over, before conversion
    std::string call;              // the engine call that wrote the file
    template <class S, class V>
    static void members(S& s, V& v) {
        v("legacyOptions", s.legacyOptions);
        v("options", s.options);
        v("units", s.units);
        v("saveVersion", s.saveVersion);
        v("sourceUnits", s.sourceUnits);
        v("call", s.call);
    }
};

// ---- the script -------------------------------------------------------------------------

// What one engine call does while it runs.
struct ScriptCall {
    std::string call;  // "QOBOstTeskPartImporter::Import"
    std::optional<std::uint32_t> reference;
    std::vector<double> progress;  // fractions reported, in order
    std::uint32_t delayMs = 0;
    std::vector<std::string> log;
    std::vector<std::string> warnings;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("call", s.call);
        v("reference", s.reference);
        v("progress", s.progress);
        v("delayMs", s.delayMs);
        v("log", s.log);
        v("warnings", s.warnings);
    }
};
struct LegacyResult {
    std::uint32_t code = 1;
    std::uint32_t criticity = 0x1000000;
    std::string message;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("code", s.code, Bounds{1, 0xFFFFFFFF});
        v("criticity", s.criticity);
        v("message", s.message);
    }
};
// A failure at a named call or getter; with a reference, only for that reference; with nth,
// only its nth call (from 1).
struct ScriptFailure {
    std::string call;
    std::optional<std::uint32_t> reference;
    std::optional<std::uint32_t> nth;
    std::int32_t errorId = 1;
    std::string request;
    std::string advice;
    std::string diagnostic;
    std::optional<LegacyResult> legacyResult;
    // Older API: how the call fails ("" a failed result, "throw", "absent", "otherType"),
    // and which conversion of the file it belongs to ("main", "visualization", "fallback").
    std::string legacyAnswer;
    std::optional<std::string> conversion;
    // Newer API's writers: answer a failed result instead of raising.
    bool failedResult = false;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("call", s.call);
        v("reference", s.reference);
        v("nth", s.nth, Bounds{1, 0xFFFFFFFF});
        v("errorId", s.errorId);
        v("request", s.request);
        v("advice", s.advice);
        v("diagnostic", s.diagnostic);
        v("legacyResult", s.legacyResult);
        v("legacyAnswer", s.legacyAnswer);
        v("conversion", s.conversion);
        v("failedResult", s.failedResult);
    }
};
// How many "not ready" answers the spooler gives before it hands out a reference.
struct SpoolerWait {
    std::uint32_t reference = 1;
    std::uint32_t notReady = 0;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("reference", s.reference, Bounds{1, 0xFFFFFFFF});
        v("notReady", s.notReady);
    }
};
struct Spooler {
    bool canStart = true;
    std::vector<SpoolerWait> waits;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("canStart", s.canStart);
        v("waits", s.waits);
    }
};
struct Script {
    std::vector<ScriptCall> calls;
    std::vector<ScriptFailure> failures;
    Spooler spooler;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("calls", s.calls);
        v("failures", s.failures);
        v("spooler", s.spooler);
    }
};

// ---- the whole file -----------------------------------------------------------------------

struct LegacyDocument {
    std::string fileName;
    std::optional<std::string> activeConfiguration;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("fileName", s.fileName);
        v("activeConfiguration", s.activeConfiguration);
    }
};

struct Model {
    // The signature line (every byte before the first line feed) and the format it names.
    // Not a JSON member: it is the head of the file.
    Signature signature;

    std::int32_t version = kModelVersion;
    std::int32_t units = 4;  // QOBOstLengthUnitType
    LegacyDocument document;
    Structure structure;
    std::vector<Part> parts;
    std::optional<VisuData> rootVisualization;  // absent: the file holds none
    PmiData rootPmi;
    std::vector<std::string> rootLog;  // the lines of the engine's log file for the root PMI
    std::optional<WriterRecord> written;
    std::optional<Script> script;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("version", s.version, Bounds{1, kModelVersion});
        v("units", s.units);
        v("document", s.document);
        v("structure", s.structure);
        v("parts", s.parts);
        v("rootVisualization", s.rootVisualization);
        v("rootPmi", s.rootPmi);
        v("rootLog", s.rootLog);
        v("written", s.written);
        v("script", s.script);
    }
};

// A script standing alone in a file, for engines that write.
struct ScriptFile {
    std::int32_t version = kModelVersion;
    Script script;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("version", s.version, Bounds{1, kModelVersion});
        v("script", s.script);
    }
};

}  // namespace ostrel::model
