/*
 * Builds Value trees from JSON values and records, normalises them and walks two of them side by
 * side to the first difference. A record writes itself to JSON, fromJson turns that into a tree,
 * and prune and sortItems can then work on it in place before firstDifference reads it. One text
 * writer serves both the values shown in a difference and the keys that order unordered lists.
 * Those keys cover whole items, so members that must not affect the order have to be gone from
 * both trees before they are sorted.
 */
#include "comparison_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/frame/encoding.h"

namespace parent::comparison {
namespace {

// Counted in chars. Only show cuts its text to this; sort keys stay whole.
constexpr std::size_t kShownLength = 160;

// Without a given precision, to_chars writes the shortest text that reads back to the same double
// (0.1 gives "0.1", 1.0 gives "1"). That is at most 24 chars, so the buffer is large enough and
// the error code needs no check.
std::string numberText(double n) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, written.ptr);
}

// Appends to `out` recursively, e.g. {a:1,b:["x",null]}. Keys are unquoted and texts unescaped, so
// the result is for reading and ordering, not for parsing back. The tolerance is not written: two
// numbers that compare equal may still print differently.
void write(const Value& value, std::string& out) {
    switch (value.kind) {
        case Value::Kind::Null: out += "null"; break;
        case Value::Kind::Bool: out += value.flag ? "true" : "false"; break;
        case Value::Kind::Number: out += numberText(value.number); break;
        case Value::Kind::Text: out += "\"" + value.text + "\""; break;
        case Value::Kind::Array:
            out += "[";
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                if (i > 0) out += ",";
                write(value.items[i], out);
            }
            out += "]";
            break;
        case Value::Kind::Object:
            out += "{";
            for (std::size_t i = 0; i < value.members.size(); ++i) {
                if (i > 0) out += ",";
                out += value.members[i].first + ":";
                write(value.members[i].second, out);
            }
            out += "}";
            break;
    }
}

// False, 0 and an empty text count as content, so prune keeps them.
bool isEmpty(const Value& value) {
    return value.kind == Value::Kind::Null || (value.kind == Value::Kind::Array && value.items.empty()) ||
           (value.kind == Value::Kind::Object && value.members.empty());
}

// A null pointer stands for the side that lacks the value.
StreamDifference differ(const std::string& path, const Value* first, const Value* second) {
    return {path, first ? show(*first) : "(absent)", second ? show(*second) : "(absent)"};
}

// The root's path is empty, so its members get no leading dot: "structure", then
// "structure.blocks".
std::string memberPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

}  // namespace

Value Value::ofNumber(double n, double tolerance) {
    Value value = ofKind(Kind::Number);
    value.number = n;
    value.tolerance = tolerance;
    return value;
}

Value Value::ofText(std::string t) {
    Value value = ofKind(Kind::Text);
    value.text = std::move(t);
    return value;
}

Value Value::ofBool(bool b) {
    Value value = ofKind(Kind::Bool);
    value.flag = b;
    return value;
}

// The pointer leads into `members`: appending or erasing a member may invalidate it.
Value* Value::find(const std::string& key) {
    for (auto& [name, member] : members)
        if (name == key) return &member;
    return nullptr;
}

// The cast only shares the search above, which changes nothing.
const Value* Value::find(const std::string& key) const { return const_cast<Value*>(this)->find(key); }

// A replaced member keeps its position. The reference answered holds until members are next added
// or erased.
Value& Value::set(const std::string& key, Value value) {
    if (Value* existing = find(key)) return *existing = std::move(value);
    members.emplace_back(key, std::move(value));
    return members.back().second;
}

void Value::erase(const std::string& key) {
    std::erase_if(members, [&](const auto& member) { return member.first == key; });
}

// Copies everything, so the tree outlives the JSON it came from. Numbers get tolerance 0 and
// compare exactly until someone sets another. When an object repeats a key, the last value wins at
// the first one's position.
Value fromJson(const zqk::JsonValue& json) {
    if (json.IsBool()) return Value::ofBool(json.GetBool());
    if (json.IsNumber()) return Value::ofNumber(json.GetDouble());
    if (json.IsString())
        return Value::ofText(mp::wideToAnsi(std::wstring_view(json.GetString(), json.GetStringLength())));
    if (json.IsArray()) {
        Value value = Value::array();
        for (const auto& item : json.GetArray()) value.push(fromJson(item));
        return value;
    }
    if (json.IsObject()) {
        Value value = Value::object();
        for (const auto& member : json.GetObject())
            value.set(mp::wideToAnsi(std::wstring_view(member.name.GetString(), member.name.GetStringLength())),
                      fromJson(member.value));
        return value;
    }
    return Value{};
}

