#pragma once
// The value tree the stream comparison normalises into and compares: records' JSON forms and
// restored bodies alike, with a tolerance on numbers that went through a float conversion.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parent/stream_comparison.h"
#include "zqk_api/json.h"
#include "zqk_api/json_object.h"

namespace parent::comparison {

struct Value {
    enum class Kind { Null, Bool, Number, Text, Array, Object };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    double tolerance = 0;  // absolute; 0 compares exactly
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;

    static Value ofKind(Kind kind) {
        Value value;
        value.kind = kind;
        return value;
    }
    static Value object() { return ofKind(Kind::Object); }
    static Value array() { return ofKind(Kind::Array); }
    static Value ofNumber(double n, double tolerance = 0);
    static Value ofText(std::string t);
    static Value ofBool(bool b);

    Value* find(const std::string& key);
    const Value* find(const std::string& key) const;
    // Replaces the member of that key, or appends it.
    Value& set(const std::string& key, Value value);
    void erase(const std::string& key);
    void push(Value value) { items.push_back(std::move(value)); }
};

Value fromJson(const zqk::JsonValue& json);
Value fromRecord(const zqk::IJsonObject& record);

// Compact JSON-like text, cut short for long values.
std::string show(const Value& value);

// Drops null members and members whose arrays or objects end up empty, all the way down, so
// an absent record and an empty one read the same.
void prune(Value& value);

// Sorts an array's items by their text, for lists whose order no road keeps.
void sortItems(Value& array);

std::optional<StreamDifference> firstDifference(const Value& first, const Value& second, const std::string& path);

}  // namespace parent::comparison
