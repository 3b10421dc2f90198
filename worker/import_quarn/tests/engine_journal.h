/*
 * Sets an environment variable to a file in the test's folder for the object's lifetime and parses
 * the JSON lines found there into records. lines() reads the file afresh at each call and the
 * option queries filter its result, so an answer reflects what has been written by then. The
 * variable belongs to the whole process: with two objects alive, the later path wins and the first
 * one destroyed clears it for both.
 */
#pragma once
// The engine's journal of one test, pointed into the test's folder and read back line by line.
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {

// One journal line, with the members the tests look at.
struct JournalLine {
    std::string kind;
    std::string call;
    std::string reference;  // empty when the line names none
    std::string outcome;
    std::string optionClass;
    std::map<std::string, std::string> values;  // of an option line
    std::map<std::string, std::size_t> live;    // of an end line
    std::size_t listed = 0;                     // of a release line
};

class EngineJournal {
public:
    // The folder is taken as it is and not created here. The last argument of setenv makes the new
    // path replace a value already set.
    explicit EngineJournal(const std::filesystem::path& folder) : m_path(folder / "journal.jsonl") {
        ::setenv("OSTREL_JOURNAL", m_path.c_str(), 1);
    }
    ~EngineJournal() { ::unsetenv("OSTREL_JOURNAL"); }
    // A copy's destructor would unset the variable while the original still relies on it.
    EngineJournal(const EngineJournal&) = delete;
    EngineJournal& operator=(const EngineJournal&) = delete;

    // A file that does not exist yet fails to open and gives an empty list, not an error.
    std::vector<JournalLine> lines() const {
        std::vector<JournalLine> lines;
        std::ifstream in(m_path);
        for (std::string text; std::getline(in, text);) {
            rapidjson::Document line;
            line.Parse(text.c_str());
            // Blank lines count as parse errors in RapidJSON, so they are skipped just like broken
            // ones.
            if (line.HasParseError() || !line.IsObject()) continue;
            JournalLine parsed;
            parsed.kind = string(line, "kind");
            parsed.call = string(line, "call");
            parsed.outcome = string(line, "outcome");
            parsed.optionClass = string(line, "class");
            if (line.HasMember("reference"))
                parsed.reference = line["reference"].IsString() ? line["reference"].GetString()
                                                                : std::to_string(line["reference"].GetInt64());
            if (line.HasMember("values") && line["values"].IsObject())
                for (const auto& value : line["values"].GetObject())
                    parsed.values[value.name.GetString()] = value.value.IsString() ? value.value.GetString() : "";
            if (line.HasMember("live") && line["live"].IsObject())
                for (const auto& count : line["live"].GetObject())
                    parsed.live[count.name.GetString()] = count.value.GetUint64();
            if (line.HasMember("listed") && line["listed"].IsUint64()) parsed.listed = line["listed"].GetUint64();
            lines.push_back(std::move(parsed));
        }
        return lines;
    }
    // The values of the last write of an options class into a policy.
    std::map<std::string, std::string> lastOptions(const std::string& optionClass) const {
        // Each match replaces the whole map, so names from an earlier write do not linger. It
        // stays empty when the class was not written.
        std::map<std::string, std::string> values;
        for (const JournalLine& line : lines())
            if (line.kind == "option" && line.optionClass == optionClass) values = line.values;
        return values;
    }
    std::size_t optionWrites(const std::string& optionClass) const {
        std::size_t writes = 0;
        // The comparison adds 1 or 0.
        for (const JournalLine& line : lines()) writes += line.kind == "option" && line.optionClass == optionClass;
        return writes;
    }

private:
    // A missing member and one that is not a string both give an empty text, so callers cannot
    // tell them apart from an empty value.
    static std::string string(const rapidjson::Value& line, const char* name) {
        return line.HasMember(name) && line[name].IsString() ? line[name].GetString() : std::string();
    }
    std::filesystem::path m_path;
};

}  // namespace zqk::ostrel::quarn
