#pragma once
// Stand-in for the framework's in-memory JSON values. VormxJSONValue is a tagged variant
// whose alternative positions callers rely on: 0 null, 1 int64, 2 bool, 3 double, 4 uint64,
// 5 string, 6 object (shared), 7 array (shared); 255 when it holds nothing. Objects keep
// their members in insertion order. Text goes through RapidJSON.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class VormxJSONObject;
class VormxJSONArray;

class VormxJSONValue {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, bool, double, std::uint64_t, std::string,
                               std::shared_ptr<VormxJSONObject>, std::shared_ptr<VormxJSONArray>>;
  enum Position : std::uint8_t {
    kNull = 0,
    kInteger = 1,
    kBoolean = 2,
    kReal = 3,
    kUnsigned = 4,
    kString = 5,
    kObject = 6,
    kArray = 7,
    kNothing = 255
  };

  VormxJSONValue() = default;
  VormxJSONValue(std::nullptr_t) {}
  VormxJSONValue(bool value) : m_value(std::in_place_index<kBoolean>, value) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  VormxJSONValue(I value) {
    if constexpr (std::is_signed_v<I>)
      m_value.emplace<kInteger>(value);
    else
      m_value.emplace<kUnsigned>(value);
  }
  VormxJSONValue(double value) : m_value(std::in_place_index<kReal>, value) {}
  VormxJSONValue(const char* text) : m_value(std::in_place_index<kString>, text ? text : "") {}
  VormxJSONValue(std::string text) : m_value(std::in_place_index<kString>, std::move(text)) {}
  VormxJSONValue(const VormxJSONObject& object);
  VormxJSONValue(const VormxJSONArray& array);
  // Holds the given object or array itself (shared); a null pointer gives a null value.
  explicit VormxJSONValue(std::shared_ptr<VormxJSONObject> object);
  explicit VormxJSONValue(std::shared_ptr<VormxJSONArray> array);

  VormxJSONValue(const VormxJSONValue&) = default;
  VormxJSONValue(VormxJSONValue&&) noexcept = default;
  // Same alternative: assigned in place; otherwise the old one is destroyed first.
  VormxJSONValue& operator=(const VormxJSONValue&) = default;
  VormxJSONValue& operator=(VormxJSONValue&&) noexcept = default;
  VormxJSONValue& operator=(std::string text);               // moved in
  VormxJSONValue& operator=(const VormxJSONObject& object);  // a fresh shared copy
  VormxJSONValue& operator=(const VormxJSONArray& array);    // a fresh shared copy

  std::uint8_t GetTypeIndex() const noexcept {
    return m_value.valueless_by_exception() ? std::uint8_t{kNothing} : static_cast<std::uint8_t>(m_value.index());
  }
  // "null", "integer", "boolean", "real", "unsigned", "string", "object", "array", "nothing".
  const char* GetType() const noexcept;
  bool IsNull() const noexcept { return GetTypeIndex() == kNull; }

  // The alternative of that type, or null (T: std::int64_t, bool, double, std::uint64_t,
  // std::string).
  template <class T>
  const T* GetIf() const noexcept {
    return std::get_if<T>(&m_value);
  }
  const VormxJSONObject* GetObject() const noexcept;
  const VormxJSONArray* GetArray() const noexcept;
  VormxJSONObject* GetObject() noexcept;
  VormxJSONArray* GetArray() noexcept;
  // Object view: the held object, or an empty object when the value is not one.
  const VormxJSONObject& AsObject() const noexcept;

  const Storage& GetStorage() const noexcept { return m_value; }

  // Casts defined by the communication core (the text cast: T = std::string).
  template <class T>
  explicit operator T() const;

  std::string Stringify() const;
  // Parses a whole JSON text; false (and `value` unchanged) on malformed text, on text
  // nested deeper than kMaxParseDepth, on invalid UTF-8 (also escapes that name a lone
  // surrogate) and on numbers beyond the range of a double, so that whatever it accepts
  // Stringify writes and Parse reads back. Doubles are rounded correctly; a number too small
  // for any double reads as zero.
  static bool Parse(const std::string& text, VormxJSONValue& value);
  static constexpr int kMaxParseDepth = 256;

  friend bool operator==(const VormxJSONValue& a, const VormxJSONValue& b);

 private:
  Storage m_value;
};

class VormxJSONObject {
 public:
  using Member = std::pair<std::string, VormxJSONValue>;
  using iterator = std::vector<Member>::iterator;
  using const_iterator = std::vector<Member>::const_iterator;

  VormxJSONObject() = default;

  std::size_t size() const noexcept { return m_members.size(); }
  bool empty() const noexcept { return m_members.empty(); }
  iterator begin() noexcept { return m_members.begin(); }
  iterator end() noexcept { return m_members.end(); }
  const_iterator begin() const noexcept { return m_members.begin(); }
  const_iterator end() const noexcept { return m_members.end(); }

  iterator find(const std::string& key);
  const_iterator find(const std::string& key) const;
  // The value of the member `key`: the existing one, or a new one built from `args`.
  template <class... Args>
  VormxJSONValue& try_emplace(const std::string& key, Args&&... args) {
    return _TryEmplace(std::string(key), VormxJSONValue(std::forward<Args>(args)...));
  }
  template <class... Args>
  VormxJSONValue& try_emplace(std::string&& key, Args&&... args) {
    return _TryEmplace(std::move(key), VormxJSONValue(std::forward<Args>(args)...));
  }
  // (member, inserted); an existing member keeps its value.
  std::pair<iterator, bool> emplace(std::string key, VormxJSONValue value);
  VormxJSONValue& operator[](const std::string& key) { return try_emplace(key); }
  // Sets the member, replacing the value of an existing one.
  void Set(std::string key, VormxJSONValue value);
  bool erase(const std::string& key);

  // With `nested`, members of nested objects count too.
  bool HasKey(const std::string& key, bool nested) const;
  // The member's value, or a null value.
  const VormxJSONValue& Get(const std::string& key) const;

  std::string Stringify() const;

  friend bool operator==(const VormxJSONObject& a, const VormxJSONObject& b) { return a.m_members == b.m_members; }

 private:
  VormxJSONValue& _TryEmplace(std::string&& key, VormxJSONValue&& value);

  std::vector<Member> m_members;
  std::unordered_map<std::string, std::size_t> m_index;
};

class VormxJSONArray {
 public:
  using iterator = std::vector<VormxJSONValue>::iterator;
  using const_iterator = std::vector<VormxJSONValue>::const_iterator;

  VormxJSONArray() = default;
  VormxJSONArray(std::initializer_list<VormxJSONValue> values) : m_values(values) {}

  std::size_t size() const noexcept { return m_values.size(); }
  bool empty() const noexcept { return m_values.empty(); }
  iterator begin() noexcept { return m_values.begin(); }
  iterator end() noexcept { return m_values.end(); }
  const_iterator begin() const noexcept { return m_values.begin(); }
  const_iterator end() const noexcept { return m_values.end(); }
  VormxJSONValue& operator[](std::size_t i) { return m_values[i]; }
  const VormxJSONValue& operator[](std::size_t i) const { return m_values[i]; }
  void push_back(VormxJSONValue value) { m_values.push_back(std::move(value)); }

  std::string Stringify() const;

  friend bool operator==(const VormxJSONArray& a, const VormxJSONArray& b) { return a.m_values == b.m_values; }

 private:
  std::vector<VormxJSONValue> m_values;
};
