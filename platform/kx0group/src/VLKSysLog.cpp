/*
 * Collects error lines in one mutex-guarded list that lives until the process ends. Logging
 * returns normally, and Lines hands out a copy that later logging does not change.
 */
#include "kx0group/VLKSysLog.h"

#include <mutex>

namespace {
struct Sink {
    std::mutex mutex;
    std::vector<std::string> lines;
};
Sink& TheSink() {
    static Sink* sink = new Sink;  // never destroyed: modules may log during unload
    return *sink;
}
}  // namespace

void VLKSysLogAbend(const char* message) {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    // A null message still adds a line, so Count rises for it too.
    sink.lines.emplace_back(message ? message : "");
}

std::vector<std::string> VLKSysLogSink::Lines() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    return sink.lines;
}

std::size_t VLKSysLogSink::Count() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    return sink.lines.size();
}

void VLKSysLogSink::Clear() {
    Sink& sink = TheSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.lines.clear();
}
