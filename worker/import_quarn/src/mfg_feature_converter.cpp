// Manufacturing data down to the holes and threads: the eight feature lists, what every
// object and feature shares, the five hole kinds with their hole records, and the threads.
#include "import_quarn/mfg_feature_converter.h"

#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "optional_values.h"
#include "ostrel/quarn/mfg_data.h"
#include "read_out_walk.h"

#include <memory>

namespace zqk::ostrel::quarn {
namespace {

using SimpleHoleFeature = ExcMfgFeatureHoleType<ExcMfgSimpleHole>;
using TaperHoleFeature = ExcMfgFeatureHoleType<ExcMfgTaperHole>;
using CounterBoreHoleFeature = ExcMfgFeatureHoleType<ExcMfgCounterBoreHole>;
using CounterSinkHoleFeature = ExcMfgFeatureHoleType<ExcMfgCounterSinkHole>;
using CounterDrillHoleFeature = ExcMfgFeatureHoleType<ExcMfgCounterDrillHole>;

// Fills the pattern when the engine's getter gives one, and attaches it.
template <class ExcPattern, class EnginePattern, class Getter>
void attachPattern(MfgFeatureConverter& converter, const QOBOstMfgFeature& feature, Getter getter,
                   ExcMfgFeature& record) {
    // The pattern type alone does not decide: the getter must also hand out the pattern, otherwise
    // the feature keeps no pattern. The process overload is picked at compile time from
    // EnginePattern and ExcPattern, so both must name the same kind.
    EnginePattern pattern;
    if (!(feature.*getter)(pattern)) return;
    auto patternRecord = std::make_shared<ExcPattern>();
    converter.process(pattern, patternRecord);
    record.setPattern(std::move(patternRecord));
}

// A hole feature of one kind: the hole feature's fields, then the engine's hole record of
// the kind into a fresh record, its common fields first, then the kind's own (copyOwn).
template <class EngineFeature, class EngineHole, class ExcHole, class CopyOwn>
void convertHoleFeature(MfgFeatureConverter& converter, const EngineFeature& feature,
                        EngineHole (EngineFeature::*getHole)() const,
                        const std::shared_ptr<ExcMfgFeatureHoleType<ExcHole>>& record, CopyOwn copyOwn) {
    // Both arguments are converted to the hole feature base to select its overload. With the
    // concrete feature and record the call would resolve to the very overload that called this
    // helper and recurse without end. The converted shared pointer still shares the one record, so
    // what the base steps write lands in the concrete feature.
    converter.process(static_cast<const QOBOstMfgFeatureHole&>(feature), std::shared_ptr<ExcMfgFeatureHole>(record));
    // EngineFeature is deduced from the feature and from the getter's class together, so the
    // getter must be declared in the concrete feature class itself; an inherited one would not
    // compile.
    const EngineHole engineHole = (feature.*getHole)();
    auto hole = std::make_shared<ExcHole>();
    converter.process(static_cast<const QOBOstMfgHole&>(engineHole), std::shared_ptr<ExcMfgHole>(hole));
    copyOwn(engineHole, *hole);
    record->setHole(std::move(hole));
}

}  // namespace

// Each engine list is walked in turn, and its features go into the record's list of the same kind.
// Within a feature the more general fields come first: a counterbore feature writes the object's
// id and links, then name and pattern, then limiting and defining geometry, and last its hole with
// the common and the own hole fields.
void MfgFeatureConverter::process(const QOBOstMfgData& data, const std::shared_ptr<ExcMfgData>& record) {
    ZQK_QUARN_STEP();
    // The flag is stored in both cases, so a record without data says so itself and its lists stay
    // untouched.
    record->setHasData(data.HasData());
    if (!data.HasData()) return;
    ExcMfgData& target = *record;
    convertEach<SimpleHoleFeature>(*this, data.GetFeatureSimpleHoleIterator(),
                                   [&](auto f) { target.addSimpleHole(std::move(f)); });
    convertEach<TaperHoleFeature>(*this, data.GetFeatureTaperHoleIterator(),
                                  [&](auto f) { target.addTaperHole(std::move(f)); });
    convertEach<CounterBoreHoleFeature>(*this, data.GetFeatureCounterBoreHoleIterator(),
                                        [&](auto f) { target.addCounterBoreHole(std::move(f)); });
    convertEach<CounterSinkHoleFeature>(*this, data.GetFeatureCounterSinkHoleIterator(),
                                        [&](auto f) { target.addCounterSinkHole(std::move(f)); });
    convertEach<CounterDrillHoleFeature>(*this, data.GetFeatureCounterDrillHoleIterator(),
                                         [&](auto f) { target.addCounterDrillHole(std::move(f)); });
    convertEach<ExcMfgFeatureInternalThread>(*this, data.GetFeatureInternalThreadIterator(),
                                             [&](auto f) { target.addInternalThread(std::move(f)); });
    convertEach<ExcMfgFeatureExternalThread>(*this, data.GetFeatureExternalThreadIterator(),
                                             [&](auto f) { target.addExternalThread(std::move(f)); });
    // Unclassified features are not dropped: they keep what every feature has, which is id, links,
    // name and pattern.
    convertEach<ExcMfgFeatureUnclassified>(*this, data.GetFeatureUnclassifiedIterator(),
                                           [&](auto f) { target.addUnclassifiedFeature(std::move(f)); });
}

// The root of the feature overloads, reached through the feature step for holes, threads and
// unclassified features alike. An object without an id leaves the record's id as it was built, and
// one without linked elements adds nothing.
void MfgFeatureConverter::process(const QOBOstMfgObject& object, const std::shared_ptr<ExcMfgObject>& record) {
    ZQK_QUARN_STEP();
    copyOptionalText(object, &QOBOstMfgObject::GetID, *record, &ExcMfgObject::setId);
    forEach(object.GetLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addLinkedElement(m_entities.convert(entity)); });
}

