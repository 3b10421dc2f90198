/*
 * Holds the importer's shared basics: a message text that grows line by line under a mutex, and a
 * destructor that releases pending entity lists and logs failures.
 */
#include "import_quarn/importer.h"

#include "core/spine/thread_pool.h"
#include "import_quarn/step_prologue.h"
#include "zqk_api/log_line.h"

#include <exception>
#include <mutex>

namespace zqk::ostrel::quarn {

IImporter::IImporter() = default;

IImporter::~IImporter() {
    ZQK_TRACE(kImporterTraceSource);
    // A list the kernel fails to release must not end the process from a destructor.
    try {
        releasePendingEntities();
    } catch (const std::exception& error) {
        LogLine(2) << "Releasing kernel entity lists failed: " << error.what();
    } catch (...) {
        LogLine(2) << "Releasing kernel entity lists failed.";
    }
}

std::optional<std::wstring> IImporter::message() const {
    std::lock_guard lock(messageTextMutex);
    if (messageText.empty()) return std::nullopt;
    return messageText;
}

// Ends the added text with exactly one newline of its own if it lacks one: "a" and "a\n" both add
// "a\n", and an empty line adds a blank one.
void IImporter::addToMessage(const std::wstring& line) {
    std::lock_guard lock(messageTextMutex);
    messageText += line;
    if (line.empty() || line.back() != L'\n') messageText += L'\n';
}

ENTITY_LIST IImporter::filterPartEntities(const ENTITY_LIST& entities) { return entities; }

}  // namespace zqk::ostrel::quarn
