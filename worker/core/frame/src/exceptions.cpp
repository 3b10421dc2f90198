/*
 * Errors keep their message twice, wide as given and narrow as converted once in the constructor,
 * so what() only hands out a pointer, which is good while the exception lives.
 */
#include "core/frame/exceptions.h"

#include "core/frame/encoding.h"

namespace mp {

Exception::Exception(const std::wstring& message) : m_message(message), m_narrow(wideToAnsi(message)) {}
Exception::Exception(const Exception& other) = default;
Exception& Exception::operator=(const Exception& other) = default;
Exception::~Exception() = default;

const char* Exception::what() const noexcept { return m_narrow.c_str(); }

SharedMemoryException::SharedMemoryException(const std::wstring& message) : Exception(message) {}
// A null pointer becomes an empty message, since building a std::wstring from null is undefined.
SharedMemoryException::SharedMemoryException(const wchar_t* message)
    : Exception(message != nullptr ? std::wstring(message) : std::wstring()) {}
SharedMemoryException::~SharedMemoryException() = default;

InterruptedException::InterruptedException() : Exception(L"Command interrupted") {}
InterruptedException::~InterruptedException() = default;

}  // namespace mp