// The object step comes first, then the name and at most one pattern. The casts pick the object
// overload; without them this method would call itself.
void MfgFeatureConverter::process(const QOBOstMfgFeature& feature, const std::shared_ptr<ExcMfgFeature>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstMfgObject&>(feature), std::shared_ptr<ExcMfgObject>(record));
    copyOptionalText(feature, &QOBOstMfgFeature::GetFeatureName, *record, &ExcMfgFeature::setName);
    // The answer is compared as a number in spite of the method's name: 2 leads to a rectangular
    // pattern, 3 to a circular and 4 to a user-defined one. With another number, say 0, no pattern
    // getter is called and no pattern is attached.
    switch (feature.HasPatternType()) {
        case 2:
            attachPattern<ExcMfgPatternRectangular, QOBOstMfgPatternRectangular>(
                *this, feature, &QOBOstMfgFeature::GetRectangularPattern, *record);
            break;
        case 3:
            attachPattern<ExcMfgPatternCircular, QOBOstMfgPatternCircular>(
                *this, feature, &QOBOstMfgFeature::GetCircularPattern, *record);
            break;
        case 4:
            attachPattern<ExcMfgPatternUserDefined, QOBOstMfgPatternUserDefined>(
                *this, feature, &QOBOstMfgFeature::GetUserDefinedPattern, *record);
            break;
        default: break;
    }
}

// Shared by the five hole kinds, which reach it through convertHoleFeature. The two entity lists
// stay separate in the record, and nothing here removes repeats: an entity the engine gives in
// both is added to both, and one given twice in a list is added twice.
void MfgFeatureConverter::process(const QOBOstMfgFeatureHole& feature,
                                  const std::shared_ptr<ExcMfgFeatureHole>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstMfgFeature&>(feature), std::shared_ptr<ExcMfgFeature>(record));
    forEach(feature.GetTopLimitingLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addLimitingGeometry(m_entities.convert(entity)); });
    forEach(feature.GetDefiningLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addDefiningGeometry(m_entities.convert(entity)); });
}

