#pragma once
// Reading back the engine's journal: a fixture that points it into the test's folder.
#include "ostrel/option_value.h"
#include "quarn_test_support.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace quarn_test {

// The journal's lines, each parsed back.
inline std::vector<rapidjson::Document> journalLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<rapidjson::Document> lines;
    for (std::string line; std::getline(in, line);) {
        lines.emplace_back();
        lines.back().Parse(line.c_str());
        EXPECT_FALSE(lines.back().HasParseError()) << line;
        EXPECT_TRUE(lines.back().IsObject()) << line;
    }
    return lines;
}

inline std::string field(const rapidjson::Value& line, const char* name) {
    return line.HasMember(name) && line[name].IsString() ? line[name].GetString() : std::string("<absent>");
}

// Option values as name and text pairs, in their order: a journal line's `values` object, or
// what an options object lists.
using Values = std::vector<std::pair<std::string, std::string>>;

inline Values inOrder(const rapidjson::Value& object) {
    Values values;
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member)
        values.emplace_back(member->name.GetString(),
                            member->value.IsString() ? member->value.GetString() : "<no text>");
    return values;
}

inline Values inOrder(const std::vector<ostrel::OptionValue>& list) {
    Values values;
    for (const ostrel::OptionValue& value : list) values.emplace_back(value.name, value.value);
    return values;
}

class Journal : public EngineFolder {
protected:
    void SetUp() override {
        EngineFolder::SetUp();
        m_journal = m_folder / "journal.jsonl";
        ::setenv("OSTREL_JOURNAL", m_journal.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OSTREL_JOURNAL");
        EngineFolder::TearDown();
    }
    fs::path m_journal;
};

}  // namespace quarn_test
