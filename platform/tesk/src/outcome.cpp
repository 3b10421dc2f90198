/*
 * Turns error codes into text and delivers them either as a returned outcome or as a thrown
 * exception. The code's text and an optional detail are joined into one message in a shared
 * error_info_base, which failure() wraps in an outcome and raise() throws. check_outcome() turns
 * the first form into the second by handing a failed outcome's code and info to sys_error(). Both
 * throwing paths use tesk_interrupted for the interrupted code and tesk_exception for the rest.
 */
#include "tesk/outcome.h"

#include <utility>

namespace tesk {

const char* error_text(err_mess_type code) {
    switch (code) {
        case ok_code: return "no error";
        case modeller_not_started: return "modeller not started on this thread";
        case modeller_not_running: return "modeller is not running";
        case injected_failure: return "injected failure";
        case bad_argument: return "bad argument";
        case bad_save_version: return "unsupported save file version";
        case pool_running: return "worker pool already running";
        case pool_bad_size: return "worker pool needs at least one thread";
        case file_io: return "kernel file input/output error";
        case file_bad_header: return "not a kernel file";
        case file_bad_version: return "kernel file version not supported";
        case file_truncated: return "kernel file is truncated";
        case file_corrupt: return "kernel file is corrupt";
        case entity_deleted: return "entity was deleted";
        case not_found: return "not found";
        case interrupted: return "kernel operation interrupted";
        // Codes outside the list still get a string, so callers can build a std::string from the
        // result without a null check.
        default: return "unknown error";
    }
}

static std::string composeMessage(err_mess_type code, const std::string& detail) {
    std::string text = error_text(code);
    // An empty detail adds no colon: bad_argument alone gives "bad argument", and with the detail
    // "no body" it gives "bad argument: no body".
    if (!detail.empty()) {
        text += ": ";
        text += detail;
    }
    return text;
}

outcome failure(err_mess_type code, const std::string& detail) {
    return outcome(code, std::make_shared<error_info_base>(code, composeMessage(code, detail)));
}

void raise(err_mess_type code, const std::string& detail) {
    auto info = std::make_shared<error_info_base>(code, composeMessage(code, detail));
    if (code == interrupted) {
        throw tesk_interrupted(std::move(info));
    }
    throw tesk_exception(std::move(info));
}

}  // namespace tesk

error_info_base::error_info_base(err_mess_type code, std::string message, std::string file, int line)
    : m_code(code), m_message(std::move(message)), m_file(std::move(file)), m_line(line) {}

outcome::outcome(err_mess_type code, std::shared_ptr<const error_info_base> info)
    : m_code(code), m_info(std::move(info)) {}

tesk_exception::tesk_exception(std::shared_ptr<const error_info_base> info) : m_info(std::move(info)) {
    if (!m_info) {
        m_info = std::make_shared<error_info_base>(tesk::bad_argument, tesk::error_text(tesk::bad_argument));
    }
}

void sys_error(err_mess_type code, std::shared_ptr<const error_info_base> info) {
    // Filled in before the throw, because the tesk_exception constructor would replace a null info
    // with a bad_argument one and lose the code passed in.
    if (!info) {
        info = std::make_shared<error_info_base>(code, tesk::error_text(code));
    }
    if (code == tesk::interrupted) {
        throw tesk_interrupted(std::move(info));
    }
    throw tesk_exception(std::move(info));
}

void check_outcome(const outcome& result) {
    if (!result.ok()) {
        sys_error(result.error_number(), result.error_info());
    }
}
