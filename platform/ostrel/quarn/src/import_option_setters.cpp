/*
 * Supplies import option setters with increasing stamps and with the text form of wide strings.
 */
#include "ostrel/quarn/import_option_setters.h"

#include "option_text.h"

#include <atomic>

namespace ostrel::quarn::detail {

std::uint64_t nextSetterStamp() {
    static std::atomic<std::uint64_t> lastStamp{0};
    // fetch_add returns the old value, so the first stamp is 1.
    return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::string setterText(const QOBOstWString& text) { return optionText(text); }

}  // namespace ostrel::quarn::detail
