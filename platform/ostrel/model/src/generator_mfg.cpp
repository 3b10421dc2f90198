/*
 * Builds the manufacturing section: holes, threads and unclassified features, full on even passes
 * and sparse on odd ones. manufacturing() drives the work; each feature gets its common fields
 * first and then what its own kind adds. One template fills the rectangular and circular patterns
 * alike. Entity references and random numbers come from state shared across the whole
 * SectionMaker, so the order of calls is part of the output, and moving a call that draws changes
 * the values after it.
 */
#include "generator_sections.h"

namespace ostrel::model::detail {

MfgPatternInstance SectionMaker::patternInstance() {
    MfgPatternInstance instance;
    instance.baseInstance = true;
    instance.topLimiting.push_back(entity());
    instance.defining.push_back(entity());
    return instance;
}

MfgIndexedInstance SectionMaker::indexedInstance(bool withIndex) {
    MfgIndexedInstance instance;
    if (withIndex) instance.defining.push_back(entity());
    else instance.topLimiting.push_back(entity());
    // A braced list is evaluated left to right, so the two draws land in the same order with every
    // compiler; as plain function arguments their order would be open.
    if (withIndex) instance.index = std::array<std::int32_t, 2>{m_random.between(0, 3), m_random.between(0, 3)};
    return instance;
}

// Both uses of this template are in this file, so its body can stay out of the header. A call from
// another source file would need the definition or an instantiation.
template <class Pattern>
void SectionMaker::gridPattern(Pattern& p) {
    p.anchorPoint = Vec3d{m_random.real(), 0, 0};
    p.alignment.emplace();
    p.instanceCount = std::array<std::int32_t, 2>{3, 2};
    p.instanceSpacing = std::array<double, 2>{10, 12.5};
    p.baseInstance = patternInstance();
    p.simplified = true;
    p.visibleInstances = {indexedInstance(true), indexedInstance(false), indexedInstance(true)};
    p.deactivatedInstances = {indexedInstance(true)};
}

// Feature fields. A full feature has patterns of all three kinds (the engine asks for the
// one its pattern type names); the others have no pattern, a type the engine has no pattern
// for, or a circular type whose getter answers false.
void SectionMaker::feature(MfgFeature& f, std::size_t serial, bool full) {
    if (full) f.id = "feature-" + std::to_string(serial);
    f.linkedElements.push_back(entity());
    if (full) f.name = "Feature " + std::to_string(serial);
    if (!full) {
        f.patternType = static_cast<std::int32_t>(serial % 4);  // 2 is rectangular without its pattern
        return;
    }
    // Gives 2, 3 or 4. manufacturing() uses eight serials a pass, and full passes are 16 serials
    // apart, so a list meets another type on its next full pass: simple holes get 2 for serial 0
    // and 3 for serial 16.
    f.patternType = static_cast<std::int32_t>(2 + serial % 3);
    gridPattern(f.rectangularPattern.emplace());
    MfgCircularPattern& circular = f.circularPattern.emplace();
    gridPattern(circular);
    circular.fixedRotationOrientation = true;
    // gridPattern() has set simplified to true, so this must come after it to take effect.
    circular.simplified = serial % 2 == 0;  // instances listed all the same
    MfgUserDefinedPattern& user = f.userDefinedPattern.emplace();
    user.anchorPoint = Vec3d{0, 0, 0};
    user.baseInstance = patternInstance();
    MfgPositionedInstance placed;
    placed.position = Vec3d{5, 5, 0};
    placed.topLimiting.push_back(entity());
    placed.defining.push_back(entity());
    // The braced lists copy placed, so the deactivated instance carries the same references as the
    // first listed one. The second listed one stays as constructed.
    user.instances = {placed, MfgPositionedInstance{}};
    user.deactivatedInstances = {placed};
}

// Sparse holes get only the extent type and the 6.5 diameter; the early return also skips the
// later random draws. manufacturing() takes the diameter away again from sparse simple holes, so
// that step has to follow this call.
void SectionMaker::hole(MfgHole& h, bool full) {
    h.bottomLimitExtentType = m_random.between(0, 6);
    h.primaryDiameter = 6.5;
    if (!full) return;
    h.name = "H\\X2\\00D8\\X0\\6.5";
    h.primaryDiameterMaximumTolerance = 0.1;
    h.primaryDiameterMinimumTolerance = -0.05;
    h.primaryDepth = 20;
    h.tipAngleDegrees = 118;
    h.centerPosition = Vec3d{m_random.real(), m_random.real(), 0};
    h.primaryDirection = Vec3d{0, 0, -1};
    MfgHoleThread& thread = h.threading.emplace();
    thread.threadDiameter = 8;
    thread.threadDepth = 15;
    thread.threadPitch = 1.25;
    thread.threadOrientationType = m_random.between(0, 3);
    thread.threadDesignation = "M8x1.25";
    thread.threadDesignationSystem = m_random.between(0, 4);
    thread.threadStandard = "ISO 965";
    thread.threadDiameterMaximumTolerance = 0.02;
    thread.threadDiameterMinimumTolerance = -0.02;
}

// The common fields come first, so their entity references precede the three limiting ones. The
// bottom type is drawn for full and sparse threads alike.
MfgThreadFeature SectionMaker::threadFeature(std::size_t serial, bool full) {
    MfgThreadFeature t;
    feature(t, serial, full);
    t.lateralLimiting.push_back(entity());
    t.topLimiting.push_back(entity());
    t.bottomLimiting.push_back(entity());
    if (full) {
        t.thread.supportDiameter = 6.8;
        t.thread.supportDepth = 18;
    }
    t.thread.threadBottomType = m_random.between(0, 4);
    return t;
}

MfgData SectionMaker::manufacturing(std::size_t count) {
    MfgData data;
    // One serial runs through all the lists, which keeps the ids of full features unique within
    // the section: pass 0 uses 0 to 7, pass 1 uses 8 to 15.
    std::size_t serial = 0;
    // Returns a reference to the hole inside the new entry, so the caller's changes reach the
    // section; without the auto& return type the lambda would hand back a copy. Use the reference
    // before the same list grows again, since growth can move its entries.
    const auto holeFeature = [&](auto& list, bool full) -> auto& {
        auto& f = list.emplace_back();
        feature(f, serial++, full);
        f.topLimiting.push_back(entity());
        f.defining.push_back(entity());
        hole(f.hole, full);
        return f.hole;
    };
    for (std::size_t k = 0; k < count; ++k) {
        const bool full = k % 2 == 0;
        MfgHole& simple = holeFeature(data.simpleHoles, full);
        if (!full) simple.primaryDiameter.reset();  // a hole without a diameter
        holeFeature(data.taperHoles, full).taperAngleDegrees = 3;
        MfgCounterBoreHole& bore = holeFeature(data.counterBoreHoles, full);
        bore.counterBoreDiameter = 11;
        if (full) {
            bore.counterBoreDiameterMaximumTolerance = 0.2;
            bore.counterBoreDiameterMinimumTolerance = 0;
            bore.counterBoreDepth = 6.5;
        }
        MfgCounterSinkHole& sink = holeFeature(data.counterSinkHoles, full);
        sink.counterSinkDiameter = 13;
        if (full) {
            sink.counterSinkDiameterMaximumTolerance = 0.3;
            sink.counterSinkDiameterMinimumTolerance = -0.1;
            sink.counterSinkTaperAngleDegrees = 90;
        }
        MfgCounterDrillHole& drill = holeFeature(data.counterDrillHoles, full);
        drill.counterDrillDiameter = 9;
        if (full) {
            drill.counterDrillDiameterMaximumTolerance = 0.1;
            drill.counterDrillDiameterMinimumTolerance = -0.1;
            drill.counterDrillDepth = 4;
            drill.counterDrillSinkDiameter = 10;
            drill.counterDrillTaperAngleDegrees = 60;
        }
        data.internalThreads.push_back(threadFeature(serial++, full));
        data.externalThreads.push_back(threadFeature(serial++, full));
        feature(data.unclassified.emplace_back(), serial++, full);
    }
    return data;
}

}  // namespace ostrel::model::detail
