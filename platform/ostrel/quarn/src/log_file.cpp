#include "log_file.h"

#include "ostrel/quarn/general_options.h"

#include <string>

namespace ostrel::quarn::detail {

QOBOstWString logFilePath(const QOBOstPolicy& policy) {
    const QOBOstLoggingSettings settings = policy.GetOptions<QOBOstGeneralOptions>().GetLoggingSettings();
    std::wstring directory = settings.GetLoggingOutputDirectory().ToWChar();
    if (directory.empty()) return {};
    const std::wstring name = settings.GetLogFileName().IsEmpty() ? L"ostrel.log" : settings.GetLogFileName().ToWChar();
    if (directory.back() != L'/') directory.push_back(L'/');
    return QOBOstWString(directory + name);
}

}  // namespace ostrel::quarn::detail
