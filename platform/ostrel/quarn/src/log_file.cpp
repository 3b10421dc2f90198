/*
 * Finds a policy's log file and appends an import's lines to it. importLogLines gathers the text,
 * and appendToLogFile gets the target from logFilePath before it writes.
 */
#include "log_file.h"

#include "ostrel/model/model.h"
#include "ostrel/quarn/general_options.h"
#include "wide_text.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace ostrel::quarn::detail {

QOBOstWString logFilePath(const QOBOstPolicy& policy) {
    const QOBOstLoggingSettings settings = policy.GetOptions<QOBOstGeneralOptions>().GetLoggingSettings();
    std::wstring directory = settings.GetLoggingOutputDirectory().ToWChar();
    if (directory.empty()) return {};
    const std::wstring name = settings.GetLogFileName().IsEmpty() ? L"ostrel.log" : settings.GetLogFileName().ToWChar();
    // Adds the separator only where it is missing, so "/tmp/log" and "/tmp/log/" both lead to
    // "/tmp/log/ostrel.log" when no name is set.
    if (directory.back() != L'/') directory.push_back(L'/');
    return QOBOstWString(directory + name);
}

std::vector<std::string> importLogLines(const std::vector<std::string>& fileLines, const model::ScriptCall* entry) {
    std::vector<std::string> lines = fileLines;
    if (entry == nullptr) return lines;
    lines.insert(lines.end(), entry->log.begin(), entry->log.end());
    for (const std::string& warning : entry->warnings) lines.push_back("Warning: " + warning);
    return lines;
}

QOBOstWString appendToLogFile(const QOBOstPolicy& policy, const std::vector<std::string>& lines) {
    QOBOstWString path = logFilePath(policy);
    if (path.IsEmpty()) return path;
    // Imports under one policy share the file; their lines arrive whole, one import after another.
    static std::mutex writing;
    // The mutex is one for the process, so imports that log to different files wait for each other
    // too.
    const std::lock_guard lock(writing);
    std::ofstream file(std::filesystem::path(wideToUtf8(path.ToWChar())), std::ios::binary | std::ios::app);
    for (const std::string& line : lines) file << line << '\n';
    // Flushing brings a buffered write error into the stream state before the test below;
    // otherwise it could surface only in the destructor, after the path was answered. A failed
    // open is caught by the same test.
    file.flush();
    if (!file) return {};
    return path;
}

}  // namespace ostrel::quarn::detail
