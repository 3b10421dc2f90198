#pragma once
// The framework's error thrown on misuse of handles (dereferencing a null handle).
#include <stdexcept>

class VLKError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The handle through which framework errors travel as exceptions (VLKErrorContext.h).
    class ThrowSmartPtr;
};
