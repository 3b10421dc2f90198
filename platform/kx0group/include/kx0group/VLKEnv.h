#pragma once
// The framework's environment access. Stand-in: reads the process environment and keeps
// the names asked for, in order, so tests can see which variables a module read.
#include <string>
#include <vector>

// The value of the variable, or null when it is not defined (an empty value is defined).
const char* VLKGetEnv(const char* name);

// Test access to the names VLKGetEnv was asked for (thread-safe).
class VLKEnvRecord {
public:
    static std::vector<std::string> Queries();
    static void Clear();
};
