/*
 * Builds a flat JSON object out of names paired with either a text or a list of texts. Both Add
 * overloads go through Put, which keeps names unique, and Stringify writes the members in the
 * order in which their names first came.
 */
#include "nimbrel/JOStream.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "TextUtf8.h"

namespace JSON {

void JOStream::Put(const std::string& name, Value value) {
    // A repeated name takes the new value but keeps its old place: adding a, b and then a again
    // writes a before b.
    for (auto& member : members_) {
        if (member.first == name) {
            member.second = std::move(value);
            return;
        }
    }
    members_.emplace_back(name, std::move(value));
}

JOStream& JOStream::Add(const std::string& name, const std::vector<std::string>& texts) {
    Put(name, texts);
    return *this;
}

JOStream& JOStream::Add(const std::string& name, const std::string& text) {
    Put(name, text);
    return *this;
}

std::string JOStream::Stringify() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : members_) {
        NB::detail::WriteText(writer, name);
        if (const auto* text = std::get_if<std::string>(&value)) {
            NB::detail::WriteText(writer, *text);
        } else {
            writer.StartArray();
            for (const auto& t : std::get<std::vector<std::string>>(value)) {
                NB::detail::WriteText(writer, t);
            }
            writer.EndArray();
        }
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace JSON
