/*
 * Reads a hole's measures from the model: the values common to all holes in the base class, and
 * those of taper, counter bore, counter sink and counter drill holes in one derived class each.
 * Most getters take the element through elementOf, naming themselves, and leave it to answer to
 * fill the out parameter and give the bool. The objects hold plain pointers into the model next to
 * the shared source, which is handed on to a hole's thread.
 */
#include "ostrel/quarn/mfg_hole.h"

#include "ostrel/model/model.h"
#include "read_out_source.h"
#include "read_out_values.h"

using ostrel::quarn::detail::answer;
using ostrel::quarn::detail::elementOf;

// Stores the hole's address, so the hole must live in the model behind the source; a temporary
// would leave m_hole dangling.
QOBOstMfgHole::QOBOstMfgHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::MfgHole& hole)
    : m_source(std::move(source)), m_hole(&hole) {}

// The bool comes from answer, so a caller should test it before using the name. The same holds for
// the measures below.
bool QOBOstMfgHole::GetHoleName(QOBOstWString& name) const {
    return answer(elementOf(m_hole, "QOBOstMfgHole::GetHoleName").name, name);
}

bool QOBOstMfgHole::GetPrimaryDiameter(double& value) const {
    return answer(elementOf(m_hole, "QOBOstMfgHole::GetPrimaryDiameter").primaryDiameter, value);
}

// The maximum and minimum tolerances are separate model values with a bool each, so one can be
// asked for without the other.
bool QOBOstMfgHole::GetPrimaryDiameterMaximumTolerance(double& value) const {
    return answer(
        elementOf(m_hole, "QOBOstMfgHole::GetPrimaryDiameterMaximumTolerance").primaryDiameterMaximumTolerance, value);
}

bool QOBOstMfgHole::GetPrimaryDiameterMinimumTolerance(double& value) const {
    return answer(
        elementOf(m_hole, "QOBOstMfgHole::GetPrimaryDiameterMinimumTolerance").primaryDiameterMinimumTolerance, value);
}

bool QOBOstMfgHole::GetPrimaryDepth(double& value) const {
    return answer(elementOf(m_hole, "QOBOstMfgHole::GetPrimaryDepth").primaryDepth, value);
}

// Degrees, as stored in the model; no conversion takes place here.
bool QOBOstMfgHole::GetTipAngleDegrees(double& value) const {
    return answer(elementOf(m_hole, "QOBOstMfgHole::GetTipAngleDegrees").tipAngleDegrees, value);
}

// Unlike the measures, this one has no bool to tell whether a value was there. The cast does not
// check the range either, so the model's numbers and the public enum have to stay in step:
// changing one alone would silently change the answer.
QOBOstMfgHoleBottomLimitExtentType QOBOstMfgHole::GetBottomLimitExtentType() const {
    return static_cast<QOBOstMfgHoleBottomLimitExtentType>(
        elementOf(m_hole, "QOBOstMfgHole::GetBottomLimitExtentType").bottomLimitExtentType);
}

// The [3] in the parameter is no more than a pointer to the compiler, so the caller must bring
// room for three doubles.
bool QOBOstMfgHole::GetCenterPosition(double position[3]) const {
    return answer(elementOf(m_hole, "QOBOstMfgHole::GetCenterPosition").centerPosition, position);
}

// Needs room for three doubles, just like the position.
bool QOBOstMfgHole::GetPrimaryDirection(double direction[3]) const {
    return answer(elementOf(m_hole, "QOBOstMfgHole::GetPrimaryDirection").primaryDirection, direction);
}

// Assigns the caller's thread only when the model has threading for this hole; on false it stays
// as it was. The thread read-out refers to the data inside the hole and gets the same source.
bool QOBOstMfgHole::GetHoleThreading(QOBOstMfgHoleThread& thread) const {
    const auto& threading = elementOf(m_hole, "QOBOstMfgHole::GetHoleThreading").threading;
    if (!threading) return false;
    thread = QOBOstMfgHoleThread(m_source, *threading);
    return true;
}

// The same model hole is kept twice: the base holds it as an MfgHole for the common getters, and
// m_taper holds it under its full type for the angle. The classes below do the same with their own
// pointers.
QOBOstMfgTaperHole::QOBOstMfgTaperHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                       const ostrel::model::MfgTaperHole& hole)
    : QOBOstMfgHole(std::move(source), hole), m_taper(&hole) {}

bool QOBOstMfgTaperHole::GetTaperAngleDegrees(double& value) const {
    return answer(elementOf(m_taper, "QOBOstMfgTaperHole::GetTaperAngleDegrees").taperAngleDegrees, value);
}

// m_bore and the base's m_hole point at one element, so the primary diameter and the counter bore
// diameter come from the same hole.
QOBOstMfgCounterBoreHole::QOBOstMfgCounterBoreHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                   const ostrel::model::MfgCounterBoreHole& hole)
    : QOBOstMfgHole(std::move(source), hole), m_bore(&hole) {}

