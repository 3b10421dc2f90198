/*
 * Reads environment variables through std::getenv and records each name asked for, in order and
 * with repeats, whether or not the variable is set.
 */
#include "kx0group/VLKEnv.h"

#include <cstdlib>
#include <mutex>

namespace {
struct Record {
    std::mutex mutex;
    std::vector<std::string> names;
};
Record& TheRecord() {
    static Record* record = new Record;  // never destroyed: read during load and unload
    return *record;
}
}  // namespace

const char* VLKGetEnv(const char* name) {
    // A null name is answered without being recorded.
    if (!name) return nullptr;
    {
        Record& record = TheRecord();
        std::lock_guard<std::mutex> lock(record.mutex);
        record.names.emplace_back(name);
    }
    // The lock is already released here; it guards the record, not the environment.
    return std::getenv(name);
}

std::vector<std::string> VLKEnvRecord::Queries() {
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    return record.names;
}

void VLKEnvRecord::Clear() {
    Record& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.names.clear();
}
