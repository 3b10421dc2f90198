#pragma once
// The worker's own exceptions. Each carries a wide message; what() gives it in the ANSI code
// page (UTF-8 here), and the narrow text lives as long as the exception.
#include <exception>
#include <string>

namespace mp {

class Exception : public std::exception {
public:
    explicit Exception(const std::wstring& message);
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override;

    const char* what() const noexcept override;
    const std::wstring& message() const noexcept { return m_message; }

private:
    std::wstring m_message;
    std::string m_narrow;
};

// Every failure of a named inter-process object, and every use of the running application
// while none exists.
class SharedMemoryException : public Exception {
public:
    explicit SharedMemoryException(const std::wstring& message);
    explicit SharedMemoryException(const wchar_t* message);
    SharedMemoryException(const SharedMemoryException& other) = default;
    ~SharedMemoryException() override;
};

// Raised by the interruption check once the running command is to stop.
class InterruptedException : public Exception {
public:
    InterruptedException();
    InterruptedException(const InterruptedException& other) = default;
    ~InterruptedException() override;
};

}  // namespace mp