bool QOBOstMfgCounterBoreHole::GetCounterBoreDiameter(double& value) const {
    return answer(elementOf(m_bore, "QOBOstMfgCounterBoreHole::GetCounterBoreDiameter").counterBoreDiameter, value);
}

// This is the tolerance of the bore's diameter; the one of the primary diameter stays available
// through the base.
bool QOBOstMfgCounterBoreHole::GetCounterBoreDiameterMaximumTolerance(double& value) const {
    return answer(elementOf(m_bore, "QOBOstMfgCounterBoreHole::GetCounterBoreDiameterMaximumTolerance")
                      .counterBoreDiameterMaximumTolerance,
                  value);
}

bool QOBOstMfgCounterBoreHole::GetCounterBoreDiameterMinimumTolerance(double& value) const {
    return answer(elementOf(m_bore, "QOBOstMfgCounterBoreHole::GetCounterBoreDiameterMinimumTolerance")
                      .counterBoreDiameterMinimumTolerance,
                  value);
}

// The depth of the bore, kept apart from the primary depth that the base answers.
bool QOBOstMfgCounterBoreHole::GetCounterBoreDepth(double& value) const {
    return answer(elementOf(m_bore, "QOBOstMfgCounterBoreHole::GetCounterBoreDepth").counterBoreDepth, value);
}

// m_sink gives access to the sink's values, which the base's MfgHole pointer cannot reach.
QOBOstMfgCounterSinkHole::QOBOstMfgCounterSinkHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                   const ostrel::model::MfgCounterSinkHole& hole)
    : QOBOstMfgHole(std::move(source), hole), m_sink(&hole) {}

bool QOBOstMfgCounterSinkHole::GetCounterSinkDiameter(double& value) const {
    return answer(elementOf(m_sink, "QOBOstMfgCounterSinkHole::GetCounterSinkDiameter").counterSinkDiameter, value);
}

bool QOBOstMfgCounterSinkHole::GetCounterSinkDiameterMaximumTolerance(double& value) const {
    return answer(elementOf(m_sink, "QOBOstMfgCounterSinkHole::GetCounterSinkDiameterMaximumTolerance")
                      .counterSinkDiameterMaximumTolerance,
                  value);
}

bool QOBOstMfgCounterSinkHole::GetCounterSinkDiameterMinimumTolerance(double& value) const {
    return answer(elementOf(m_sink, "QOBOstMfgCounterSinkHole::GetCounterSinkDiameterMinimumTolerance")
                      .counterSinkDiameterMinimumTolerance,
                  value);
}

// The angle of the sink, a different model value from the tip angle in the base and from a taper
// hole's angle.
bool QOBOstMfgCounterSinkHole::GetCounterSinkTaperAngleDegrees(double& value) const {
    return answer(
        elementOf(m_sink, "QOBOstMfgCounterSinkHole::GetCounterSinkTaperAngleDegrees").counterSinkTaperAngleDegrees,
        value);
}

// m_drill reaches the counter drill's values; the primary measures still come through the base.
QOBOstMfgCounterDrillHole::QOBOstMfgCounterDrillHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                     const ostrel::model::MfgCounterDrillHole& hole)
    : QOBOstMfgHole(std::move(source), hole), m_drill(&hole) {}

bool QOBOstMfgCounterDrillHole::GetCounterDrillDiameter(double& value) const {
    return answer(elementOf(m_drill, "QOBOstMfgCounterDrillHole::GetCounterDrillDiameter").counterDrillDiameter, value);
}

bool QOBOstMfgCounterDrillHole::GetCounterDrillDiameterMaximumTolerance(double& value) const {
    return answer(elementOf(m_drill, "QOBOstMfgCounterDrillHole::GetCounterDrillDiameterMaximumTolerance")
                      .counterDrillDiameterMaximumTolerance,
                  value);
}

bool QOBOstMfgCounterDrillHole::GetCounterDrillDiameterMinimumTolerance(double& value) const {
    return answer(elementOf(m_drill, "QOBOstMfgCounterDrillHole::GetCounterDrillDiameterMinimumTolerance")
                      .counterDrillDiameterMinimumTolerance,
                  value);
}

bool QOBOstMfgCounterDrillHole::GetCounterDrillDepth(double& value) const {
    return answer(elementOf(m_drill, "QOBOstMfgCounterDrillHole::GetCounterDrillDepth").counterDrillDepth, value);
}

// The sink diameter is a value of its own besides the counter drill diameter, so this kind of hole
// can answer two diameters on top of the primary one.
bool QOBOstMfgCounterDrillHole::GetCounterDrillSinkDiameter(double& value) const {
    return answer(elementOf(m_drill, "QOBOstMfgCounterDrillHole::GetCounterDrillSinkDiameter").counterDrillSinkDiameter,
                  value);
}

bool QOBOstMfgCounterDrillHole::GetCounterDrillTaperAngleDegrees(double& value) const {
    return answer(
        elementOf(m_drill, "QOBOstMfgCounterDrillHole::GetCounterDrillTaperAngleDegrees").counterDrillTaperAngleDegrees,
        value);
}
