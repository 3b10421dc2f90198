/*
 * Plain data structs hold what the engine reports about machined features, and each struct lists
 * its fields in a static members template for the reader, the writer and the comparison to walk.
 * The walk enters at MfgData, goes through its lists into the features, and from there into
 * patterns, hole or thread records and entity references. A derived struct visits its base's
 * fields first with the same visitor, so inherited and own fields land side by side in one object.
 * A field left out of its list is neither read, written nor compared, so a new field needs both
 * its declaration and its visit line.
 */
#pragma once
// The manufacturing-feature read-out of the model: holes of five kinds, internal and
// external threads and unclassified features, each possibly patterned. Nearly every value
// is optional (absent: its getter answers false); lengths and angles are doubles, angles
// in degrees.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/model_entity.h"

namespace ostrel::model {

struct MfgObject {
    std::optional<std::string> id;
    std::vector<EntityRef> linkedElements;
    // S is deduced from the object passed, const or not, so one list serves both filling a model
    // and walking a finished one. V is taken by reference, so a visitor keeps its state across the
    // calls a derived struct makes into its base.
    template <class S, class V>
    static void members(S& s, V& v) {
        v("id", s.id);
        v("linkedElements", s.linkedElements);
    }
};

// ---- patterns ---------------------------------------------------------------------------

struct MfgPatternInstance {
    // Marks the instance itself, whereas the member of the same name in the pattern structs below
    // is a whole optional instance. The two do not clash, because they sit at different nesting
    // levels.
    bool baseInstance = false;
    std::vector<EntityRef> topLimiting;
    std::vector<EntityRef> defining;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("baseInstance", s.baseInstance);
        v("topLimiting", s.topLimiting);
        v("defining", s.defining);
    }
};
// An instance of a rectangular or circular pattern: its index pair (absent: not available).
struct MfgIndexedInstance : MfgPatternInstance {
    // The optional wraps the pair, so both indices are present or neither is; one known index
    // alone cannot be stored. The visit gives no Bounds, which leaves the full int32 range open to
    // each number.
    std::optional<std::array<std::int32_t, 2>> index;
    template <class S, class V>
    static void members(S& s, V& v) {
        // The qualification is needed: this struct's own members hides the inherited one, so a
        // bare members(s, v) would call itself without end. The base call comes first, which puts
        // the shared fields ahead of index in the walk.
        MfgPatternInstance::members(s, v);
        v("index", s.index);
    }
};
// An instance of a user-defined pattern: its position (absent: not available).
struct MfgPositionedInstance : MfgPatternInstance {
    std::optional<Vec3d> position;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgPatternInstance::members(s, v);
        v("position", s.position);
    }
};
struct MfgRectangularAlignment {
    // These defaults apply once an alignment exists. The pattern holds its alignment as an
    // optional, so an absent alignment stays distinct from one along x and y.
    Vec3d primaryDirection{1, 0, 0};
    Vec3d secondaryDirection{0, 1, 0};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("primaryDirection", s.primaryDirection);
        v("secondaryDirection", s.secondaryDirection);
    }
};
struct MfgCircularAlignment {
    Vec3d centerOfRotation{0, 0, 0};
    Vec3d axisOfRotation{0, 0, 1};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("centerOfRotation", s.centerOfRotation);
        v("axisOfRotation", s.axisOfRotation);
    }
};
// A rectangular (Alignment = MfgRectangularAlignment) or circular pattern. The counts and
// spacings are primary and secondary for the one, axial and radial for the other.
template <class Alignment>
struct MfgGridPattern {
    std::optional<Vec3d> anchorPoint;
    std::optional<Alignment> alignment;
    // Not tied to the lists below: nothing here compares the product of the two counts with the
    // number of visible and deactivated instances. Code that changes one must keep the others in
    // step itself.
    std::optional<std::array<std::int32_t, 2>> instanceCount;
    std::optional<std::array<double, 2>> instanceSpacing;
    // A separate copy, not a pointer into visibleInstances. It has the plain instance type and so
    // carries no index pair.
    std::optional<MfgPatternInstance> baseInstance;
    bool simplified = false;
    std::vector<MfgIndexedInstance> visibleInstances;
    // Switched-off instances have a list of their own instead of a flag on the instance, so moving
    // an entry between the two lists is what changes its state. The index pair travels with it.
    std::vector<MfgIndexedInstance> deactivatedInstances;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("anchorPoint", s.anchorPoint);
        v("alignment", s.alignment);
        v("instanceCount", s.instanceCount);
        v("instanceSpacing", s.instanceSpacing);
        v("baseInstance", s.baseInstance);
        v("simplified", s.simplified);
        v("visibleInstances", s.visibleInstances);
        v("deactivatedInstances", s.deactivatedInstances);
    }
};
using MfgRectangularPattern = MfgGridPattern<MfgRectangularAlignment>;
// A struct of its own, where the rectangular pattern is a mere alias, because it adds one field to
// the shared grid. That field is visited after the grid's own.
struct MfgCircularPattern : MfgGridPattern<MfgCircularAlignment> {
    bool fixedRotationOrientation = false;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgGridPattern<MfgCircularAlignment>::members(s, v);
        v("fixedRotationOrientation", s.fixedRotationOrientation);
    }
};
struct MfgUserDefinedPattern {
    std::optional<Vec3d> anchorPoint;
    std::optional<MfgPatternInstance> baseInstance;
    // Instances are placed by an optional position here, since this pattern has no grid and
    // therefore no counts, spacings or index pairs.
    std::vector<MfgPositionedInstance> instances;
    std::vector<MfgPositionedInstance> deactivatedInstances;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("anchorPoint", s.anchorPoint);
        v("baseInstance", s.baseInstance);
        v("instances", s.instances);
        v("deactivatedInstances", s.deactivatedInstances);
    }
};

