#pragma once
// The kernel's API block: the bracket around a group of kernel calls.
//
// api_block(body) opens the bulletin board (api_bb_begin), runs `body`, and closes it
// (api_bb_end) however the body ends. A kernel exception (tesk_exception) raised inside
// becomes the block's failed outcome; a kernel interruption (tesk_interrupted) and every
// other exception pass through after the board is closed. The body may return nothing or an
// outcome; a returned outcome becomes the block's outcome.
// This kernel keeps no undo record: changes made before a failure inside the block stay.
// Records for tests: tesk::testing::openBlocks() on the calling thread (0 outside blocks),
// and callCount("api_bb_begin") / callCount("api_bb_end").
#include <type_traits>
#include <utility>

#include "tesk/outcome.h"

// Opens a bulletin board on this thread (blocks nest).
void api_bb_begin(int linear = 1);
// Closes the innermost board with the block's outcome.
void api_bb_end(const outcome& result, int linear = 1);

namespace tesk::testing {
int openBlocks();
}  // namespace tesk::testing

template <class Body>
outcome api_block(Body&& body) {
    api_bb_begin(1);
    outcome result;
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<Body&>, outcome>) {
            result = std::forward<Body>(body)();
        } else {
            std::forward<Body>(body)();
        }
    } catch (const tesk_interrupted& interruption) {
        api_bb_end(outcome(interruption.error_number(), interruption.shared_info()));
        throw;
    } catch (const tesk_exception& error) {
        result = outcome(error.error_number(), error.shared_info());
    } catch (...) {
        api_bb_end(outcome(tesk::bad_argument));
        throw;
    }
    api_bb_end(result);
    return result;
}