// The document is there for its allocator, which owns what writeObject builds, so the conversion
// has to finish before it goes out of scope.
Value fromRecord(const zqk::IJsonObject& record) {
    zqk::JsonDocument document;
    zqk::JsonValue json;
    record.writeObject(json, document.GetAllocator());
    return fromJson(json);
}

std::string show(const Value& value) {
    std::string text;
    write(value, text);
    // A text of 200 chars comes out as its first 160 and three dots. Two long values that differ
    // only further on therefore look alike here, though firstDifference tells them apart.
    if (text.size() > kShownLength) text = text.substr(0, kShownLength) + "...";
    return text;
}

// Children go first, so a parent they leave empty is dropped as well: {a:{b:null},c:0} becomes
// {a:{},c:0} and then {c:0}. Array items are pruned inside but never removed, which keeps the
// indexes of the others.
void prune(Value& value) {
    for (auto& item : value.items) prune(item);
    for (auto& member : value.members) prune(member.second);
    std::erase_if(value.members, [](const auto& member) { return isEmpty(member.second); });
}

void sortItems(Value& array) {
    std::vector<std::pair<std::string, Value>> keyed;
    for (auto& item : array.items) {
        // The key has to be written before the item is moved from.
        std::string text;
        write(item, text);
        keyed.emplace_back(std::move(text), std::move(item));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    array.items.clear();
    for (auto& [text, item] : keyed) array.items.push_back(std::move(item));
}

// Goes depth first and stops at the first mismatch. Values of different kinds are reported whole,
// without descending.
std::optional<StreamDifference> firstDifference(const Value& first, const Value& second, const std::string& path) {
    if (first.kind != second.kind) return differ(path, &first, &second);
    switch (first.kind) {
        case Value::Kind::Null: return std::nullopt;
        case Value::Kind::Bool:
            if (first.flag != second.flag) return differ(path, &first, &second);
            return std::nullopt;
        case Value::Kind::Number:
            // The larger of the two tolerances decides, so it is enough to set it on one side:
            // 1.000 with tolerance 0.01 equals 1.005 with tolerance 0.
            if (std::abs(first.number - second.number) > std::max(first.tolerance, second.tolerance) &&
                first.number != second.number)
                return differ(path, &first, &second);
            return std::nullopt;
        case Value::Kind::Text:
            if (first.text != second.text) return differ(path, &first, &second);
            return std::nullopt;
        case Value::Kind::Array: {
            // The shared items are compared before the lengths, so a changed item is reported
            // rather than the count. With 3 and 5 items whose first 3 agree, the difference is at
            // [3], "(absent)" in the first.
            const std::size_t common = std::min(first.items.size(), second.items.size());
            for (std::size_t i = 0; i < common; ++i)
                if (auto difference = firstDifference(first.items[i], second.items[i],
                                                      path + "[" + std::to_string(i) + "]"))
                    return difference;
            if (first.items.size() == second.items.size()) return std::nullopt;
            const std::string at = path + "[" + std::to_string(common) + "]";
            return first.items.size() > common ? differ(at, &first.items[common], nullptr)
                                               : differ(at, nullptr, &second.items[common]);
        }
        case Value::Kind::Object:
            // Members are matched by key, so their order does not matter; the first tree's order
            // decides which difference is met first.
            for (const auto& [key, member] : first.members) {
                const Value* other = second.find(key);
                if (!other) return differ(memberPath(path, key), &member, nullptr);
                if (auto difference = firstDifference(member, *other, memberPath(path, key))) return difference;
            }
            // The first tree's keys have all been found and agree by now; what can remain is a key
            // that only the second tree has.
            for (const auto& [key, member] : second.members)
                if (!first.find(key)) return differ(memberPath(path, key), nullptr, &member);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace parent::comparison
