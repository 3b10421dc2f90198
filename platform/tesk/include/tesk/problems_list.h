#pragma once
// The kernel's problem list: where callers hand the outcome of each API block they ran, so
// that a failure inside one block is kept by the kernel instead of stopping the caller.
// Records for tests: tesk::testing::processedResults() lists every outcome handed over since
// the last tesk::testing::reset(), in order, ok ones included.
#include <string>
#include <vector>

#include "tesk/outcome.h"

class problems_list_prop {
public:
    problems_list_prop() = default;
    problems_list_prop(const problems_list_prop&) = delete;
    problems_list_prop& operator=(const problems_list_prop&) = delete;

    // Takes in the outcome of a block; `kind` and `flag` say how the kernel files it.
    void process_result(const outcome& result, int kind, int flag);
};

namespace tesk::testing {

struct ProcessedResult {
    err_mess_type error;  // 0 for an ok outcome
    std::string file;     // where the failure was caught, when the outcome says so
    int line;
    int kind;
    int flag;
};

std::vector<ProcessedResult> processedResults();

}  // namespace tesk::testing

namespace tesk::detail {
void clearProcessedResults();
}  // namespace tesk::detail
