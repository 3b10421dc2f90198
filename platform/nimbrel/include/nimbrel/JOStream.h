#pragma once
// Stand-in for the experience kernel's JSON writer: collects named members in the order
// they are added and writes them as one JSON object.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace JSON {

class JOStream {
public:
    // Adds a member holding an array of texts. Adding a name again replaces its value in place,
    // so the written object never has two members of one name.
    JOStream& Add(const std::string& name, const std::vector<std::string>& texts);
    JOStream& Add(const std::string& name, const std::string& text);

    // The object as compact JSON text, e.g. {"ctx":["a","b"]}; {} when empty.
    std::string Stringify() const;

private:
    using Value = std::variant<std::string, std::vector<std::string>>;
    void Put(const std::string& name, Value value);

    std::vector<std::pair<std::string, Value>> members_;
};

}  // namespace JSON
