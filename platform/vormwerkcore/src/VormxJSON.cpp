/*
 * Turns JSON values into text and back, and implements the insertion-ordered object. Writing walks
 * a value recursively into a RapidJSON writer; parsing lets RapidJSON's reader send events to a
 * Builder, whose root is handed over once the whole text has been accepted. An object keeps its
 * members in a vector and a map from key to position, and the two must change together. Nested
 * objects and arrays sit behind shared pointers, so copying a value shares them.
 */
#include "vormwerkcore/VormxJSON.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <limits>

#include <utf8.h>

#include "json_number/json_number.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Declared ahead because objects and arrays write their members through it, and it calls back into
// both. The recursion follows the nesting, so a value must not contain itself through a shared
// object.
void WriteValue(Writer& writer, const VormxJSONValue& value);

void WriteObject(Writer& writer, const VormxJSONObject& object) {
  writer.StartObject();
  for (const auto& [key, member] : object) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true);
    WriteValue(writer, member);
  }
  writer.EndObject();
}

void WriteArray(Writer& writer, const VormxJSONArray& array) {
  writer.StartArray();
  for (const auto& element : array) WriteValue(writer, element);
  writer.EndArray();
}

void WriteValue(Writer& writer, const VormxJSONValue& value) {
  std::visit(
      [&writer](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          writer.Null();
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          writer.Int64(held);
        } else if constexpr (std::is_same_v<T, bool>) {
          writer.Bool(held);
        } else if constexpr (std::is_same_v<T, double>) {
          if (std::isfinite(held))
            writer.Double(held);
          else
            writer.Null();  // JSON has no text for NaN and infinities
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
          writer.Uint64(held);
        } else if constexpr (std::is_same_v<T, std::string>) {
          writer.String(held.data(), static_cast<rapidjson::SizeType>(held.size()), true);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<VormxJSONObject>>) {
          // A moved-from value keeps its object alternative with an empty pointer, which is
          // written as null.
          if (held)
            WriteObject(writer, *held);
          else
            writer.Null();
        } else {
          if (held)
            WriteArray(writer, *held);
          else
            writer.Null();
        }
      },
      value.GetStorage());
}

// SAX handler that builds values with an explicit stack, so deep text cannot exhaust the
// call stack. It refuses what Stringify could not write back: numbers beyond a double, and
// texts whose escapes name a lone surrogate (the reader stores those as bytes no reader
// takes as UTF-8).
class Builder {
 public:
  bool Null() { return Put(VormxJSONValue()); }
  bool Bool(bool b) { return Put(VormxJSONValue(b)); }
  bool Int(int i) { return Put(VormxJSONValue(static_cast<std::int64_t>(i))); }
  bool Uint(unsigned u) { return Put(VormxJSONValue(static_cast<std::int64_t>(u))); }
  bool Int64(std::int64_t i) { return Put(VormxJSONValue(i)); }
  // Numbers that fit a signed 64-bit integer become integers, so 9223372036854775807 is stored as
  // integer and 9223372036854775808 as unsigned. An unsigned 5 that is written and parsed again
  // therefore comes back as an integer.
  bool Uint64(std::uint64_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return Put(VormxJSONValue(static_cast<std::int64_t>(u)));
    return Put(VormxJSONValue(u));
  }
  bool Double(double d) { return Put(VormxJSONValue(d)); }
  // Because of kParseNumbersAsStringsFlag the reader delivers numbers here as text. The result of
  // the conversion picks the alternative, and returning false stops the reader, which makes Parse
  // fail.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const std::optional<json_number::Number> number = json_number::read(std::string_view(s, n));
    if (!number) return false;
    if (const auto* u = std::get_if<std::uint64_t>(&*number)) return Uint64(*u);
    if (const auto* i = std::get_if<std::int64_t>(&*number)) return Int64(*i);
    return Double(std::get<double>(*number));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    if (!utf8::is_valid(s, s + n)) return false;
    return Put(VormxJSONValue(std::string(s, n)));
  }
  // Parks the name in the object's frame until its value arrives. If that value is a container,
  // the name waits there while frames above it are filled.
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    if (!utf8::is_valid(s, s + n)) return false;
    m_stack.back().key.assign(s, n);
    return true;
  }
  bool StartObject() { return Open(Frame{std::make_shared<VormxJSONObject>(), nullptr, {}}); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(Frame{nullptr, std::make_shared<VormxJSONArray>(), {}}); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

  VormxJSONValue& Result() { return m_root; }

 private:
  // One container still being filled. Exactly one of the two pointers is set, and Put and Close
  // tell objects from arrays by it; the key matters for objects alone.
  struct Frame {
    std::shared_ptr<VormxJSONObject> object;
    std::shared_ptr<VormxJSONArray> array;
    std::string key;
  };

  // Stores a finished value in the innermost open container, or as the root when none is open. For
  // {"a":[1]}, the key "a" waits in the object's frame, 1 is appended to the array, Close puts the
  // array under "a", and the closed object then becomes the root.
  bool Put(VormxJSONValue value) {
    if (m_stack.empty()) {
      m_root = std::move(value);
    } else if (Frame& top = m_stack.back(); top.object) {
      top.object->Set(std::move(top.key), std::move(value));  // a repeated key: last wins
      // A moved-from string has unspecified content, so it is reset before the next key.
      top.key.clear();
    } else {
      top.array->push_back(std::move(value));
    }
    return true;
  }
  bool Open(Frame frame) {
    // Checked before the push: 256 containers may be open at once, and opening a 257th ends the
    // parse.
    if (static_cast<int>(m_stack.size()) >= VormxJSONValue::kMaxParseDepth) return false;
    m_stack.push_back(std::move(frame));
    return true;
  }
  bool Close() {
    // The frame must leave the stack before Put runs, so that Put sees the parent on top rather
    // than the container being closed.
    Frame done = std::move(m_stack.back());
    m_stack.pop_back();
    return done.object ? Put(VormxJSONValue(std::move(done.object))) : Put(VormxJSONValue(std::move(done.array)));
  }

  std::vector<Frame> m_stack;
  VormxJSONValue m_root;
};

}  // namespace

