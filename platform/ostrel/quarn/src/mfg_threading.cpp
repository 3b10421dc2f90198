/*
 * Gives read access to thread data held in the model, without copying it. An object keeps a raw
 * pointer to one model element and, beside it, a shared pointer to the source. A getter passes the
 * pointer and its own qualified name to elementOf, then either hands the field to answer together
 * with the caller's output, or casts the stored number to the public enum. QOBOstMfgHoleThread
 * builds on QOBOstMfgThreading, while QOBOstMfgThread stands on its own.
 */
#include "ostrel/quarn/mfg_threading.h"

#include "ostrel/model/model.h"
#include "read_out_source.h"
#include "read_out_values.h"

using ostrel::quarn::detail::answer;
using ostrel::quarn::detail::elementOf;

// The pointer does not own the element, so the element passed in must live as long as the source
// does; a temporary would leave the pointer dangling.
QOBOstMfgThreading::QOBOstMfgThreading(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                       const ostrel::model::MfgThreading& threading)
    : m_source(std::move(source)), m_threading(&threading) {}

// The bool comes from answer, which gets both the stored field and the caller's variable, so test
// the result before using value.
bool QOBOstMfgThreading::GetThreadDiameter(double& value) const {
    return answer(elementOf(m_threading, "QOBOstMfgThreading::GetThreadDiameter").threadDiameter, value);
}

bool QOBOstMfgThreading::GetThreadDepth(double& value) const {
    return answer(elementOf(m_threading, "QOBOstMfgThreading::GetThreadDepth").threadDepth, value);
}

bool QOBOstMfgThreading::GetThreadPitch(double& value) const {
    return answer(elementOf(m_threading, "QOBOstMfgThreading::GetThreadPitch").threadPitch, value);
}

// The stored number is cast without translation, so the public enum has to keep the same numbering
// as the model.
QOBOstMfgThreadOrientationType QOBOstMfgThreading::GetThreadOrientationType() const {
    return static_cast<QOBOstMfgThreadOrientationType>(
        elementOf(m_threading, "QOBOstMfgThreading::GetThreadOrientationType").threadOrientationType);
}

bool QOBOstMfgThreading::GetThreadDesignation(QOBOstWString& designation) const {
    return answer(elementOf(m_threading, "QOBOstMfgThreading::GetThreadDesignation").threadDesignation, designation);
}

QOBOstMfgThreadDesignationSystemType QOBOstMfgThreading::GetThreadDesignationSystem() const {
    return static_cast<QOBOstMfgThreadDesignationSystemType>(
        elementOf(m_threading, "QOBOstMfgThreading::GetThreadDesignationSystem").threadDesignationSystem);
}

// The same element is held twice: the base keeps it as a MfgThreading for the common getters, and
// m_thread keeps the full type for the getters below.
QOBOstMfgHoleThread::QOBOstMfgHoleThread(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                         const ostrel::model::MfgHoleThread& thread)
    : QOBOstMfgThreading(std::move(source), thread), m_thread(&thread) {}

bool QOBOstMfgHoleThread::GetThreadStandard(QOBOstWString& standard) const {
    return answer(elementOf(m_thread, "QOBOstMfgHoleThread::GetThreadStandard").threadStandard, standard);
}

bool QOBOstMfgHoleThread::GetThreadDiameterMaximumTolerance(double& value) const {
    return answer(
        elementOf(m_thread, "QOBOstMfgHoleThread::GetThreadDiameterMaximumTolerance").threadDiameterMaximumTolerance,
        value);
}

bool QOBOstMfgHoleThread::GetThreadDiameterMinimumTolerance(double& value) const {
    return answer(
        elementOf(m_thread, "QOBOstMfgHoleThread::GetThreadDiameterMinimumTolerance").threadDiameterMinimumTolerance,
        value);
}

QOBOstMfgThread::QOBOstMfgThread(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                 const ostrel::model::MfgThread& thread)
    : m_source(std::move(source)), m_thread(&thread) {}

bool QOBOstMfgThread::GetSupportDiameter(double& value) const {
    return answer(elementOf(m_thread, "QOBOstMfgThread::GetSupportDiameter").supportDiameter, value);
}

bool QOBOstMfgThread::GetSupportDepth(double& value) const {
    return answer(elementOf(m_thread, "QOBOstMfgThread::GetSupportDepth").supportDepth, value);
}

QOBOstMfgThreadBottomType QOBOstMfgThread::GetThreadBottomType() const {
    return static_cast<QOBOstMfgThreadBottomType>(
        elementOf(m_thread, "QOBOstMfgThread::GetThreadBottomType").threadBottomType);
}
