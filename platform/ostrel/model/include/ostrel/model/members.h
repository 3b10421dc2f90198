#pragma once
// The vocabulary of model members. Every struct of the model lists its members once, in
// `members(self, visit)`: `visit("name", self.member)` or, for an integer with tighter bounds
// than its type, `visit("name", self.member, Bounds{min, max})`. The reader, the writer and
// the comparison all walk that one list, so a new member is one line.
#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::model {

// Inclusive bounds of an integer member.
struct Bounds {
    std::int64_t min;
    std::int64_t max;
};

// Kernel file data (platform/tesk byte format), written as base64. The reader checks the
// base64 and the kernel file head; the whole file is restored only when its part is imported.
struct KernelData {
    std::vector<unsigned char> bytes;
    bool operator==(const KernelData&) const = default;
};

// The name of a further model file in the same folder: never a path, so no separator and
// no "." or ".." of its own.
struct FileName {
    std::string text;
    bool operator==(const FileName&) const = default;
};

}  // namespace ostrel::model
