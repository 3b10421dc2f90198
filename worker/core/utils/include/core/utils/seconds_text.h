#pragma once
// The seconds of the converters' timing lines, at stream precision 2.
#include <sstream>
#include <string>

namespace zqk {

inline std::string secondsText(double seconds) {
    std::ostringstream text;
    text.precision(2);
    text << seconds;
    return text.str();
}

}  // namespace zqk
