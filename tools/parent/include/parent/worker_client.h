#pragma once
// Typed commands and results over a ParentSession: what a parent speaks with zqk_ost.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "parent/export_run.h"
#include "parent/parent_session.h"
#include "zqk_api/command.h"
#include "zqk_api/result.h"
#include "zqk_api/transvoy_info.h"

namespace parent {

// The command text of a command.
std::wstring commandText(const zqk::Command& command);
// Raises zqk::JsonReadError when the text is not a result.
zqk::Result readResult(const std::wstring& text);
// The information record an INFO result carries; raises zqk::JsonReadError when it is none.
zqk::TransvoyInfo readInfo(const zqk::Result& result);

zqk::Command pingCommand();
zqk::Command infoCommand(int interfaceNumber);
zqk::Command importCommand(int interfaceNumber, const std::wstring& path, bool useMultiThreading);
// An IMPORT of the given options (their path is the command's file).
zqk::Command importCommand(int interfaceNumber, zqk::ImportOptionsPtr options, bool useMultiThreading);
// Import options from their text form; raises zqk::JsonReadError when the text is none.
zqk::ImportOptionsPtr readImportOptions(std::wstring_view text);
zqk::Command exportCommand(int interfaceNumber, const std::wstring& path, bool useMultiThreading);
// Export options from their text form; raises zqk::JsonReadError when the text is none.
zqk::ExportOptionsPtr readExportOptions(std::wstring_view text);

class WorkerClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{60000};
    explicit WorkerClient(ParentSession& session) : m_session(session) {}

    // Sends the command and reads its result; raises std::runtime_error when no result came
    // in time, zqk::JsonReadError when the answer is no result.
    zqk::Result run(const zqk::Command& command, std::chrono::milliseconds timeout = kDefaultTimeout);
    zqk::Result ping() { return run(pingCommand()); }
    zqk::Result info(int interfaceNumber) { return run(infoCommand(interfaceNumber)); }
    // Posts the EXPORT and streams its envelopes (parent/export_run.h); the session has
    // passed the handshake.
    ExportOutcome runExport(const zqk::Command& command, const ExportStream& stream,
                            const ExportRunOptions& options = {});

private:
    ParentSession& m_session;
};

// Readable forms for people.
std::string describeResult(const zqk::Result& result);
std::string describeInfo(const zqk::TransvoyInfo& info);

}  // namespace parent
