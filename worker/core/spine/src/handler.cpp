/*
 * Carries out the commands the parent sends and fills in one result for each. handle picks the
 * action and turns the exceptions it catches into an error or interrupted result. An import or
 * export starts the engine if it is not up yet, finds a converter for the path in the registry and
 * runs it. Records travel through sendObject and receiveObject on the application's queues. A
 * failed send does not stop the converter but is counted in s_failedSends, which runImportExport
 * clears before the run and reads after it.
 */
#include "core/spine/handler.h"

#include "core/frame/application.h"
#include "core/spine/converter_registry.h"
#include "core/frame/encoding.h"
#include "core/spine/engine_module.h"
#include "core/frame/exceptions.h"
#include "tesk/modeller.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/log_line.h"
#include "zqk_api/transvoy_info.h"

#include <sstream>
#include <stdexcept>

namespace zqk {
namespace {

constexpr const char* kSource = "zqk_ost";
constexpr const char* kWorkerName = "Transvoy for Morvisk";
constexpr const char* kWorkerVersion = "27.1.07";
constexpr int kReceiveTimeoutMs = 2000;

// Walks one prototype set for INFO: logs each converter's availability and lists the
// formats of the available ones that INFO shows.
template <class Prototype, class Add>
void describeConverters(const PrototypeSet<Prototype>& prototypes, const char* nullLine, Add add) {
    for (Prototype* prototype : prototypes) {
        if (!prototype) {
            LogLine(2) << nullLine;
            continue;
        }
        FormatList formats = prototype->formats();
        // A converter with no formats is logged as not available even if isAvailable() is true.
        // One that is available but not listed in INFO is logged as OK and left out of the reply.
        if (prototype->isAvailable() && !formats.empty()) {
            LogLine(4) << prototype->name() << " OK";
            if (prototype->isListedInInfo()) add(formats);
        } else {
            LogLine(4) << prototype->name() << " NOT AVAILABLE";
        }
    }
}

// The noun follows the count: 1 gives "1 exchange object did not reach the parent", 2 gives "2
// exchange objects did not reach the parent".
std::wstring lostObjectsMessage(std::size_t count) {
    return std::to_wstring(count) + (count == 1 ? L" exchange object" : L" exchange objects") +
           L" did not reach the parent";
}

}  // namespace

// Number of records sendObject failed to deliver since the latest converter run began.
std::atomic<std::size_t> Handler::s_failedSends{0};

Handler& Handler::instance() {
    static Handler handler;
    return handler;
}

Handler::Handler() = default;

// The handler is a function-local static, so this runs at process exit. If releaseEngine was
// called before and nothing started since, both resets find null and do nothing.
Handler::~Handler() { releaseEngine(); }

void Handler::releaseEngine() {
    // The engine module goes first (it stops the kernel), then the converter.
    m_engineModule.reset();
    m_converter.reset();
}

void Handler::handle(const Command& command, Result& result) {
    ZQK_TRACE(kSource);
    try {
        // A command text that could not be read is answered like any other failure, so the
        // parent gets a result and the loop goes on.
        if (!command.readError().empty()) throw std::runtime_error(command.readError());
        switch (command.type) {
            case eCommandInfo:
                LogLine(4) << "Received command: INFO";
                runInfo(command, result);
                break;
            case eCommandImport:
            case eCommandExport: runImportExport(command, result); break;
            case eCommandPing:
                LogLine(4) << "Received command: PING";
                result.code = eResultSuccess;
                result.message = L"pong";
                result.finished = true;
                break;
            default:
                result.code = eResultError;
                result.message = L"Unknown command";
                break;
        }
        LogLine(4) << "Command finished";
    } catch (const mp::InterruptedException&) {
        // This handler stands before the one for std::exception, so an interruption keeps its own
        // result code even if its type derives from that class.
        LogLine(4) << "Command interrupted";
        result.code = eResultInterrupted;
        result.message = L"Interrupted";
    } catch (const std::exception& error) {
        LogLine(2) << "Exception was caught: " << error.what();
        result.code = eResultError;
        result.message = mp::utf8ToWide(error.what());
        result.finished = false;
    }
}

// Lets go of the converter only. The engine module stays, so the next import or export need not
// start the kernel again.
void Handler::afterHandle() { m_converter.reset(); }

// Answers without creating the engine module, so INFO costs no kernel start. An interface number
// without converters still gives a successful reply, just with no formats in it.
void Handler::runInfo(const Command& command, Result& result) {
    ZQK_TRACE(kSource);
    TransvoyInfo info;
    info.name = mp::utf8ToWide(kWorkerName);
    info.version = mp::utf8ToWide(kWorkerVersion);
    info.requestedInterface = command.internalInterface;
    info.addModule(QobOstModule::getModuleInfo());
    info.parasolidMode = QobOstModule::getParasolidMode();

    ConverterRegistry::Entry& entry = ConverterRegistry::instance()[command.internalInterface];
    describeConverters(entry.importers, "Transvoy importers registry returned null importer",
                       [&info](const FormatList& formats) { info.addImportFormats(formats); });
    describeConverters(entry.exporters, "Transvoy exporters registry returned null exporter",
                       [&info](const FormatList& formats) { info.addExportFormats(formats); });
    info.modelerMajorVersion = get_major_version();

    std::wostringstream out;
    info.writeObject(out);
    result.message = out.str();
    result.code = eResultSuccess;
    result.finished = true;
}

void Handler::runImportExport(const Command& command, Result& result) {
    ZQK_TRACE(kSource);
    // The engine is created once and kept, so useMultiThreading counts only in the command that
    // creates it. A later command with another value changes nothing until releaseEngine has run.
    if (!m_engineModule) m_engineModule = std::make_unique<QobOstQuarn>(command.useMultiThreading);

    const bool isImport = command.type == eCommandImport;
    // The base pointer serves the checks that both directions share; run() below takes the typed
    // options from the command again.
    const ConverterOptions* options = nullptr;
    if (isImport) {
        LogLine(4) << "Received command: IMPORT";
        options = command.importOptions.get();
    } else {
        LogLine(4) << "Received command: EXPORT";
        options = command.exportOptions.get();
    }
    if (!options) {
        LogLine(2) << "Command has no options.";
        result.code = eResultError;
        result.message = L"Options are nullptr";
        return;
    }

    result.code = eResultSuccess;
    const std::wstring& path = options->path();
    LogLine(4) << (isImport ? "Finding importer for file: " : "Finding exporter for file: ") << path;
    ConverterRegistry::Entry& entry = ConverterRegistry::instance()[command.internalInterface];
    // Shares ownership with whichever typed pointer is set below: the typed one is needed for
    // run(), this one for message() and m_converter.
    std::shared_ptr<IConverter> converter;
    std::shared_ptr<IImportConverter> importer;
    std::shared_ptr<IExportConverter> exporter;
    if (isImport) {
        importer = ConverterRegistry::findConverter(entry.importers, path);
        converter = importer;
    } else {
        exporter = ConverterRegistry::findConverter(entry.exporters, path);
        converter = exporter;
    }
    if (!converter) {
        LogLine(2) << (isImport ? "Cannot find importer for file: " : "Cannot find exporter for file: ") << path;
        result.code = eResultError;
        result.message = L"Unsupported file type.";
        return;
    }

    LogLine(4) << (isImport ? "Importing file: " : "Exporting file: ") << path;
    // Starts the count afresh, so losses of an earlier command are not charged to this one. It has
    // to happen before run(), which may already send records.
    s_failedSends.store(0);
    try {
        if (isImport) {
            importer->run(*command.importOptions);
        } else {
            exporter->run(*command.exportOptions);
        }
    } catch (const mp::InterruptedException&) {
        throw;  // ends the command in handle
    } catch (const std::exception& error) {
        // A failure of the converter does not end the method: the steps below still keep the
        // converter and add any lost records to this message.
        result.code = eResultError;
        result.message = mp::utf8ToWide(error.what());
    }
    m_converter = converter;

    // The converter is asked for its message only when run() did not throw, so the text of an
    // exception is not overwritten. An absent or empty message leaves plain success.
    if (result.code == eResultSuccess) {
        if (std::optional<std::wstring> message = converter->message(); message && !message->empty()) {
            result.code = eResultSuccessWithMessage;
            result.message = *message;
        }
    }
    // Lost data is never reported as success, and the count is never hidden behind another
    // message: a converter's own text comes first, the count after it.
    if (const std::size_t lost = s_failedSends.load(); lost != 0) {
        LogLine(2) << lostObjectsMessage(lost);
        result.code = eResultError;
        // With the text "A" and two lost records the message becomes "A", a line break, then "2
        // exchange objects did not reach the parent". Without a text only the count is sent.
        result.message = result.message.empty() ? lostObjectsMessage(lost)
                                                : result.message + L"\n" + lostObjectsMessage(lost);
    }
    // Set even when the code is an error, because the run came to its end. The early returns above
    // leave it alone, and handle sets it to false when it catches a std::exception.
    result.finished = true;
}

// Failures that are a std::exception do not reach the caller, so a converter goes on with its next
// record and the loss shows up in the final result. A null object is logged but not counted as
// lost.
void Handler::sendObject(const std::shared_ptr<IExchangeObject>& object) {
    if (!object) {
        LogLine(2) << "Attempt to send null exchange object";
        return;
    }
    ExchangeObjectWrapper wrapper;
    wrapper.setDelayedLoading(false);
    wrapper.set(object);
    try {
        const std::wstring text = wrapper.text();
        // A refusal is turned into an exception so that it is counted and logged in the same place
        // as a failure to write the text.
        if (!mp::Application::outQueue().send(text)) throw std::runtime_error("the out queue refused the message");
        if (LogLine line(5); line) line << "Sent exchange object: " << text;
    } catch (const std::exception& error) {
        s_failedSends.fetch_add(1);
        LogLine(2) << "Failed to send exchange object to the main application: " << error.what()
                   << " (Object name: " << object->objectName() << ")";
    }
}

// Both arguments are ignored: the wait is fixed by kReceiveTimeoutMs. Null means that no record
// came, which the caller must be ready for.
std::shared_ptr<IExchangeObject> Handler::receiveObject(int, bool) {
    ZQK_TRACE(kSource);
    // Without an application there is no queue to read, and this is raised so that it is not
    // mistaken for a record that came too late.
    if (!mp::Application::s_instance.load()) throw mp::SharedMemoryException(L"IHandler was not initialized correctly");
    mp::MessageQueue& in = mp::Application::inQueue();
    std::wstring text;
    if (!in.receive(text, kReceiveTimeoutMs)) {
        // A queue in memory has no name to open a second handle by.
        if (in.isInMemory()) return nullptr;
        try {
            // After 2000 ms without a message, a named queue is opened a second time and read
            // through the new handle. The timeout of 0 takes only what is already there, so this
            // adds no further wait for a message. An exception from the queue is logged and also
            // ends in null.
            mp::MessageQueue second;
            second.open(in.name());
            const bool arrived = second.receive(text, 0);
            second.close();
            if (!arrived) return nullptr;
            LogLine(5) << "Additional message queue instance has read a message!!!";
        } catch (const mp::SharedMemoryException& error) {
            LogLine(2) << error.what();
            return nullptr;
        }
    }
    if (LogLine line(5); line) line << "Received exchange object: " << text;
    // The text is kept, not copied: a record that loads later parses its payload from it on
    // the thread that loads it, so this thread only finds the class.
    ExchangeObjectWrapper wrapper;
    wrapper.setDelayedLoading(true);
    // Moves the text away, so the log line above has to come before this.
    wrapper.readText(std::move(text));
    return wrapper.get();
}

}  // namespace zqk
