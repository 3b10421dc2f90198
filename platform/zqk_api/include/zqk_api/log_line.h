#pragma once
// One line of the outside logger (mz_voy) at a level. Nothing is formatted when the level is
// off, so lines cost nothing then. The line goes out whole when the object is destroyed.
#include "mz_voy/logger.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zqk {

class LogLine {
public:
    explicit LogLine(int level) {
        if (mz_voy::LoggerHolder::levelEnabled(level)) {
            if (mz_voy::Logger* logger = mz_voy::LoggerHolder::logger()) {
                m_line.emplace(*logger);
                m_stream = &m_line->begin(level);
            }
        }
    }
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    explicit operator bool() const { return m_stream != nullptr; }

    template <class T>
    LogLine& operator<<(const T& part) {
        if (m_stream) *m_stream << part;
        return *this;
    }
    // Wide texts are written in the ANSI code page.
    LogLine& operator<<(const std::wstring& text);
    LogLine& operator<<(std::wstring_view text);
    LogLine& operator<<(const wchar_t* text);

private:
    std::optional<mz_voy::MTLogger> m_line;
    std::ostream* m_stream = nullptr;
};

// The trace line of level 6: source name, line number in parentheses, ": ", signature.
void writeTraceLine(const char* source, int line, const char* signature);

}  // namespace zqk

#define ZQK_TRACE(source)                                                                                            \
    do {                                                                                                             \
        if (::mz_voy::LoggerHolder::levelEnabled(6)) ::zqk::writeTraceLine((source), __LINE__, __PRETTY_FUNCTION__); \
    } while (false)
