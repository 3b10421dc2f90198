/*
 * Gives read access to the measurements of a hole, with one class for the values common to the
 * kinds and a derived class for each kind. A caller gets such a record from the matching hole
 * feature, or fills a default-constructed one by assignment, then asks for values one at a time.
 * Each handle shares ownership of the read-out source and points into the model without owning the
 * record. Kinds with values of their own keep a second, more precisely typed pointer beside the
 * one in the base.
 */
#pragma once
// The hole records of the five hole kinds.
#include "ostrel/enums/mfg_enums.h"
#include "ostrel/quarn/mfg_threading.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct MfgHole;
struct MfgTaperHole;
struct MfgCounterBoreHole;
struct MfgCounterSinkHole;
struct MfgCounterDrillHole;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct ReadOutSource;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's hole record (the fields every kind has). The optional getters
// fill their value and answer true when the file has it, otherwise leave it alone. Records
// nothing for tests.
class QOBOstMfgHole {
public:
    QOBOstMfgHole() = default;
    QOBOstMfgHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                  const ostrel::model::MfgHole& hole);

    bool GetHoleName(QOBOstWString& name) const;
    bool GetPrimaryDiameter(double& value) const;
    // Each tolerance has its own answer, so a true result for the diameter says nothing about
    // whether either tolerance is present.
    bool GetPrimaryDiameterMaximumTolerance(double& value) const;
    bool GetPrimaryDiameterMinimumTolerance(double& value) const;
    bool GetPrimaryDepth(double& value) const;
    bool GetTipAngleDegrees(double& value) const;
    // Returned directly, unlike its neighbours, so the caller gets no separate sign that the file
    // lacks the value.
    QOBOstMfgHoleBottomLimitExtentType GetBottomLimitExtentType() const;
    // The array parameter is really a pointer and its size is not checked; the caller must supply
    // room for three doubles.
    bool GetCenterPosition(double position[3]) const;
    bool GetPrimaryDirection(double direction[3]) const;
    bool GetHoleThreading(QOBOstMfgHoleThread& thread) const;

protected:
    // The one owning member, shared by the derived kinds; the raw record pointers are valid only
    // while it keeps the model data alive.
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;

private:
    const ostrel::model::MfgHole* m_hole = nullptr;
};

// Adds no values to the common record, so it inherits the constructors and exists to give this
// kind a type of its own.
class QOBOstMfgSimpleHole : public QOBOstMfgHole {
public:
    using QOBOstMfgHole::QOBOstMfgHole;
};

class QOBOstMfgTaperHole : public QOBOstMfgHole {
public:
    QOBOstMfgTaperHole() = default;
    QOBOstMfgTaperHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::MfgTaperHole& hole);

    bool GetTaperAngleDegrees(double& value) const;

private:
    // Needed beside the base's m_hole, which is private and typed as the common record, so it
    // cannot give the taper angle.
    const ostrel::model::MfgTaperHole* m_taper = nullptr;
};

class QOBOstMfgCounterBoreHole : public QOBOstMfgHole {
public:
    QOBOstMfgCounterBoreHole() = default;
    QOBOstMfgCounterBoreHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::MfgCounterBoreHole& hole);

    bool GetCounterBoreDiameter(double& value) const;
    bool GetCounterBoreDiameterMaximumTolerance(double& value) const;
    bool GetCounterBoreDiameterMinimumTolerance(double& value) const;
    bool GetCounterBoreDepth(double& value) const;

private:
    const ostrel::model::MfgCounterBoreHole* m_bore = nullptr;
};

// Has a taper angle where the counterbore has a depth; there is no depth getter for the sink
// itself.
class QOBOstMfgCounterSinkHole : public QOBOstMfgHole {
public:
    QOBOstMfgCounterSinkHole() = default;
    QOBOstMfgCounterSinkHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::MfgCounterSinkHole& hole);

    bool GetCounterSinkDiameter(double& value) const;
    bool GetCounterSinkDiameterMaximumTolerance(double& value) const;
    bool GetCounterSinkDiameterMinimumTolerance(double& value) const;
    bool GetCounterSinkTaperAngleDegrees(double& value) const;

private:
    const ostrel::model::MfgCounterSinkHole* m_sink = nullptr;
};

// Combines the counterbore's set of values (diameter, two tolerances, depth) with a sink diameter
// and a taper angle. The tolerances belong to the drill diameter; the sink diameter has none.
class QOBOstMfgCounterDrillHole : public QOBOstMfgHole {
public:
    QOBOstMfgCounterDrillHole() = default;
    QOBOstMfgCounterDrillHole(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                              const ostrel::model::MfgCounterDrillHole& hole);

    bool GetCounterDrillDiameter(double& value) const;
    bool GetCounterDrillDiameterMaximumTolerance(double& value) const;
    bool GetCounterDrillDiameterMinimumTolerance(double& value) const;
    bool GetCounterDrillDepth(double& value) const;
    bool GetCounterDrillSinkDiameter(double& value) const;
    bool GetCounterDrillTaperAngleDegrees(double& value) const;

private:
    const ostrel::model::MfgCounterDrillHole* m_drill = nullptr;
};
