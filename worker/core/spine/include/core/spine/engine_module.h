#pragma once
// The engine module: starts the kernel's modeller, the engine and (when asked) the kernel's
// worker pool once per process, and stops them again in reverse order. Also the small
// services around the engine that the handler and the converters share.
#include "zqk_api/command_types.h"
#include "zqk_api/transvoy_info.h"

#include <atomic>
#include <memory>
#include <string>

class QOBOstTeskSystemInitGuard;
class QOBOstTeskError;
class QOBIResult;

namespace zqk {

// Environment setting of the kernel pool's size.
constexpr const char* kThreadsCountVariable = "MZ_VOY_THREADS_COUNT";
// The product id and units given to the kernel's file information.
constexpr const char* kKernelProductId = "Transvoy for Morvisk";

// True while the engine module's kernel worker pool runs. Thread pools read it once, when
// they are built.
extern std::atomic<bool> teskThreadPoolStarted;

class QobOstModule {
public:
    virtual ~QobOstModule() = default;
    // The engine's module record for INFO: "Ostrel", "2026 1.0.1".
    static std::shared_ptr<ThirdpartyCore> getModuleInfo();
    static EParasolidMode getParasolidMode();

protected:
    QobOstModule() = default;
};

// The engine module of the newer engine API, the only kind the worker makes.
class QobOstQuarn : public QobOstModule {
public:
    // Starts the modeller (std::runtime_error "failed to start TESK modeler." when it does
    // not start; nothing stays started then), the engine, and with useThreads the kernel's
    // worker pool of workerThreadCount() threads. A pool size below 1, or a pool that does
    // not start, leaves the pool off: teskThreadPoolStarted stays false, tasks run inline.
    explicit QobOstQuarn(bool useThreads);
    // Stops the pool (when this module started it), the engine and the modeller. Never raises.
    ~QobOstQuarn() override;
    QobOstQuarn(const QobOstQuarn&) = delete;
    QobOstQuarn& operator=(const QobOstQuarn&) = delete;

    // True when this module started the kernel's worker pool.
    bool usesThreads() const { return m_useThreads; }

private:
    std::unique_ptr<QOBOstTeskSystemInitGuard> m_systemInit;
    bool m_useThreads = false;
};

// Per-thread hooks of the kernel's worker pool: 1 success, 0 failure.
int teskThreadStart();
int teskThreadStop();

// The size of the kernel's worker pool: hardware threads minus 1, or MZ_VOY_THREADS_COUNT
// when it lies between 0 and that default. Logs its decision on every call; never fails.
int workerThreadCount();
// The same decision for a given default and setting (null: not set); for tests.
int workerThreadCount(int defaultCount, const char* setting);

// The text of a newer-API engine error: "Error id: ", then the description, advice and
// diagnostic lines that are not empty, each ended by a line feed.
std::wstring getEngineErrorText(const QOBOstTeskError& error);

// Checks an older-API result: true when it is no failure or a tolerated one (model outside
// the valid box). Otherwise logs prefix + message at level 1 when a prefix is given, and
// raises std::runtime_error with the message when raise is set, else answers false.
bool checkResult(const QOBIResult& result, const char* prefix, bool raise);

}  // namespace zqk