void MfgFeatureConverter::process(const QOBOstMfgFeatureSimpleHole& feature,
                                  const std::shared_ptr<SimpleHoleFeature>& record) {
    ZQK_QUARN_STEP();
    // Nothing is copied for a simple hole beyond the common hole fields, so the kind's own copy
    // step is an empty function.
    convertHoleFeature(*this, feature, &QOBOstMfgFeatureSimpleHole::GetSimpleHole, record,
                       [](const QOBOstMfgSimpleHole&, ExcMfgSimpleHole&) {});
}

void MfgFeatureConverter::process(const QOBOstMfgFeatureTaperHole& feature,
                                  const std::shared_ptr<TaperHoleFeature>& record) {
    ZQK_QUARN_STEP();
    convertHoleFeature(*this, feature, &QOBOstMfgFeatureTaperHole::GetTaperHole, record,
                       [](const QOBOstMfgTaperHole& engineHole, ExcMfgTaperHole& hole) {
                           copyOptionalDouble(engineHole, &QOBOstMfgTaperHole::GetTaperAngleDegrees, hole,
                                              &ExcMfgTaperHole::setAngle);
                       });
}

void MfgFeatureConverter::process(const QOBOstMfgFeatureCounterBoreHole& feature,
                                  const std::shared_ptr<CounterBoreHoleFeature>& record) {
    ZQK_QUARN_STEP();
    using Engine = QOBOstMfgCounterBoreHole;
    using Record = ExcMfgCounterBoreHole;
    // The record's plain diameter, tolerances and depth are those of the counterbore; those of the
    // hole itself stay in the primary fields of ExcMfgHole. A hole with a primary diameter of 10
    // and a counterbore of 18 gets setPrimaryDiameter(10) from the common step and setDiameter(18)
    // here.
    convertHoleFeature(*this, feature, &QOBOstMfgFeatureCounterBoreHole::GetCounterBoreHole, record,
                       [](const Engine& engineHole, Record& hole) {
                           copyOptionalDouble(engineHole, &Engine::GetCounterBoreDiameter, hole, &Record::setDiameter);
                           copyOptionalDouble(engineHole, &Engine::GetCounterBoreDiameterMaximumTolerance, hole,
                                              &Record::setMaximumTolerance);
                           copyOptionalDouble(engineHole, &Engine::GetCounterBoreDiameterMinimumTolerance, hole,
                                              &Record::setMinimumTolerance);
                           copyOptionalDouble(engineHole, &Engine::GetCounterBoreDepth, hole, &Record::setDepth);
                       });
}

void MfgFeatureConverter::process(const QOBOstMfgFeatureCounterSinkHole& feature,
                                  const std::shared_ptr<CounterSinkHoleFeature>& record) {
    ZQK_QUARN_STEP();
    using Engine = QOBOstMfgCounterSinkHole;
    using Record = ExcMfgCounterSinkHole;
    convertHoleFeature(*this, feature, &QOBOstMfgFeatureCounterSinkHole::GetCounterSinkHole, record,
                       [](const Engine& engineHole, Record& hole) {
                           copyOptionalDouble(engineHole, &Engine::GetCounterSinkDiameter, hole, &Record::setDiameter);
                           copyOptionalDouble(engineHole, &Engine::GetCounterSinkDiameterMaximumTolerance, hole,
                                              &Record::setMaximumTolerance);
                           copyOptionalDouble(engineHole, &Engine::GetCounterSinkDiameterMinimumTolerance, hole,
                                              &Record::setMinimumTolerance);
                           copyOptionalDouble(engineHole, &Engine::GetCounterSinkTaperAngleDegrees, hole,
                                              &Record::setTaperAngle);
                       });
}