// Copies the members into a new object, but containers nested in them stay shared: a change made
// inside a nested object through the copy also shows in the original.
VormxJSONValue::VormxJSONValue(const VormxJSONObject& object)
    : m_value(std::in_place_index<kObject>, std::make_shared<VormxJSONObject>(object)) {}
VormxJSONValue::VormxJSONValue(const VormxJSONArray& array)
    : m_value(std::in_place_index<kArray>, std::make_shared<VormxJSONArray>(array)) {}

// A null pointer leaves the default null alternative in place, so the value reports type "null"
// and not "object".
VormxJSONValue::VormxJSONValue(std::shared_ptr<VormxJSONObject> object) {
  if (object) m_value.emplace<kObject>(std::move(object));
}
VormxJSONValue::VormxJSONValue(std::shared_ptr<VormxJSONArray> array) {
  if (array) m_value.emplace<kArray>(std::move(array));
}

VormxJSONValue& VormxJSONValue::operator=(std::string text) {
  m_value = std::move(text);
  return *this;
}
VormxJSONValue& VormxJSONValue::operator=(const VormxJSONObject& object) {
  // The copy is complete before the old content is released, so assigning an object that lives
  // inside this very value works.
  m_value = std::make_shared<VormxJSONObject>(object);
  return *this;
}
VormxJSONValue& VormxJSONValue::operator=(const VormxJSONArray& array) {
  m_value = std::make_shared<VormxJSONArray>(array);
  return *this;
}

const char* VormxJSONValue::GetType() const noexcept {
  switch (GetTypeIndex()) {
    case kNull: return "null";
    case kInteger: return "integer";
    case kBoolean: return "boolean";
    case kReal: return "real";
    case kUnsigned: return "unsigned";
    case kString: return "string";
    case kObject: return "object";
    case kArray: return "array";
    default: return "nothing";
  }
}

// Null means either another alternative or an object alternative whose pointer was moved away.
const VormxJSONObject* VormxJSONValue::GetObject() const noexcept {
  auto* held = std::get_if<kObject>(&m_value);
  return held ? held->get() : nullptr;
}
const VormxJSONArray* VormxJSONValue::GetArray() const noexcept {
  auto* held = std::get_if<kArray>(&m_value);
  return held ? held->get() : nullptr;
}
VormxJSONObject* VormxJSONValue::GetObject() noexcept {
  auto* held = std::get_if<kObject>(&m_value);
  return held ? held->get() : nullptr;
}
VormxJSONArray* VormxJSONValue::GetArray() noexcept {
  auto* held = std::get_if<kArray>(&m_value);
  return held ? held->get() : nullptr;
}

const VormxJSONObject& VormxJSONValue::AsObject() const noexcept {
  // Allocated once and not destroyed, so references to it remain valid even while static objects
  // are torn down at exit.
  static const VormxJSONObject* const empty = new VormxJSONObject;
  const VormxJSONObject* object = GetObject();
  return object ? *object : *empty;
}

std::string VormxJSONValue::Stringify() const {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  WriteValue(writer, *this);
  return std::string(buffer.GetString(), buffer.GetSize());
}

