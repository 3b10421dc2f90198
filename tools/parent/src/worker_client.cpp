/*
 * Turns commands into text for a worker session and its answers back into results, with helpers
 * that build commands and describe results for people. A call goes from a command builder through
 * commandText to the session, and the reply comes back through readResult. An info reply needs one
 * more step, because its details are themselves text inside the result's message. The session kept
 * by the client is the only state used across calls.
 */
#include "parent/worker_client.h"

#include <sstream>
#include <stdexcept>

#include "core/frame/encoding.h"
#include "zqk_api/json.h"

namespace parent {
namespace {

// Unlisted codes get a fallback name rather than an error, so describing a result works for any
// number the worker sends.
std::string codeName(int code) {
    switch (code) {
        case zqk::eResultSuccess: return "success";
        case zqk::eResultSuccessWithMessage: return "success with a converter message";
        case zqk::eResultError: return "error";
        case zqk::eResultInterrupted: return "interrupted";
        default: return "unknown code";
    }
}

// Gives one indented line per format, such as "    Name: .ext1 .ext2". The "(none)" line appears
// only for a list without entries; null entries are skipped, so a list of nothing but nulls gives
// empty text.
std::string formatList(const zqk::FormatList& formats) {
    if (formats.empty()) return "    (none)\n";
    std::string text;
    for (const auto& format : formats) {
        if (!format) continue;
        text += "    " + mp::wideToAnsi(format->name()) + ":";
        for (const std::wstring& extension : format->extensions()) text += " ." + mp::wideToAnsi(extension);
        if (format->acceptsVersionSuffix()) text += " (numbered versions too)";
        text += "\n";
    }
    return text;
}

// Fills only the options object that fits the type. Any type other than import takes the export
// branch, so callers should pass one of those two.
zqk::Command fileCommand(int type, int interfaceNumber, const std::wstring& path, bool useMultiThreading) {
    zqk::Command command;
    command.type = type;
    command.internalInterface = interfaceNumber;
    command.useMultiThreading = useMultiThreading;
    if (type == zqk::eCommandImport) {
        command.importOptions = std::make_shared<zqk::ImportOptions>();
        command.importOptions->setPath(path);
    } else {
        command.exportOptions = std::make_shared<zqk::ExportOptions>();
        command.exportOptions->setPath(path);
    }
    return command;
}

// Shared by the import and export readers. The text is parsed into a document first, and the new
// options object then fills itself from that.
template <class Options>
std::shared_ptr<Options> optionsFromText(std::wstring_view text) {
    zqk::JsonDocument document;
    zqk::parseJson(text, document);
    auto options = std::make_shared<Options>();
    options->readObject(document);
    return options;
}

}  // namespace

std::wstring commandText(const zqk::Command& command) {
    std::wostringstream out;
    command.writeObject(out);
    return out.str();
}

zqk::Result readResult(const std::wstring& text) {
    zqk::Result result;
    std::wistringstream in(text);
    result.readObject(in);
    return result;
}

// The message must hold the serialized info, so use this on the result of an info command; other
// results carry different text there.
zqk::TransvoyInfo readInfo(const zqk::Result& result) {
    zqk::TransvoyInfo info;
    std::wistringstream in(result.message);
    info.readObject(in);
    return info;
}

zqk::Command pingCommand() {
    zqk::Command command;
    command.type = zqk::eCommandPing;
    return command;
}

zqk::Command infoCommand(int interfaceNumber) {
    zqk::Command command;
    command.type = zqk::eCommandInfo;
    command.internalInterface = interfaceNumber;
    return command;
}

zqk::Command importCommand(int interfaceNumber, const std::wstring& path, bool useMultiThreading) {
    return fileCommand(zqk::eCommandImport, interfaceNumber, path, useMultiThreading);
}

// Takes ready-made options instead of a path, for settings the path form leaves at their defaults.
// The pointer is moved in unchecked, so a null one stays null in the command.
zqk::Command importCommand(int interfaceNumber, zqk::ImportOptionsPtr options, bool useMultiThreading) {
    zqk::Command command;
    command.type = zqk::eCommandImport;
    command.internalInterface = interfaceNumber;
    command.useMultiThreading = useMultiThreading;
    command.importOptions = std::move(options);
    return command;
}

zqk::ImportOptionsPtr readImportOptions(std::wstring_view text) { return optionsFromText<zqk::ImportOptions>(text); }

zqk::Command exportCommand(int interfaceNumber, const std::wstring& path, bool useMultiThreading) {
    return fileCommand(zqk::eCommandExport, interfaceNumber, path, useMultiThreading);
}

zqk::ExportOptionsPtr readExportOptions(std::wstring_view text) { return optionsFromText<zqk::ExportOptions>(text); }

// A missing reply and a failed command are reported differently: no text within the timeout
// throws, while an error code from the worker comes back as an ordinary result that the caller
// must inspect.
zqk::Result WorkerClient::run(const zqk::Command& command, std::chrono::milliseconds timeout) {
    std::optional<std::wstring> text = m_session.command(commandText(command), timeout);
    if (!text) throw std::runtime_error("the worker gave no result in time");
    return readResult(*text);
}

// The finished flag is printed apart from the code, as the two are independent fields. An empty
// message is left out together with its label.
std::string describeResult(const zqk::Result& result) {
    std::string text = "code " + std::to_string(result.code) + " (" + codeName(result.code) + "), ";
    text += result.finished ? "finished" : "not finished";
    if (!result.message.empty()) text += ", message: " + mp::wideToAnsi(result.message);
    return text;
}

// Null modules are skipped, so the number of module lines can be smaller than the list.
std::string describeInfo(const zqk::TransvoyInfo& info) {
    std::string text = mp::wideToAnsi(info.name) + " " + mp::wideToAnsi(info.version) + "\n";
    text += "  interface: " + std::to_string(info.requestedInterface) + "\n";
    for (const auto& module : info.modules) {
        if (module)
            text += "  module: " + mp::wideToAnsi(module->getName()) + " " + mp::wideToAnsi(module->getVersion()) +
                    "\n";
    }
    text += "  Parasolid mode: " + std::to_string(info.parasolidMode) + "\n";
    text += "  modeller major version: " + std::to_string(info.modelerMajorVersion) + "\n";
    text += "  import formats:\n" + formatList(info.importFormats);
    text += "  export formats:\n" + formatList(info.exportFormats);
    return text;
}

}  // namespace parent
