#pragma once
// An options class of the tests' own, for the policy's generic read and write.
#include "ostrel/quarn/policy.h"

#include <string>
#include <vector>

namespace quarn_test {

struct MeshOptions {
    static constexpr const char* kClassName = "TestMeshOptions";
    int chordHeight = 5;
    bool keepSeams = false;
    std::vector<ostrel::OptionValue> JournalValues() const {
        return {{"chordHeight", std::to_string(chordHeight)}, {"keepSeams", keepSeams ? "true" : "false"}};
    }
};

}  // namespace quarn_test
