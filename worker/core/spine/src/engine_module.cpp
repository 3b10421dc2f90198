/*
 * Ties the running time of the modelling kernel and the engine above it to the life of one object,
 * and sizes the kernel's thread pool from an environment variable. The constructor starts the
 * modeller, then the engine guard, then the pool if asked for, and the destructor ends them in the
 * reverse order. Pool threads run their own start and stop hooks, and teskThreadPoolStarted tells
 * other code whether the pool runs. The last two functions turn an engine error into text and an
 * engine result into a pass or a failure.
 */
#include "core/spine/engine_module.h"

#include "core/frame/encoding.h"
#include "ostrel/connect/result.h"
#include "ostrel/quarn/system_init.h"
#include "ostrel/quarn/tesk_error.h"
#include "tesk/modeller.h"
#include "tesk/thread_work.h"
#include "zqk_api/log_line.h"
#include "zqk_api/parasolid_format_support.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace zqk {
namespace {

constexpr const char* kSource = "zqk_ost_qob_module";

// Used by the constructor and by the pool's start hook, so the creating thread and the pool
// threads set the same units and product id.
void setKernelFileInfo() {
    FileInfo info;
    info.set_units(1.0);
    info.set_product_id(kKernelProductId);
    api_set_file_info(FileInfo::product_id_field | FileInfo::units_field, info);
}

// One hardware thread is left out: 8 gives 7. hardware_concurrency() may return 0 when the number
// is unknown, which gives -1 here, and the constructor then starts no pool.
int defaultThreadCount() { return static_cast<int>(std::thread::hardware_concurrency()) - 1; }

}  // namespace

std::atomic<bool> teskThreadPoolStarted{false};

std::shared_ptr<ThirdpartyCore> QobOstModule::getModuleInfo() {
    ZQK_TRACE(kSource);
    auto info = std::make_shared<ThirdpartyCore>();
    info->setName(L"Ostrel");
    info->setVersion(std::to_wstring(2026) + L" " + std::to_wstring(1) + L"." + std::to_wstring(0) + L"." +
                     std::to_wstring(1));
    return info;
}

EParasolidMode QobOstModule::getParasolidMode() {
    ZQK_TRACE(kSource);
    return ParasolidFormatSupport::getParasolidMode();
}

QobOstQuarn::QobOstQuarn(bool useThreads) {
    ZQK_TRACE(kSource);
    if (!api_start_modeller(0).ok()) {
        LogLine(2) << "Cannot initialize TESK : api_start_modeller() returned bad result";
        throw std::runtime_error("failed to start TESK modeler.");
    }
    LogLine(5) << "Halvern TESK 3D Modeler started.";
    try {
        // C++ runs no destructor for an object whose constructor throws, so the handler below has
        // to stop the modeller itself.
        m_systemInit = std::make_unique<QOBOstTeskSystemInitGuard>();
    } catch (...) {
        // Leave nothing started: the next command starts from the beginning.
        api_stop_modeller();
        throw;
    }
    LogLine(5) << "Halvern TESK-based Ostrel Quarn started.";
    if (useThreads) {
        const int count = workerThreadCount();
        // Zero or less leaves m_useThreads false, which also keeps the destructor from terminating
        // a pool that was not started.
        if (count < 1) {
            LogLine(4) << "Halvern TESK thread pool not started: " << count << " worker threads";
        } else {
            thread_work_base::initialize(count, &teskThreadStart, &teskThreadStop);
            if (thread_work_base::is_running()) {
                m_useThreads = true;
                LogLine(5) << "Halvern TESK thread pool started.";
                teskThreadPoolStarted.exchange(true);
            } else {
                LogLine(2) << "Halvern TESK thread pool failed to start; tasks run on the calling thread.";
            }
        }
    }
    setKernelFileInfo();
}

QobOstQuarn::~QobOstQuarn() {
    ZQK_TRACE(kSource);
    if (m_useThreads) {
        // The pool ends first, while the modeller that its stop hook calls is still up.
        thread_work_base::terminate();
        LogLine(5) << "Halvern TESK thread pool terminated.";
        teskThreadPoolStarted.exchange(false);
    }
    m_systemInit.reset();
    LogLine(5) << "Halvern TESK-based Ostrel Quarn terminated.";
    if (is_modeler_started()) api_stop_modeller();
    LogLine(5) << "Halvern TESK 3D Modeler terminated.";
}

