#pragma once
// One value of an engine options object as the journal shows it; both APIs journal them.
#include <string>

namespace ostrel {
struct OptionValue {
    std::string name;
    std::string value;
};
}  // namespace ostrel
