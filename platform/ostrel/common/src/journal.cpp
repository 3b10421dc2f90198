/*
 * Appends one JSON object per engine event to the file that OSTREL_JOURNAL names, and writes
 * nothing while that is unset or empty. The record functions hand line() a callback that adds
 * their members between the kind and the thread, and append() writes the finished text. The
 * setting is read and the file opened anew for each line, so no descriptor is kept. The end line
 * comes from a recordEnd call or, without one, from a static object's destructor at exit.
 */
#include "journal.h"

#include "live_counts.h"
#include "ostrel/test_hooks.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace ostrel::quarn::journal {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

const char* journalPath() {
    const char* path = std::getenv("OSTREL_JOURNAL");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

void key(Writer& writer, const char* name) { writer.Key(name); }

// The length is passed along, so the value need not end in a zero byte.
void text(Writer& writer, const char* name, std::string_view value) {
    writer.Key(name);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// At namespace scope before endAtExit, so it outlives the last line.
std::mutex appending;

// One write(2) of the whole line on a descriptor opened for appending, under a lock: lines
// of this process never interleave, and lines of other processes appending to the same file
// land whole.
void append(const rapidjson::StringBuffer& line) {
    const char* path = journalPath();
    if (path == nullptr) return;
    std::string bytes(line.GetString(), line.GetSize());
    bytes.push_back('\n');
    const std::lock_guard lock(appending);
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) return;  // a journal that cannot be written must not fail the engine
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the rest goes out in a further call; an error or a
    // zero result drops the remainder.
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step <= 0) break;
        written += static_cast<std::size_t>(step);
    }
    ::close(descriptor);
}

template <class Fill>
void line(std::string_view kind, Fill fill) {
    // Checked before the callback runs, so a journal that is off costs a lookup of the setting and
    // builds no JSON.
    if (journalPath() == nullptr) return;
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    text(writer, "kind", kind);
    fill(writer);
    text(writer, "thread", threadName());
    writer.EndObject();
    append(buffer);
}

std::atomic<bool> endWritten{false};

// Writes the end line at exit when no set-up guard wrote one before.
struct EndAtExit {
    // Runs with the static destructors, so a process that is killed or leaves through _exit gets
    // no end line from here.
    ~EndAtExit() {
        if (!endWritten.load()) recordEnd("exit");
    }
} endAtExit;

}  // namespace

bool enabled() { return journalPath() != nullptr; }

void recordLine(std::string_view kind, const std::function<void(LineWriter&)>& fill) { line(kind, fill); }

// On Linux the main thread's kernel id equals the process id, which tells it apart without any
// registration.
std::string threadName() {
    const auto id = static_cast<long>(::syscall(SYS_gettid));
    return id == static_cast<long>(::getpid()) ? std::string("main") : std::to_string(id);
}

// An absent reference or error id, or an entity count of 0, leaves its member out of the line
// instead of writing null or 0.
void recordCall(const CallRecord& record) {
    line("call", [&](Writer& writer) {
        text(writer, "call", record.call);
        text(writer, "document", record.document);
        if (record.reference) {
            key(writer, "reference");
            writer.Uint(*record.reference);
        }
        text(writer, "outcome", record.errorId ? "error" : "ok");
        if (record.errorId) {
            key(writer, "errorId");
            writer.Int(*record.errorId);
        }
        if (record.entities != 0) {
            key(writer, "entities");
            writer.Uint64(record.entities);
        }
    });
}

void recordOptionWrite(std::string_view className, const std::vector<OptionValue>& values) {
    line("option", [&](Writer& writer) {
        text(writer, "class", className);
        key(writer, "values");
        writer.StartObject();
        // Written in the order given; two values of the same name give two members with the same
        // key.
        for (const OptionValue& value : values) text(writer, value.name.c_str(), value.value);
        writer.EndObject();
    });
}

void recordRelease(std::size_t listed, std::size_t released) {
    line("release", [&](Writer& writer) {
        key(writer, "listed");
        writer.Uint64(listed);
        key(writer, "released");
        writer.Uint64(released);
    });
}

void recordEnd(std::string_view reason, const std::function<void(LineWriter&)>& more) {
    // Set even when the journal is off. It holds back the exit line only: a second explicit call
    // writes another end line.
    endWritten = true;
    line("end", [&](Writer& writer) {
        text(writer, "reason", reason);
        key(writer, "live");
        writer.StartObject();
        key(writer, "documents");
        writer.Uint64(ostrel::testing::liveDocuments());
        key(writer, "structures");
        writer.Uint64(live::structures.load());
        key(writer, "results");
        writer.Uint64(live::results.load());
        key(writer, "readOuts");
        writer.Uint64(live::readOuts.load());
        key(writer, "partEntities");
        writer.Uint64(live::partEntities.load());
        writer.EndObject();
        // Runs after "live" is closed, so the extra members land beside it and not inside; an
        // empty function is skipped.
        if (more) more(writer);
    });
}

}  // namespace ostrel::quarn::journal