void MfgFeatureConverter::process(const QOBOstMfgFeatureCounterDrillHole& feature,
                                  const std::shared_ptr<CounterDrillHoleFeature>& record) {
    ZQK_QUARN_STEP();
    using Engine = QOBOstMfgCounterDrillHole;
    using Record = ExcMfgCounterDrillHole;
    // The counterdrill has a depth like the counterbore and a taper angle like the countersink,
    // and besides its diameter a sink diameter. The two tolerances belong to the diameter; none
    // are read for the sink diameter.
    convertHoleFeature(
        *this, feature, &QOBOstMfgFeatureCounterDrillHole::GetCounterDrillHole, record,
        [](const Engine& engineHole, Record& hole) {
            copyOptionalDouble(engineHole, &Engine::GetCounterDrillDiameter, hole, &Record::setDiameter);
            copyOptionalDouble(engineHole, &Engine::GetCounterDrillDiameterMaximumTolerance, hole,
                               &Record::setMaximumTolerance);
            copyOptionalDouble(engineHole, &Engine::GetCounterDrillDiameterMinimumTolerance, hole,
                               &Record::setMinimumTolerance);
            copyOptionalDouble(engineHole, &Engine::GetCounterDrillDepth, hole, &Record::setDepth);
            copyOptionalDouble(engineHole, &Engine::GetCounterDrillSinkDiameter, hole, &Record::setSinkDiameter);
            copyOptionalDouble(engineHole, &Engine::GetCounterDrillTaperAngleDegrees, hole, &Record::setTaperAngle);
        });
}

void MfgFeatureConverter::process(const QOBOstMfgHole& hole, const std::shared_ptr<ExcMfgHole>& record) {
    ZQK_QUARN_STEP();
    ExcMfgHole& target = *record;
    copyOptionalText(hole, &QOBOstMfgHole::GetHoleName, target, &ExcMfgHole::setName);
    // The 0.0 that copyOptionalDouble starts from is no fallback: when the engine answers no, the
    // setter is not called and the 0.0 is discarded. Each value is asked on its own, so a missing
    // one does not stop the rest.
    copyOptionalDouble(hole, &QOBOstMfgHole::GetPrimaryDiameter, target, &ExcMfgHole::setPrimaryDiameter);
    copyOptionalDouble(hole, &QOBOstMfgHole::GetPrimaryDiameterMaximumTolerance, target,
                       &ExcMfgHole::setPrimaryDiameterMaxTol);
    copyOptionalDouble(hole, &QOBOstMfgHole::GetPrimaryDiameterMinimumTolerance, target,
                       &ExcMfgHole::setPrimaryDiameterMinTol);
    copyOptionalDouble(hole, &QOBOstMfgHole::GetPrimaryDepth, target, &ExcMfgHole::setPrimaryDepth);
    copyOptionalDouble(hole, &QOBOstMfgHole::GetTipAngleDegrees, target, &ExcMfgHole::setTipAngleDegrees);
    target.setBottomLimitExtentType(toZqkMfgHoleBottomLimitExtentType(hole.GetBottomLimitExtentType()));
    // The last argument is what the buffer holds before the getter runs, not a default for the
    // record. If the engine has no centre, setCenter is not called and (0, 0, 0) is dropped. For
    // the direction, a getter that answers yes but writes only x and y would leave z at 1.
    copyOptionalVector(hole, &QOBOstMfgHole::GetCenterPosition, target, &ExcMfgHole::setCenter, ExcVector3d(0, 0, 0));
    copyOptionalVector(hole, &QOBOstMfgHole::GetPrimaryDirection, target, &ExcMfgHole::setDirection,
                       ExcVector3d(0, 0, 1));
    QOBOstMfgHoleThread engineThread;
    if (hole.GetHoleThreading(engineThread)) {
        auto thread = std::make_shared<ExcMfgHoleThread>();
        process(engineThread, thread);
        target.setHoleThread(std::move(thread));
    }
}

// Reached from the common hole step when the hole has threading. The general threading values come
// first through the base overload, which the two casts select, then those that a hole's thread
// adds: the standard and the two diameter tolerances.
void MfgFeatureConverter::process(const QOBOstMfgHoleThread& thread, const std::shared_ptr<ExcMfgHoleThread>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstMfgThreading&>(thread), std::shared_ptr<ExcMfgThreading>(record));
    copyOptionalText(thread, &QOBOstMfgHoleThread::GetThreadStandard, *record, &ExcMfgHoleThread::setStandart);
    copyOptionalDouble(thread, &QOBOstMfgHoleThread::GetThreadDiameterMaximumTolerance, *record,
                       &ExcMfgHoleThread::setMaximalTolerance);
    copyOptionalDouble(thread, &QOBOstMfgHoleThread::GetThreadDiameterMinimumTolerance, *record,
                       &ExcMfgHoleThread::setMinimalTolerance);
}