int teskThreadStart() {
    ZQK_TRACE(kSource);
    const bool started = api_start_modeller(0).ok();
    // Runs after a failed start too; the pool learns the outcome only from the return value.
    setKernelFileInfo();
    return started ? 1 : 0;
}

int teskThreadStop() {
    ZQK_TRACE(kSource);
    return api_stop_modeller().ok() ? 1 : 0;
}

int workerThreadCount() { return workerThreadCount(defaultThreadCount(), std::getenv(kThreadsCountVariable)); }

// The setting can lower the default but not raise it. With a default of 7, "3" gives 3 and "0"
// gives 0, while "8", "-2" and "abc" fall through to the last line and give 7. stoi skips leading
// spaces and stops at the first character that is no digit, so "3x" also gives 3.
int workerThreadCount(int defaultCount, const char* setting) {
    if (!setting) {
        LogLine(4) << "MZ_VOY_THREADS_COUNT environment variable were not set, default value is: " << defaultCount;
        return defaultCount;
    }
    int value = 0;
    bool parsed = false;
    try {
        value = std::stoi(setting);
        parsed = true;
    } catch (const std::invalid_argument&) {
        LogLine(2) << "Failed to parse value of MZ_VOY_THREADS_COUNT environment variable: "
                   << "invalid stoi argument";
    } catch (const std::out_of_range&) {
        LogLine(2) << "Failed to parse value of MZ_VOY_THREADS_COUNT environment variable: "
                   << "stoi argument out of range";
    }
    if (parsed) {
        if (value < 0) {
            LogLine(2) << "Invalid value of MZ_VOY_THREADS_COUNT environment variable: " << value;
        } else if (value <= defaultCount) {
            LogLine(4) << "Initializing threads: " << value;
            return value;
        } else {
            LogLine(4) << "MZ_VOY_THREADS_COUNT has a number of threads that much bigger than default: " << value;
        }
    }
    LogLine(4) << "Starting default number of threads: " << defaultCount;
    return defaultCount;
}

std::wstring getEngineErrorText(const QOBOstTeskError& error) {
    std::wstring text = L"Error id: " + std::to_wstring(error.GetErrorId()) + L"\n";
    // A null or empty part adds nothing, so no label stands without its text.
    auto addLine = [&text](const wchar_t* label, const QOBOstWString& part) {
        const wchar_t* units = part.ToWChar();
        if (units && *units) {
            text += label;
            text += units;  // up to the terminating NUL
            text += L'\n';
        }
    };
    addLine(L"Description: ", error.GetRequest());
    addLine(L"Advise: ", error.GetAdvice());
    addLine(L"Diagnostic: ", error.GetDiagnostic());
    return text;
}

// Criticity only adds a log line; the outcome depends on IsDeterminedFailure() and the error code.
// A fatal result with kCodeBoxTooBig therefore logs two lines and still returns true. For other
// failures raise chooses between an exception that carries the result's message and a plain false.
bool checkResult(const QOBIResult& result, const char* prefix, bool raise) {
    if (result.GetCriticity() == QOBIResult::kCriticityFatal) {
        LogLine(1) << "Conversion result: fatal error returned (QOBI_ERROR_FATAL)";
    } else if (result.GetCriticity() == QOBIResult::kCriticityCritical) {
        LogLine(1) << "Conversion result: critical error returned (QOBI_ERROR_CRITICAL)";
    }
    if (!result.IsDeterminedFailure()) return true;
    if (result.GetErrorCode() == QOBIResult::kCodeBoxTooBig) {
        LogLine(3) << "Conversion result: model size exceeds valid box (QOBI_E_BOX_TOO_BIG)";
        return true;
    }
    if (result.GetErrorCode() == QOBIResult::kCodeBoxTooSmall) {
        LogLine(3) << "Conversion result: model size exceeds valid box (QOBI_E_BOX_TOO_SMALL)";
        return true;
    }
    if (prefix) LogLine(1) << prefix << result.GetMessage();
    if (raise) throw std::runtime_error(result.GetMessage());
    return false;
}

}  // namespace zqk
