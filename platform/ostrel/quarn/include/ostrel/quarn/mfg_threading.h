#pragma once
// The thread of a hole, and the thread of a thread feature.
#include "ostrel/enums/mfg_enums.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct MfgThreading;
struct MfgHoleThread;
struct MfgThread;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct ReadOutSource;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's threading: the optional getters fill their value and answer true
// when the file has it, otherwise leave it alone. Records nothing for tests.
class QOBOstMfgThreading {
public:
    QOBOstMfgThreading() = default;
    QOBOstMfgThreading(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::MfgThreading& threading);

    bool GetThreadDiameter(double& value) const;
    bool GetThreadDepth(double& value) const;
    bool GetThreadPitch(double& value) const;
    QOBOstMfgThreadOrientationType GetThreadOrientationType() const;
    bool GetThreadDesignation(QOBOstWString& designation) const;
    QOBOstMfgThreadDesignationSystemType GetThreadDesignationSystem() const;

protected:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;

private:
    const ostrel::model::MfgThreading* m_threading = nullptr;
};

// Stands in for the engine's thread of a hole.
class QOBOstMfgHoleThread : public QOBOstMfgThreading {
public:
    QOBOstMfgHoleThread() = default;
    QOBOstMfgHoleThread(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                        const ostrel::model::MfgHoleThread& thread);

    bool GetThreadStandard(QOBOstWString& standard) const;
    bool GetThreadDiameterMaximumTolerance(double& value) const;
    bool GetThreadDiameterMinimumTolerance(double& value) const;

private:
    const ostrel::model::MfgHoleThread* m_thread = nullptr;
};

// Stands in for the engine's thread of a thread feature: its support and bottom type.
// Records nothing for tests.
class QOBOstMfgThread {
public:
    QOBOstMfgThread() = default;
    QOBOstMfgThread(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                    const ostrel::model::MfgThread& thread);

    bool GetSupportDiameter(double& value) const;
    bool GetSupportDepth(double& value) const;
    QOBOstMfgThreadBottomType GetThreadBottomType() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::MfgThread* m_thread = nullptr;
};