// Orientation and designation system come without an exists answer and are set each time, the
// other values only when the engine has them. A record can therefore hold a designation system but
// no designation.
void MfgFeatureConverter::process(const QOBOstMfgThreading& threading, const std::shared_ptr<ExcMfgThreading>& record) {
    ZQK_QUARN_STEP();
    ExcMfgThreading& target = *record;
    copyOptionalDouble(threading, &QOBOstMfgThreading::GetThreadDiameter, target, &ExcMfgThreading::setDiameter);
    copyOptionalDouble(threading, &QOBOstMfgThreading::GetThreadDepth, target, &ExcMfgThreading::setDepth);
    copyOptionalDouble(threading, &QOBOstMfgThreading::GetThreadPitch, target, &ExcMfgThreading::setPitch);
    target.setOrientation(toZqkMfgThreadOrientation(threading.GetThreadOrientationType()));
    copyOptionalText(threading, &QOBOstMfgThreading::GetThreadDesignation, target, &ExcMfgThreading::setDesignation);
    target.setDesignationSystemType(toZqkMfgThreadDesignationSystemType(threading.GetThreadDesignationSystem()));
}

// Shared by internal and external threads. Lateral, top and bottom limits land in three lists, so
// the role of an entity is told by the list it is in, and mixing up the add methods would lose it.
void MfgFeatureConverter::process(const QOBOstMfgFeatureThread& feature,
                                  const std::shared_ptr<ExcMfgFeatureThread>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstMfgFeature&>(feature), std::shared_ptr<ExcMfgFeature>(record));
    forEach(feature.GetLateralLimitingLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addSideFace(m_entities.convert(entity)); });
    forEach(feature.GetTopLimitingLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addTopFace(m_entities.convert(entity)); });
    forEach(feature.GetBottomLimitingLinkedElementIterator(),
            [&](const QOBOstEntity& entity) { record->addBottomFace(m_entities.convert(entity)); });
    auto thread = std::make_shared<ExcMfgThread>();
    process(feature.GetThread(), thread);
    record->setThread(std::move(thread));
}

void MfgFeatureConverter::process(const QOBOstMfgThread& thread, const std::shared_ptr<ExcMfgThread>& record) {
    ZQK_QUARN_STEP();
    copyOptionalDouble(thread, &QOBOstMfgThread::GetSupportDiameter, *record, &ExcMfgThread::setSupportDiameter);
    copyOptionalDouble(thread, &QOBOstMfgThread::GetSupportDepth, *record, &ExcMfgThread::setSupportDepth);
    record->setBottomType(toZqkMfgThreadBottomType(thread.GetThreadBottomType()));
}

// The concrete record type is all that this step contributes; the copying is done by the thread
// overload. The casts keep the method from calling itself.
void MfgFeatureConverter::process(const QOBOstMfgFeatureInternalThread& feature,
                                  const std::shared_ptr<ExcMfgFeatureInternalThread>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstMfgFeatureThread&>(feature), std::shared_ptr<ExcMfgFeatureThread>(record));
}

void MfgFeatureConverter::process(const QOBOstMfgFeatureExternalThread& feature,
                                  const std::shared_ptr<ExcMfgFeatureExternalThread>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstMfgFeatureThread&>(feature), std::shared_ptr<ExcMfgFeatureThread>(record));
}

void MfgFeatureConverter::process(const QOBOstMfgFeatureUnclassified& feature,
                                  const std::shared_ptr<ExcMfgFeatureUnclassified>& record) {
    ZQK_QUARN_STEP();
    process(static_cast<const QOBOstMfgFeature&>(feature), std::shared_ptr<ExcMfgFeature>(record));
}

}  // namespace zqk::ostrel::quarn