// What every feature shares. The pattern getter asked is chosen by patternType (2
// rectangular, 3 circular, 4 user-defined); an absent pattern answers false.
struct MfgFeature : MfgObject {
    std::optional<std::string> name;
    // Stored apart from the three optionals below, and nothing here makes them agree. With type 3
    // and only rectangularPattern filled, the circular getter is the one asked and it answers
    // false. The default 0 selects none of the three.
    std::int32_t patternType = 0;
    std::optional<MfgRectangularPattern> rectangularPattern;
    std::optional<MfgCircularPattern> circularPattern;
    std::optional<MfgUserDefinedPattern> userDefinedPattern;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgObject::members(s, v);
        v("name", s.name);
        v("patternType", s.patternType);
        v("rectangularPattern", s.rectangularPattern);
        v("circularPattern", s.circularPattern);
        v("userDefinedPattern", s.userDefinedPattern);
    }
};

// ---- holes ------------------------------------------------------------------------------

struct MfgThreading {
    std::optional<double> threadDiameter;
    std::optional<double> threadDepth;
    std::optional<double> threadPitch;
    // Kept as a plain int32 and visited without Bounds, so a number the engine's enum does not
    // define survives reading and writing unchanged. The same holds for threadDesignationSystem.
    std::int32_t threadOrientationType = 0;  // QOBOstMfgThreadOrientationType
    std::optional<std::string> threadDesignation;
    std::int32_t threadDesignationSystem = 0;  // QOBOstMfgThreadDesignationSystemType
    template <class S, class V>
    static void members(S& s, V& v) {
        v("threadDiameter", s.threadDiameter);
        v("threadDepth", s.threadDepth);
        v("threadPitch", s.threadPitch);
        v("threadOrientationType", s.threadOrientationType);
        v("threadDesignation", s.threadDesignation);
        v("threadDesignationSystem", s.threadDesignationSystem);
    }
};
struct MfgHoleThread : MfgThreading {
    std::optional<std::string> threadStandard;
    // The two tolerances are separate optionals, so one can be present without the other. A stored
    // 0.0 is a present value and differs from an absent tolerance.
    std::optional<double> threadDiameterMaximumTolerance;
    std::optional<double> threadDiameterMinimumTolerance;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgThreading::members(s, v);
        v("threadStandard", s.threadStandard);
        v("threadDiameterMaximumTolerance", s.threadDiameterMaximumTolerance);
        v("threadDiameterMinimumTolerance", s.threadDiameterMinimumTolerance);
    }
};
// The fields of every hole record; a simple hole has no others.
struct MfgHole {
    // The name in the hole record, not the feature's name. MfgHoleFeature nests this record under
    // "hole", so both names can be present and differ.
    std::optional<std::string> name;
    std::optional<double> primaryDiameter;
    std::optional<double> primaryDiameterMaximumTolerance;
    std::optional<double> primaryDiameterMinimumTolerance;
    std::optional<double> primaryDepth;
    std::optional<double> tipAngleDegrees;
    std::int32_t bottomLimitExtentType = 0;  // QOBOstMfgHoleBottomLimitExtentType
    std::optional<Vec3d> centerPosition;
    std::optional<Vec3d> primaryDirection;
    // Absent for a hole without thread data. That is distinct from a present record whose own
    // optionals are all empty.
    std::optional<MfgHoleThread> threading;
    template <class S, class V>
    static void members(S& s, V& v) {
        v("name", s.name);
        v("primaryDiameter", s.primaryDiameter);
        v("primaryDiameterMaximumTolerance", s.primaryDiameterMaximumTolerance);
        v("primaryDiameterMinimumTolerance", s.primaryDiameterMinimumTolerance);
        v("primaryDepth", s.primaryDepth);
        v("tipAngleDegrees", s.tipAngleDegrees);
        v("bottomLimitExtentType", s.bottomLimitExtentType);
        v("centerPosition", s.centerPosition);
        v("primaryDirection", s.primaryDirection);
        v("threading", s.threading);
    }
};
struct MfgTaperHole : MfgHole {
    std::optional<double> taperAngleDegrees;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgHole::members(s, v);
        v("taperAngleDegrees", s.taperAngleDegrees);
    }
};
struct MfgCounterBoreHole : MfgHole {
    std::optional<double> counterBoreDiameter;
    std::optional<double> counterBoreDiameterMaximumTolerance;
    std::optional<double> counterBoreDiameterMinimumTolerance;
    std::optional<double> counterBoreDepth;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgHole::members(s, v);
        v("counterBoreDiameter", s.counterBoreDiameter);
        v("counterBoreDiameterMaximumTolerance", s.counterBoreDiameterMaximumTolerance);
        v("counterBoreDiameterMinimumTolerance", s.counterBoreDiameterMinimumTolerance);
        v("counterBoreDepth", s.counterBoreDepth);
    }
};
struct MfgCounterSinkHole : MfgHole {
    std::optional<double> counterSinkDiameter;
    std::optional<double> counterSinkDiameterMaximumTolerance;
    std::optional<double> counterSinkDiameterMinimumTolerance;
    std::optional<double> counterSinkTaperAngleDegrees;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgHole::members(s, v);
        v("counterSinkDiameter", s.counterSinkDiameter);
        v("counterSinkDiameterMaximumTolerance", s.counterSinkDiameterMaximumTolerance);
        v("counterSinkDiameterMinimumTolerance", s.counterSinkDiameterMinimumTolerance);
        v("counterSinkTaperAngleDegrees", s.counterSinkTaperAngleDegrees);
    }
};
// Unlike the counterbore and the countersink, this kind has both a depth and a taper angle, plus a
// second diameter for the sink. Each is optional on its own.
struct MfgCounterDrillHole : MfgHole {
    std::optional<double> counterDrillDiameter;
    std::optional<double> counterDrillDiameterMaximumTolerance;
    std::optional<double> counterDrillDiameterMinimumTolerance;
    std::optional<double> counterDrillDepth;
    std::optional<double> counterDrillSinkDiameter;
    std::optional<double> counterDrillTaperAngleDegrees;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgHole::members(s, v);
        v("counterDrillDiameter", s.counterDrillDiameter);
        v("counterDrillDiameterMaximumTolerance", s.counterDrillDiameterMaximumTolerance);
        v("counterDrillDiameterMinimumTolerance", s.counterDrillDiameterMinimumTolerance);
        v("counterDrillDepth", s.counterDrillDepth);
        v("counterDrillSinkDiameter", s.counterDrillSinkDiameter);
        v("counterDrillTaperAngleDegrees", s.counterDrillTaperAngleDegrees);
    }
};
// A hole feature with its hole record of one of the five kinds.
template <class Hole>
struct MfgHoleFeature : MfgFeature {
    std::vector<EntityRef> topLimiting;
    std::vector<EntityRef> defining;
    // Held by value and not optional, so a hole feature has a hole record even when all of its
    // measurements are absent. Hole must be default constructible and have a members list of its
    // own.
    Hole hole;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgFeature::members(s, v);
        v("topLimiting", s.topLimiting);
        v("defining", s.defining);
        v("hole", s.hole);
    }
};

