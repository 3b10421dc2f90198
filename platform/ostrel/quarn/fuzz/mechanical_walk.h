/*
 * Drives the PMI and manufacturing read-outs from two entry points, walkPmi and walkMfg, which
 * descend through nested iterators to the single getters. Values read on the way are dropped,
 * because the calls themselves are what is exercised. The visitor is copied once at the entry
 * point and then passed down by reference, so the helpers share one visitor and any state it
 * keeps. Iterators here start before their first element: Next must return true before Current is
 * used. Nothing below the entry points catches errors, so a caller wraps the whole walk in
 * readOut.
 */
#pragma once
// Every getter of the PMI and manufacturing read-outs, for the fuzz targets: whatever the file
// holds, each answers; every entity reference met goes to the caller's visitor.
#include "ostrel/quarn/all.h"

#include <cstdint>

namespace ostrel_fuzz {

// Runs a walk over a read-out; the file's script may fail any of the result's getters.
template <class Walk>
void readOut(Walk walk) {
    // An engine error ends the walk at the getter that threw, and the rest of that read-out is
    // skipped. Fetching the read-out inside the callable puts that call under the same handler.
    // Other exception types pass through to the caller.
    try {
        walk();
    } catch (const QOBOstTeskError&) {
    }
}

// The iterator is taken by value because walking it uses it up, while the visitor is a reference
// so that its state carries over to the next list. An empty list makes no call to the visitor.
template <class Visit>
void visitAll(QOBOstMiscEntityIterator entities, Visit& visit) {
    while (entities.Next()) visit(entities.Current());
}

// One string receives all seven parts in turn, each call free to replace what the previous one
// left. Notes of tolerances and dimensions and the texts of datum references all come through
// here.
inline void walkText(const QOBOstPMIText& text) {
    QOBOstWString value;
    text.GetAfterString(value);
    text.GetBeforeString(value);
    text.GetBelowString(value);
    text.GetLowerString(value);
    text.GetPrefixString(value);
    text.GetSuffixString(value);
    text.GetUpperString(value);
}

// A template because it is handed the zone modifiers of both tolerance rows and modified datums,
// and needs nothing from the iterator but Next and Current.
template <class Zones>
void walkZones(Zones zones) {
    double magnitude = 0;
    while (zones.Next()) {
        zones.Current().GetZoneModifierType();
        zones.Current().GetZoneModifierMagnitude(magnitude);
    }
}

// Covers what the annotation kinds have in common; walkView calls it first for each annotation and
// then adds the getters of the particular kind. Linked elements are the only entities a PMI view
// hands to the visitor, and they are all reached here.
template <class Visit>
void walkAnnotation(const QOBOstPMIAnnotation& annotation, Visit& visit) {
    annotation.GetName();
    annotation.GetID();
    annotation.IsHidden();
    float position[2], angle = 0, depth = 0;
    QOBOstPMIOrientation orientation;
    annotation.GetPositioning(position, orientation, angle, depth);
    visitAll(annotation.GetLinkedElementIterator(), visit);
    for (auto leaders = annotation.GetLeaderIterator(); leaders.Next();) {
        // Valid point indices run from 0 to the count less one, so a leader with 3 points is read
        // at 0, 1 and 2. Each point needs room for two floats, which the positioning array already
        // offers.
        for (std::int32_t i = 0; i < leaders.Current().GetPointCount(); ++i) leaders.Current().GetPoint(i, position);
    }
}

// Goes through a view one annotation kind at a time. The buffers declared at the top are scratch
// space shared by the kinds, so no value in them means anything after the call that filled it.
template <class Visit>
void walkView(const QOBOstPMIAnnotationView& view, Visit& visit) {
    float origin[3], u[3], v[3], zone[3];
    view.GetAxis(origin, u, v);
    QOBOstWString upper, lower;
    for (auto notes = view.GetNoteIterator(); notes.Next();) {
        walkAnnotation(notes.Current(), visit);
        notes.Current().IsFlagNote();
        notes.Current().IsNOA();
        for (auto runs = notes.Current().GetTextIterator(); runs.Next();) runs.Current();
    }
    for (auto datums = view.GetDatumIterator(); datums.Next();) {
        walkAnnotation(datums.Current(), visit);
        datums.Current().GetLabel();
        // Targets reached through their datum are only asked for an identifier; the view's own
        // target list below gives them the full annotation walk.
        for (auto targets = datums.Current().GetDatumTargetIterator(); targets.Next();) targets.Current().GetID();
    }
    for (auto targets = view.GetDatumTargetIterator(); targets.Next();) {
        walkAnnotation(targets.Current(), visit);
        QOBOstPMIDatumTargetType type;
        bool diameter = false;
        targets.Current().GetInfo(type, diameter, upper, lower, zone, zone);
    }
    for (auto gdts = view.GetGDTIterator(); gdts.Next();) {
        walkAnnotation(gdts.Current(), visit);
        QOBOstPMIToleranceType type;
        bool allAround = false;
        gdts.Current().GetToleranceInfo(type, allAround);
        walkText(gdts.Current().GetNote());
        // Nesting goes from row to reference frame, then to datum reference and to modified datum.
        // Zone modifiers occur at two of these depths, on the row and on each modified datum, and
        // both are walked.
        for (auto rows = gdts.Current().GetRows(); rows.Next();) {
            const QOBOstPMIGDTRow row = rows.Current();
            walkZones(row.GetZoneModifierIterator());
            row.GetModDiaType();
            row.GetRateUnit1();
            row.GetRateUnit2();
            row.GetToleranceMagnitude();
            row.GetRefinementTol();
            row.GetRefFrame().GetLabel();
            for (auto refs = row.GetRefFrame().GetDatumRefIterator(); refs.Next();) {
                refs.Current().GetLabel();
                walkText(refs.Current().GetText());
                for (auto modified = refs.Current().GetModifiedDatums(); modified.Next();) {
                    // The identifier is asked for without first checking that the modified datum
                    // still refers to a datum, so the object GetDatum returns has to answer even
                    // when there is none.
                    modified.Current().GetDatum().GetID();
                    walkZones(modified.Current().GetZoneModifierIterator());
                }
            }
        }
    }
    for (auto dimensions = view.GetDimensionIterator(); dimensions.Next();) {
        const QOBOstPMIDimension dimension = dimensions.Current();
        walkAnnotation(dimension, visit);
        QOBOstPMIDimensionMainType main;
        QOBOstPMIDimensionSubType sub;
        QOBOstPMICalloutFeatureAnnotationType callout;
        dimension.GetType(main, sub, callout);
        // These coordinates are reused as the outputs for the value, the numerical tolerances and
        // the fake value, so the order of the calls carries no meaning.
        double x = 0, y = 0, z = 0;
        dimension.GetCoordValue(x, y, z);
        QOBOstPMIUnit unit;
        std::int32_t precision = 0;
        dimension.GetValue(x, unit, precision);
        dimension.GetTolerancePrecisionValue(precision);
        dimension.GetNumericalTolerances(x, y);
        dimension.GetAlphanumericalTolerances(upper, lower);
        walkText(dimension.GetNote());
        dimension.GetHoleCalloutAlphanumericalValue(upper);
        dimension.GetFakeNumericalValue(x);
        dimension.GetFakeAlphanumericalValue(upper);
        dimension.IsDriving();
        float start[2], end[2];
        QOBOstPMIArrowSymbol arrowStart, arrowEnd;
        bool outside = false;
        dimension.GetDimensionLine(start, end, arrowStart, arrowEnd, outside);
    }
    for (auto roughnesses = view.GetRoughnessIterator(); roughnesses.Next();) {
        const QOBOstPMIRoughness roughness = roughnesses.Current();
        walkAnnotation(roughness, visit);
        roughness.GetRoughnessObtention();
        roughness.GetRoughnessApplicability();
        for (std::int32_t i = 0; i < roughness.GetRoughnessFieldCount(); ++i) roughness.GetRoughnessFieldAt(i);
    }
}

template <class Visit>
void walkCapture(const QOBOstPMICapture& capture, Visit& visit) {
    capture.GetName();
    capture.GetID();
    capture.IsHidden();
    bool hidden = false, current = false;
    QOBOstWString text;
    capture.GetAttributes(hidden, current, text);
    std::int32_t type = 0;
    float eye[3], target[3], up[3], angle = 0, zoom = 0;
    capture.GetCamera(text, type, eye, target, up, angle, zoom);
    capture.GetClippingPlane(eye, up);
    // Annotations of a capture are only named here, and their linked elements are not sent to the
    // visitor from this loop. Constructed geometry and bodies are the entities a capture
    // contributes.
    for (auto annotations = capture.GetAnnotationIterator(); annotations.Next();) annotations.Current().GetName();
    visitAll(capture.GetConstructedGeometryIterator(), visit);
    visitAll(capture.GetBodyIterator(), visit);
    capture.GetManageHideShowBodyFlag(hidden);
}

// Takes the visitor by value so that a plain function or a temporary can be passed; the helpers
// need a named object to bind their reference to, and this parameter is it.
template <class Visit>
void walkPmi(const QOBOstPMIData& pmi, Visit visit) {
    for (auto sets = pmi.GetSetIterator(); sets.Next();) {
        const QOBOstPMIAnnotationSet set = sets.Current();
        for (auto views = set.GetViewIterator(); views.Next();) walkView(views.Current(), visit);
        for (auto captures = set.GetCaptureIterator(); captures.Next();) walkCapture(captures.Current(), visit);
        visitAll(set.GetConstructedGeometryIterator(), visit);
        set.GetStandard();
        set.IsHidden();
        set.GetName();
        set.GetReference().GetUniqueID();
    }
}

// Serves base and visible instances alike. The instance index is left to the caller, since
// user-defined patterns ask their instances for a position instead.
template <class Visit>
void walkPatternInstance(const QOBOstMfgPatternInstance& instance, Visit& visit) {
    instance.IsBaseInstance();
    visitAll(instance.GetTopLimitingLinkedElementIterator(), visit);
    visitAll(instance.GetDefiningLinkedElementIterator(), visit);
}

// Shared by rectangular and circular patterns, which offer the same getters up to this point;
// whatever only one of them has stays in walkFeature.
template <class Pattern, class Visit>
void walkGridPattern(const Pattern& pattern, Visit& visit) {
    double first[3], second[3], spacing = 0;
    std::int32_t count = 0, index = 0;
    pattern.GetAnchorPoint(first);
    pattern.GetAlignmentParameters(first, second);
    pattern.GetInstanceCount(count, index);
    pattern.GetInstanceSpacing(spacing, spacing);
    QOBOstMfgPatternInstance base;
    // The instance is walked only when the getter reports that it filled it in; otherwise it is
    // still the default-constructed object.
    if (pattern.GetBaseInstance(base)) walkPatternInstance(base, visit);
    pattern.IsSimplified();
    for (auto visible = pattern.GetVisibleInstanceIterator(); visible.Next();) {
        walkPatternInstance(visible.Current(), visit);
        visible.Current().GetInstanceIndex(count, index);
    }
    // Deactivated instances give just their index, so they add no entities to the visitor.
    for (auto off = pattern.GetDeactivatedInstanceIterator(); off.Next();) off.Current().GetInstanceIndex(count, index);
}

template <class Visit>
void walkFeature(const QOBOstMfgFeature& feature, Visit& visit) {
    QOBOstWString text;
    feature.GetID(text);
    visitAll(feature.GetLinkedElementIterator(), visit);
    feature.GetFeatureName(text);
    // The answer isn't used to choose a branch: all three pattern getters are tried in turn, and
    // each one's own result decides whether its pattern is walked.
    feature.HasPatternType();
    QOBOstMfgPatternRectangular rectangular;
    if (feature.GetRectangularPattern(rectangular)) walkGridPattern(rectangular, visit);
    QOBOstMfgPatternCircular circular;
    if (feature.GetCircularPattern(circular)) {
        walkGridPattern(circular, visit);
        circular.IsFixedRotationOrientation();
    }
    QOBOstMfgPatternUserDefined user;
    if (feature.GetUserDefinedPattern(user)) {
        double position[3];
        user.GetAnchorPoint(position);
        QOBOstMfgPatternInstance base;
        if (user.GetBaseInstance(base)) walkPatternInstance(base, visit);
        for (auto placed = user.GetInstanceIterator(); placed.Next();) placed.Current().GetInstancePosition(position);
        for (auto off = user.GetDeactivatedInstanceIterator(); off.Next();) off.Current().GetInstancePosition(position);
    }
}

// Reads what every hole kind shares, through the common hole interface. Diameters and depths
// peculiar to one kind are read in walkMfg.
inline void walkHole(const QOBOstMfgHole& hole) {
    QOBOstWString text;
    double value = 0, triple[3];
    hole.GetHoleName(text);
    hole.GetPrimaryDiameter(value);
    hole.GetPrimaryDiameterMaximumTolerance(value);
    hole.GetPrimaryDiameterMinimumTolerance(value);
    hole.GetPrimaryDepth(value);
    hole.GetTipAngleDegrees(value);
    hole.GetBottomLimitExtentType();
    hole.GetCenterPosition(triple);
    hole.GetPrimaryDirection(triple);
    QOBOstMfgHoleThread thread;
    // Thread getters run only for a hole that reports a thread; for example, an unthreaded hole
    // ends its walk here.
    if (hole.GetHoleThreading(thread)) {
        thread.GetThreadDiameter(value);
        thread.GetThreadDepth(value);
        thread.GetThreadPitch(value);
        thread.GetThreadOrientationType();
        thread.GetThreadDesignation(text);
        thread.GetThreadDesignationSystem();
        thread.GetThreadStandard(text);
        thread.GetThreadDiameterMaximumTolerance(value);
        thread.GetThreadDiameterMinimumTolerance(value);
    }
}

// The member pointer names the getter that turns a feature into its hole, so one loop serves five
// feature types whose getters differ in name. The hole it returns must be usable as a
// QOBOstMfgHole, or the call to walkHole won't compile.
template <class Features, class Feature, class Hole, class Visit>
void walkHoles(Features features, Hole (Feature::*hole)() const, Visit& visit) {
    while (features.Next()) {
        const auto feature = features.Current();
        walkFeature(feature, visit);
        visitAll(feature.GetTopLimitingLinkedElementIterator(), visit);
        visitAll(feature.GetDefiningLinkedElementIterator(), visit);
        walkHole((feature.*hole)());
    }
}

// Internal and external threads share this loop. Threads have lateral, top and bottom limits to
// visit, where holes have top and defining elements.
template <class Threads, class Visit>
void walkThreads(Threads threads, Visit& visit) {
    double value = 0;
    while (threads.Next()) {
        const auto feature = threads.Current();
        walkFeature(feature, visit);
        visitAll(feature.GetLateralLimitingLinkedElementIterator(), visit);
        visitAll(feature.GetTopLimitingLinkedElementIterator(), visit);
        visitAll(feature.GetBottomLimitingLinkedElementIterator(), visit);
        feature.GetThread().GetSupportDiameter(value);
        feature.GetThread().GetSupportDepth(value);
        feature.GetThread().GetThreadBottomType();
    }
}

template <class Visit>
void walkMfg(const QOBOstMfgData& mfg, Visit visit) {
    // Without data no iterator is requested, and the visitor is not called.
    if (!mfg.HasData()) return;
    double value = 0;
    walkHoles(mfg.GetFeatureSimpleHoleIterator(), &QOBOstMfgFeatureSimpleHole::GetSimpleHole, visit);
    walkHoles(mfg.GetFeatureTaperHoleIterator(), &QOBOstMfgFeatureTaperHole::GetTaperHole, visit);
    walkHoles(mfg.GetFeatureCounterBoreHoleIterator(), &QOBOstMfgFeatureCounterBoreHole::GetCounterBoreHole, visit);
    walkHoles(mfg.GetFeatureCounterSinkHoleIterator(), &QOBOstMfgFeatureCounterSinkHole::GetCounterSinkHole, visit);
    walkHoles(mfg.GetFeatureCounterDrillHoleIterator(), &QOBOstMfgFeatureCounterDrillHole::GetCounterDrillHole, visit);
    // Four hole kinds are iterated a second time for the getters walkHole can't reach. These
    // passes leave the visitor out, so a hole's entities are visited once, by walkHoles above.
    for (auto taper = mfg.GetFeatureTaperHoleIterator(); taper.Next();)
        taper.Current().GetTaperHole().GetTaperAngleDegrees(value);
    for (auto drill = mfg.GetFeatureCounterDrillHoleIterator(); drill.Next();) {
        const QOBOstMfgCounterDrillHole hole = drill.Current().GetCounterDrillHole();
        hole.GetCounterDrillDiameter(value);
        hole.GetCounterDrillDiameterMaximumTolerance(value);
        hole.GetCounterDrillDiameterMinimumTolerance(value);
        hole.GetCounterDrillDepth(value);
        hole.GetCounterDrillSinkDiameter(value);
        hole.GetCounterDrillTaperAngleDegrees(value);
    }
    for (auto bore = mfg.GetFeatureCounterBoreHoleIterator(); bore.Next();) {
        const QOBOstMfgCounterBoreHole hole = bore.Current().GetCounterBoreHole();
        hole.GetCounterBoreDiameter(value);
        hole.GetCounterBoreDiameterMaximumTolerance(value);
        hole.GetCounterBoreDiameterMinimumTolerance(value);
        hole.GetCounterBoreDepth(value);
    }
    for (auto sink = mfg.GetFeatureCounterSinkHoleIterator(); sink.Next();) {
        const QOBOstMfgCounterSinkHole hole = sink.Current().GetCounterSinkHole();
        hole.GetCounterSinkDiameter(value);
        hole.GetCounterSinkDiameterMaximumTolerance(value);
        hole.GetCounterSinkDiameterMinimumTolerance(value);
        hole.GetCounterSinkTaperAngleDegrees(value);
    }
    walkThreads(mfg.GetFeatureInternalThreadIterator(), visit);
    walkThreads(mfg.GetFeatureExternalThreadIterator(), visit);
    // Features without a kind of their own still get the common walk, so their linked elements and
    // patterns reach the visitor too.
    for (auto other = mfg.GetFeatureUnclassifiedIterator(); other.Next();) walkFeature(other.Current(), visit);
}

}  // namespace ostrel_fuzz
