/*
 * Keeps one process-wide list of the results handed to process_result(), which tests can copy out
 * and clear. Adding, copying and clearing take the same mutex.
 */
#include "tesk/problems_list.h"

#include <mutex>

namespace {

struct ProcessedRecord {
    std::mutex mutex;
    std::vector<tesk::testing::ProcessedResult> results;
};

ProcessedRecord& record() {
    static ProcessedRecord instance;
    return instance;
}

}  // namespace

void problems_list_prop::process_result(const outcome& result, int kind, int flag) {
    const error_info_base* info = result.get_error_info();
    auto& rec = record();
    std::lock_guard lock(rec.mutex);
    rec.results.push_back(
        {result.error_number(), info ? info->file() : std::string(), info ? info->line() : 0, kind, flag});
}

namespace tesk::testing {

std::vector<ProcessedResult> processedResults() {
    auto& rec = record();
    std::lock_guard lock(rec.mutex);
    return rec.results;
}

}  // namespace tesk::testing

namespace tesk::detail {

void clearProcessedResults() {
    auto& rec = record();
    std::lock_guard lock(rec.mutex);
    rec.results.clear();
}

}  // namespace tesk::detail