// ---- threads ----------------------------------------------------------------------------

struct MfgThread {
    // Shares no fields with MfgThreading: diameter, depth and pitch of a thread belong to a hole's
    // threading record, while this one describes the support the thread sits on and how it ends.
    std::optional<double> supportDiameter;
    std::optional<double> supportDepth;
    std::int32_t threadBottomType = 0;  // QOBOstMfgThreadBottomType
    template <class S, class V>
    static void members(S& s, V& v) {
        v("supportDiameter", s.supportDiameter);
        v("supportDepth", s.supportDepth);
        v("threadBottomType", s.threadBottomType);
    }
};
// An internal or external thread feature.
struct MfgThreadFeature : MfgFeature {
    std::vector<EntityRef> lateralLimiting;
    std::vector<EntityRef> topLimiting;
    std::vector<EntityRef> bottomLimiting;
    MfgThread thread;
    template <class S, class V>
    static void members(S& s, V& v) {
        MfgFeature::members(s, v);
        v("lateralLimiting", s.lateralLimiting);
        v("topLimiting", s.topLimiting);
        v("bottomLimiting", s.bottomLimiting);
        v("thread", s.thread);
    }
};

// A part's manufacturing data (absent: HasData answers false), one list per feature kind.
struct MfgData {
    // The list a feature stands in is what records its kind; no kind field exists. The five hole
    // lists have different element types, so changing a hole's kind means building a new feature,
    // not moving the old one.
    std::vector<MfgHoleFeature<MfgHole>> simpleHoles;
    std::vector<MfgHoleFeature<MfgTaperHole>> taperHoles;
    std::vector<MfgHoleFeature<MfgCounterBoreHole>> counterBoreHoles;
    std::vector<MfgHoleFeature<MfgCounterSinkHole>> counterSinkHoles;
    std::vector<MfgHoleFeature<MfgCounterDrillHole>> counterDrillHoles;
    // Internal and external threads have the same type, so the compiler cannot catch an entry put
    // into the wrong one of these two lists.
    std::vector<MfgThreadFeature> internalThreads;
    std::vector<MfgThreadFeature> externalThreads;
    std::vector<MfgFeature> unclassified;
    template <class S, class V>
    static void members(S& s, V& v) {
        // These strings are the member names in the JSON document. Renaming one changes the file
        // format, while renaming the C++ field alone does not.
        v("simpleHoles", s.simpleHoles);
        v("taperHoles", s.taperHoles);
        v("counterBoreHoles", s.counterBoreHoles);
        v("counterSinkHoles", s.counterSinkHoles);
        v("counterDrillHoles", s.counterDrillHoles);
        v("internalThreads", s.internalThreads);
        v("externalThreads", s.externalThreads);
        v("unclassified", s.unclassified);
    }
};

}  // namespace ostrel::model
