/*
 * Puts wide text into the log as narrow text; the wide overloads end in the string view one, where
 * a line without a stream drops its text unconverted.
 */
#include "zqk_api/log_line.h"

#include "core/frame/encoding.h"

namespace zqk {

LogLine& LogLine::operator<<(const std::wstring& text) { return *this << std::wstring_view(text); }

LogLine& LogLine::operator<<(std::wstring_view text) {
    if (m_stream) *m_stream << mp::wideToAnsi(text);
    return *this;
}

LogLine& LogLine::operator<<(const wchar_t* text) {
    return *this << (text ? std::wstring_view(text) : std::wstring_view());
}

void writeTraceLine(const char* source, int line, const char* signature) {
    LogLine(6) << source << '(' << line << "): " << signature;
}

}  // namespace zqk
