#pragma once
// A file written beside its target and put in its place only once whole, so a write that
// fails leaves an earlier file at the target as it was.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace ostrel::detail {

// A target that cannot be written; the text names it and gives the system's reason.
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PendingFile {
public:
    // Writes the bytes into a fresh file in the target's folder. Raises WriteFailure.
    PendingFile(std::filesystem::path target, std::string_view bytes);
    // Removes the fresh file unless it was put in place.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Renames the fresh file over the target. Raises WriteFailure.
    void commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_fresh;
    bool m_committed = false;
};

}  // namespace ostrel::detail
