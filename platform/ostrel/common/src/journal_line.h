#pragma once
// The journal's lines as either API writes them.
#include <functional>
#include <string>
#include <string_view>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace ostrel::quarn::journal {

// Whether a journal is asked for (the variable is read at each line, so tests may point it
// elsewhere between calls).
bool enabled();

// "main" on the process's main thread, else the thread's kernel id.
std::string threadName();

// A line of one's own kind: `fill` writes the members between the line's kind and its thread.
using LineWriter = rapidjson::Writer<rapidjson::StringBuffer>;
void recordLine(std::string_view kind, const std::function<void(LineWriter&)>& fill);

}  // namespace ostrel::quarn::journal
