/*
 * Turns the writer's stack of member names and array indexes into text such as $.parts[2].pmi,
 * which fail() puts before its message.
 */
#include "member_writer.h"

namespace ostrel::model::detail {

std::string MemberWriter::path() const {
    std::string out = "$";
    for (const auto& step : m_path) {
        if (const auto* name = std::get_if<std::string_view>(&step)) {
            out.append(".").append(*name);
        } else {
            out.append("[").append(std::to_string(std::get<std::size_t>(step))).append("]");
        }
    }
    return out;
}

}  // namespace ostrel::model::detail
