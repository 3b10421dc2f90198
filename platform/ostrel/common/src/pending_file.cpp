/*
 * Writes the bytes to a hidden sibling of the target during construction, and commit() renames
 * that sibling over the target. Until a commit succeeds, the destructor removes the sibling.
 */
#include "pending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace ostrel::detail {
namespace {

[[noreturn]] void fail(const std::filesystem::path& target, const std::error_code& error) {
    throw WriteFailure(target.string() + ": cannot be written: " + error.message());
}

// Call it straight after the failing call, since close or remove may overwrite errno.
std::error_code lastError() { return {errno, std::system_category()}; }

// For "out/a.xml" in process 41 the second name made is "out/.a.xml.writing-41-2": the process id
// separates processes, the counter threads. Staying in the target's folder keeps the rename within
// one directory.
std::filesystem::path freshName(const std::filesystem::path& target) {
    static std::atomic<unsigned> made{0};
    const std::string name = "." + target.filename().string() + ".writing-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++made);
    return target.parent_path() / name;
}

}  // namespace

// m_target is declared before m_fresh, so it is already set when freshName reads it.
PendingFile::PendingFile(std::filesystem::path target, std::string_view bytes)
    : m_target(std::move(target)), m_fresh(freshName(m_target)) {
    std::error_code error;
    if (std::filesystem::is_directory(m_target, error)) {
        fail(m_target, std::make_error_code(std::errc::is_a_directory));
    }
    const int fd = ::open(m_fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fail(m_target, lastError());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::error_code writeError = lastError();
            ::close(fd);
            // A throwing constructor gets no destructor call, so the file is removed here.
            std::filesystem::remove(m_fresh, error);
            fail(m_target, writeError);
        }
        // A short write goes on from where it stopped.
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const std::error_code closeError = lastError();
        std::filesystem::remove(m_fresh, error);
        fail(m_target, closeError);
    }
}

PendingFile::~PendingFile() {
    if (m_committed) return;
    std::error_code ignored;
    std::filesystem::remove(m_fresh, ignored);
}

void PendingFile::commit() {
    std::error_code error;
    std::filesystem::rename(m_fresh, m_target, error);
    if (error) fail(m_target, error);
    m_committed = true;
}

}  // namespace ostrel::detail
