#pragma once
// The worker's command handler: turns one command of the parent into one result.
#include "core/spine/converter.h"
#include "core/frame/ihandler.h"
#include "zqk_api/command.h"
#include "zqk_api/exchange_object.h"
#include "zqk_api/result.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace zqk {

class QobOstModule;

class Handler : public mp::IHandler<Command, Result, 0, 0> {
public:
    // The process-wide handler, built on first use.
    static Handler& instance();

    // Never lets a standard exception escape: every failure becomes a result.
    void handle(const Command& command, Result& result) override;
    // Releases the converter of the command whose result was just written.
    void afterHandle() override;

    void runInfo(const Command& command, Result& result);
    void runImportExport(const Command& command, Result& result);

    // Sends one exchange object to the parent, from any thread. Never raises: a failed send
    // is logged and counted for the running command, which then ends with code 3.
    static void sendObject(const std::shared_ptr<IExchangeObject>& object);
    // One exchange object from the parent (main thread), or an empty pointer when nothing
    // came within 2000 ms. Both arguments are ignored.
    static std::shared_ptr<IExchangeObject> receiveObject(int = 0, bool = false);

    // Stops the engine module (kernel pool, engine, modeller) and releases the converter.
    // The process entry calls it before it returns, while the main thread's kernel state
    // still lives; the destructor does the same for whatever is left.
    void releaseEngine();

    bool hasEngineModule() const { return m_engineModule != nullptr; }
    bool hasConverter() const { return m_converter != nullptr; }
    // Sends that failed since the running command began.
    static std::size_t failedSends() { return s_failedSends.load(); }

    ~Handler() override;

private:
    Handler();

    std::unique_ptr<QobOstModule> m_engineModule;
    std::shared_ptr<IConverter> m_converter;
    static std::atomic<std::size_t> s_failedSends;
};

}  // namespace zqk
