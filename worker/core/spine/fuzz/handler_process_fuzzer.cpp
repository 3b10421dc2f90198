// A command text from the parent through the whole handler, with a running application in
// this process (its seven objects made here, as the parent makes them) and the probe
// converters. Every text gives a result text that reads back as a result, and nothing stays
// behind: no converter, no message the handler left in a queue.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "core/frame/application.h"
#include "core/frame/encoding.h"
#include "core/frame/message_queue.h"
#include "core/frame/shared_atomic_variable.h"
#include "core/frame/shared_buffer.h"
#include "core/frame/shared_directory.h"
#include "core/frame/shared_synchronizer.h"
#include "core/frame/task_protocol.h"
#include "core/spine/converter_registry.h"
#include "core/spine/handler.h"
#include "probe_converters.h"
#include "zqk_api/command.h"
#include "zqk_api/result.h"

namespace {

namespace protocol = mp::task_protocol;

// The parent's side of one task, and the worker's application on it.
struct RunningApplication {
    RunningApplication() {
        const std::string task = "fuzz-handler";
        const std::wstring base = protocol::baseName(static_cast<std::uint32_t>(::getpid()), mp::utf8ToWide(task));
        // Left by an earlier process of the same id that crashed.
        for (const wchar_t* suffix : protocol::kObjectSuffixes) mp::removeSharedObject(base + suffix);
        cmd.create(base + protocol::kCommandSuffix);
        cmdSync.create(base + protocol::kCommandSignalSuffix);
        res.create(base + protocol::kResultSuffix);
        resSync.create(base + protocol::kResultSignalSuffix);
        in.create(base + protocol::kInQueueSuffix, 64, 4096);
        out.create(base + protocol::kOutQueueSuffix, 64, 4096);
        interruption.create(base + protocol::kInterruptionSuffix);
        args = {"zqk_ost", "-p=" + std::to_string(::getpid()), "-t=" + task};
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        application = std::make_unique<mp::Application>(3, argv.data(), &noLogs);
        if (!application->init()) std::abort();
    }
    mp::SharedString cmd, res;
    mp::SharedSynchronizer cmdSync, resSync;
    mp::MessageQueue in, out;
    mp::SharedAtomicVariable<bool> interruption;
    std::vector<std::string> args;
    std::vector<char*> argv;
    mp::Application::NullLoggerFactory noLogs;
    std::unique_ptr<mp::Application> application;
};

bool endsWith(const std::wstring& text, const wchar_t* ending) {
    const std::wstring tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Probe runs that only wait: for an interruption that never comes (20 s), for exchange objects
// that never come (2 s each), or for a parent to take as many records as the file name asks.
// The spine's own tests drive them.
bool onlyWaits(const std::wstring& text) {
    zqk::Command command;
    std::wistringstream in(text);
    command.readObject(in);
    zqk::ConverterRegistry::Entry& entry = zqk::ConverterRegistry::instance()[command.internalInterface];
    if (command.type == zqk::eCommandImport && command.importOptions) {
        const std::wstring& path = command.importOptions->path();
        auto importer = zqk::ConverterRegistry::findConverter(entry.importers, path);
        return std::dynamic_pointer_cast<zqk::probe::ProbeImporter>(importer) &&
               (endsWith(path, L".twait") || endsWith(path, L".tsend"));
    }
    if (command.type == zqk::eCommandExport && command.exportOptions) {
        auto exporter = zqk::ConverterRegistry::findConverter(entry.exporters, command.exportOptions->path());
        return std::dynamic_pointer_cast<zqk::probe::ProbeExporter>(exporter) != nullptr;
    }
    return false;
}

void drain(mp::MessageQueue& queue) {
    std::wstring message;
    while (queue.receivePart(message, 0)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RunningApplication running;  // destroyed at exit, which removes the task's objects
    const std::wstring text = mp::utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    if (onlyWaits(text)) return 0;

    std::wstring resultText = L"stale";
    zqk::Handler::instance().process(text, resultText);
    zqk::Result result;
    std::wistringstream in(resultText);
    result.readObject(in);  // raises when the text is no result
    if (result.code < zqk::eResultSuccess || result.code > zqk::eResultInterrupted) std::abort();
    if (zqk::Handler::instance().hasConverter()) std::abort();
    // The engine module must stop while the main thread's kernel state lives, as the worker's
    // process entry stops it before returning; at exit that state is gone before any handler
    // could run. Stopping it here also makes every input start from the same state.
    zqk::Handler::instance().releaseEngine();
    drain(running.out);
    drain(running.in);
    return 0;
}