bool VormxJSONValue::Parse(const std::string& text, VormxJSONValue& value) {
  Builder builder;
  rapidjson::Reader reader;
  // Bounded by the text's length: a sequence cut short at the end must not read past it.
  rapidjson::MemoryStream stream(text.data(), text.size());
  // Numbers arrive as their text and the builder converts them (see json_number::read).
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;
  // A text with an embedded NUL would end the document there: refuse it instead.
  if (text.find('\0') != std::string::npos) return false;
  // Refusals by the builder surface here as a parse error too, as does further content after the
  // root value.
  if (reader.Parse<kFlags>(stream, builder).IsError()) return false;
  value = std::move(builder.Result());
  return true;
}

bool operator==(const VormxJSONValue& a, const VormxJSONValue& b) {
  if (a.GetTypeIndex() != b.GetTypeIndex()) return false;
  // Containers are compared by content, since comparing the variants would compare pointers. Types
  // must match first, so integer 1 differs from unsigned 1 and from real 1.0. Member order counts:
  // {"a":1,"b":2} is not equal to {"b":2,"a":1}.
  if (const VormxJSONObject* object = a.GetObject()) return *object == *b.GetObject();
  if (const VormxJSONArray* array = a.GetArray()) return *array == *b.GetArray();
  return a.m_value == b.m_value;
}

VormxJSONObject::iterator VormxJSONObject::find(const std::string& key) {
  auto it = m_index.find(key);
  return it == m_index.end() ? m_members.end() : m_members.begin() + it->second;
}
VormxJSONObject::const_iterator VormxJSONObject::find(const std::string& key) const {
  auto it = m_index.find(key);
  return it == m_index.end() ? m_members.end() : m_members.begin() + it->second;
}

// An existing member is returned as it is and neither argument is moved from. The returned
// reference lasts until a later insertion makes the vector reallocate or an erase shifts the
// members.
VormxJSONValue& VormxJSONObject::_TryEmplace(std::string&& key, VormxJSONValue&& value) {
  auto it = m_index.find(key);
  if (it != m_index.end()) return m_members[it->second].second;
  // The key is copied into the index before it is moved into the member, and the size before the
  // append is the new member's position.
  m_index.emplace(key, m_members.size());
  m_members.emplace_back(std::move(key), std::move(value));
  return m_members.back().second;
}

std::pair<VormxJSONObject::iterator, bool> VormxJSONObject::emplace(std::string key, VormxJSONValue value) {
  auto it = m_index.find(key);
  if (it != m_index.end()) return {m_members.begin() + it->second, false};
  _TryEmplace(std::move(key), std::move(value));
  return {m_members.end() - 1, true};
}

// A replaced member keeps its place: setting "a" to 3 in {"a":1,"b":2} gives {"a":3,"b":2}.
void VormxJSONObject::Set(std::string key, VormxJSONValue value) {
  auto it = m_index.find(key);
  if (it != m_index.end())
    m_members[it->second].second = std::move(value);
  else
    _TryEmplace(std::move(key), std::move(value));
}

bool VormxJSONObject::erase(const std::string& key) {
  auto it = m_index.find(key);
  if (it == m_index.end()) return false;
  const std::size_t position = it->second;
  m_index.erase(it);
  m_members.erase(m_members.begin() + position);
  // Members behind the erased one move down by one. With a, b, c at 0, 1, 2, erasing a leaves b at
  // 0 and c at 1. This visits the whole index, so the cost grows with the object's size.
  for (auto& [name, index] : m_index)
    if (index > position) --index;
  return true;
}

bool VormxJSONObject::HasKey(const std::string& key, bool nested) const {
  if (m_index.count(key)) return true;
  if (!nested) return false;
  // An explicit stack replaces recursion, so deep nesting does not use up the call stack. Arrays
  // are searched too, so a key of an object inside an array is found.
  std::vector<const VormxJSONValue*> pending;
  for (const auto& member : m_members) pending.push_back(&member.second);
  while (!pending.empty()) {
    const VormxJSONValue* value = pending.back();
    pending.pop_back();
    if (const VormxJSONObject* object = value->GetObject()) {
      if (object->m_index.count(key)) return true;
      for (const auto& member : *object) pending.push_back(&member.second);
    } else if (const VormxJSONArray* array = value->GetArray()) {
      for (const auto& element : *array) pending.push_back(&element);
    }
  }
  return false;
}

const VormxJSONValue& VormxJSONObject::Get(const std::string& key) const {
  static const VormxJSONValue* const null = new VormxJSONValue;
  auto it = m_index.find(key);
  return it == m_index.end() ? *null : m_members[it->second].second;
}

// Writes the members directly; wrapping the object in a VormxJSONValue first would copy them.
std::string VormxJSONObject::Stringify() const {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  WriteObject(writer, *this);
  return std::string(buffer.GetString(), buffer.GetSize());
}

std::string VormxJSONArray::Stringify() const {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  WriteArray(writer, *this);
  return std::string(buffer.GetString(), buffer.GetSize());
}
