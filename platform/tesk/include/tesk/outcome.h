#pragma once
// Results and errors of kernel calls.
//
// Every api_ call returns an `outcome`. A failed outcome carries the error number and, for
// every failure this kernel reports, an `error_info_base` with the message text. Kernel code
// that fails deep inside raises `tesk_exception`; the API block (tesk/api_block.h) turns it
// back into an outcome.
#include <exception>
#include <memory>
#include <string>

using err_mess_type = int;

namespace tesk {

// Error numbers of this kernel. 0 is success.
enum error_code : err_mess_type {
    ok_code = 0,
    modeller_not_started = 101,  // a call on a thread whose modeller is not running
    modeller_not_running = 102,  // stop without a matching start
    injected_failure = 103,      // a test hook asked this call to fail
    bad_argument = 104,          // null entity, wrong kind, bad count, ...
    bad_save_version = 105,      // set_save_file_version outside the supported range
    pool_running = 106,          // worker pool already started
    pool_bad_size = 107,         // worker pool of fewer than 1 thread
    file_io = 110,               // a kernel file could not be read or written
    file_bad_header = 111,       // not a kernel file
    file_bad_version = 112,      // written in a version this kernel cannot read
    file_truncated = 113,        // the file ends inside a record
    file_corrupt = 114,          // a record contradicts the format
    entity_deleted = 120,        // the entity was deleted already
    not_found = 121,             // no such component, model or attribute
    interrupted = 130,           // the kernel was asked to stop the running call
};

// The fixed text of an error number ("unknown error" for numbers this kernel does not use).
const char* error_text(err_mess_type code);

}  // namespace tesk

// What the kernel knows about one failure: its number, the message and where it was raised.
class error_info_base {
public:
    error_info_base(err_mess_type code, std::string message, std::string file = {}, int line = 0);
    virtual ~error_info_base() = default;

    err_mess_type error_number() const { return m_code; }
    // The message for the log: the error's fixed text, and the detail when there is one.
    const char* error_message() const { return m_message.c_str(); }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    err_mess_type m_code;
    std::string m_message;
    std::string m_file;
    int m_line;
};

// The result of a kernel call or of an API block.
class outcome {
public:
    outcome() = default;
    explicit outcome(err_mess_type code, std::shared_ptr<const error_info_base> info = nullptr);

    bool ok() const { return m_code == 0; }
    err_mess_type error_number() const { return m_code; }
    // The error information, or null (success, or an error given by number only).
    const error_info_base* get_error_info() const { return m_info.get(); }
    std::shared_ptr<const error_info_base> error_info() const { return m_info; }

private:
    err_mess_type m_code = 0;
    std::shared_ptr<const error_info_base> m_info;
};

// The kernel's own exception. Raised by check_outcome and by kernel code inside an API block.
class tesk_exception : public std::exception {
public:
    explicit tesk_exception(std::shared_ptr<const error_info_base> info);
    err_mess_type error_number() const { return m_info->error_number(); }
    const error_info_base& info() const { return *m_info; }
    std::shared_ptr<const error_info_base> shared_info() const { return m_info; }
    const char* what() const noexcept override { return m_info->error_message(); }

private:
    std::shared_ptr<const error_info_base> m_info;
};

// Raised instead of tesk_exception when the kernel was interrupted; API blocks rethrow it.
class tesk_interrupted : public tesk_exception {
public:
    using tesk_exception::tesk_exception;
};

// Throws the outcome's error as tesk_exception; does nothing for an ok outcome.
void check_outcome(const outcome& result);
// Raises a kernel error: tesk_interrupted for tesk::interrupted, else tesk_exception. Without
// information the error number's fixed text is used.
[[noreturn]] void sys_error(err_mess_type code, std::shared_ptr<const error_info_base> info = nullptr);

namespace tesk {
// A failed outcome with error information: the code's fixed text, then ": " and the detail
// when the detail is not empty.
outcome failure(err_mess_type code, const std::string& detail = {});
// Raises tesk_exception for the code, with the same message as failure().
[[noreturn]] void raise(err_mess_type code, const std::string& detail = {});
}  // namespace tesk
