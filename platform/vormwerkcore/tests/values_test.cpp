// JSON values, type-erased values and reference ids of the stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vormwerkcore/VormxAny.h"
#include "vormwerkcore/VormxJSON.h"
#include "vormwerkcore/VormxObjectRefID.h"

namespace {

TEST(JSONValue, AlternativesSitAtTheirPositions) {
  // Pairs a value with its expected index and type name. The literal's C++ type picks the
  // alternative: -3 is an integer, while 7u is unsigned.
  struct Case {
    VormxJSONValue value;
    std::uint8_t position;
    const char* type;
  };
  const std::vector<Case> cases = {
      {VormxJSONValue(), 0, "null"},     {VormxJSONValue(-3), 1, "integer"},  {VormxJSONValue(true), 2, "boolean"},
      {VormxJSONValue(0.25), 3, "real"}, {VormxJSONValue(7u), 4, "unsigned"}, {VormxJSONValue("text"), 5, "string"},
      {VormxJSONObject(), 6, "object"},  {VormxJSONArray(), 7, "array"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetTypeIndex(), c.position) << c.type;
    EXPECT_STREQ(c.value.GetType(), c.type);
  }
}

TEST(JSONValue, AssigningAnObjectStoresAFreshSharedCopy) {
  VormxJSONObject source;
  source["a"] = 1;
  VormxJSONValue value;
  value = source;
  source["b"] = 2;  // the value's copy does not see it
  ASSERT_NE(value.GetObject(), nullptr);
  EXPECT_EQ(value.GetObject()->size(), 1u);
  // Copies of a value share the held object.
  VormxJSONValue copy = value;
  // Comparing the pointers, not the contents, shows that both values hold the very same object.
  EXPECT_EQ(copy.GetObject(), value.GetObject());
  // Assigning another alternative replaces it.
  copy = std::string("now text");
  EXPECT_EQ(*copy.GetIf<std::string>(), "now text");
  // Giving the copy a new alternative drops only its own share; the original still holds its
  // one-member object.
  EXPECT_EQ(value.GetObject()->size(), 1u);
  VormxJSONArray array{1, "two"};
  copy = array;
  EXPECT_EQ(copy.GetArray()->size(), 2u);
  EXPECT_TRUE(VormxJSONValue(42).AsObject().empty()) << "object view of a non-object";
}

TEST(JSONObject, MembersKeepInsertionOrderAndFirstValue) {
  VormxJSONObject object;
  object.try_emplace("z", 1);
  object.try_emplace(std::string("a"), 2);
  // On an existing key try_emplace yields the stored value, so 99 is dropped and 1 comes back.
  // emplace reports the same case with false.
  EXPECT_EQ(object.try_emplace("z", 99), VormxJSONValue(1));
  EXPECT_FALSE(object.emplace("a", 5).second);
  // Set does overwrite, but the member keeps its place: "z" is still written before "a".
  object.Set("a", 3);
  EXPECT_EQ(object.Stringify(), R"({"z":1,"a":3})");
  EXPECT_TRUE(object.erase("z"));
  EXPECT_FALSE(object.erase("z"));
  EXPECT_EQ(object.Get("a"), VormxJSONValue(3));
  EXPECT_TRUE(object.Get("z").IsNull());
}

TEST(JSONObject, HasKeyLooksIntoNestedObjectsOnlyWhenAsked) {
  VormxJSONValue parsed;
  // "refID" sits in an object inside an array inside "outer", so the deep search has to pass
  // through arrays as well as objects.
  ASSERT_TRUE(VormxJSONValue::Parse(R"({"outer":{"list":[{"refID":"x"}]}})", parsed));
  const VormxJSONObject& object = parsed.AsObject();
  EXPECT_TRUE(object.HasKey("outer", false));
  EXPECT_FALSE(object.HasKey("refID", false));
  EXPECT_TRUE(object.HasKey("refID", true));
  EXPECT_FALSE(object.HasKey("missing", true));
}

TEST(JSONText, RoundTripsThroughStringifyAndParse) {
  // Includes both ends of the signed 64-bit range and the unsigned maximum, where a detour through
  // double would lose digits.
  const std::vector<std::string> texts = {
      R"({"s":"caf\u00e9 \"q\"","i":-12,"u":18446744073709551615,"r":0.5,"b":false,"n":null,"a":[1,[2,{}]]})",
      R"([])",
      R"("plain")",
      R"(9223372036854775807)",
      R"(-9223372036854775808)",
      R"(true)",
  };
  for (const std::string& text : texts) {
    VormxJSONValue value;
    ASSERT_TRUE(VormxJSONValue::Parse(text, value)) << text;
    VormxJSONValue again;
    ASSERT_TRUE(VormxJSONValue::Parse(value.Stringify(), again)) << value.Stringify();
    EXPECT_EQ(value, again) << text;
  }
  VormxJSONValue big;
  ASSERT_TRUE(VormxJSONValue::Parse("18446744073709551615", big));
  EXPECT_EQ(*big.GetIf<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
  VormxJSONValue duplicate;
  ASSERT_TRUE(VormxJSONValue::Parse(R"({"k":1,"k":2})", duplicate));
  EXPECT_EQ(duplicate.AsObject().Get("k"), VormxJSONValue(2)) << "a repeated key: the last wins";
  // JSON has no form for infinity, so null is written in its place.
  EXPECT_EQ(VormxJSONValue(std::numeric_limits<double>::infinity()).Stringify(), "null");
}

TEST(JSONText, MalformedTextIsRefusedAndLeavesTheValue) {
  // Most entries break the grammar or the encoding. The string with a raw NUL needs its length of
  // 5 given, or it would end at that byte. The last entry is well formed and fails only by nesting
  // 300 arrays.
  const std::vector<std::string> texts = {
      "",
      "{",
      "[1,]",
      R"({"a" 1})",
      "nul",
      "1 2",
      std::string("\"a\0b\"", 5),
      "\"\xff\xfe\"",
      std::string(300, '[') + std::string(300, ']'),
  };
  for (const std::string& text : texts) {
    // Starting from a known value shows that a failed parse does not touch its output argument.
    VormxJSONValue value("kept");
    EXPECT_FALSE(VormxJSONValue::Parse(text, value)) << text.substr(0, 20);
    EXPECT_EQ(value, VormxJSONValue("kept"));
  }
  VormxJSONValue deepEnough;
  const int depth = VormxJSONValue::kMaxParseDepth;
  // Nesting exactly as deep as the limit must still be accepted, which pins the boundary from the
  // other side.
  EXPECT_TRUE(VormxJSONValue::Parse(std::string(depth, '[') + std::string(depth, ']'), deepEnough));
}

// Texts a hostile peer sends: each gives its exact value or is refused, and what is accepted
// writes and reads back unchanged.
TEST(JSONText, HostileNumbersAndEscapesGiveTheirExactValueOrARefusal) {
  // 1e-324 is less than half the smallest denormal, about 4.94e-324, so it rounds to zero and is
  // accepted. 184467440737095516157 is beyond the unsigned 64-bit range and has to become a
  // double.
  const std::vector<std::pair<std::string, double>> exact = {
      {"25.61376148827622222711700000000000000000000000000000000000000000000000000000000000000000015e-415", 0.0},
      {"0e-55", 0.0},
      {"1e-324", 0.0},
      {"-1e-400", -0.0},
      {"184467440737095516157", 184467440737095516157.0},
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
  };
  for (const auto& [text, expected] : exact) {
    VormxJSONValue value;
    ASSERT_TRUE(VormxJSONValue::Parse(text, value)) << text;
    ASSERT_NE(value.GetIf<double>(), nullptr) << text;
    EXPECT_EQ(*value.GetIf<double>(), expected) << text;
    // 0.0 and -0.0 compare equal, so the sign bit is checked separately; -1e-400 has to keep its
    // minus.
    EXPECT_EQ(std::signbit(*value.GetIf<double>()), std::signbit(expected)) << text;
  }
  // Numbers that would round to infinity are refused, not clamped: 1.7976931348623159e308 lies
  // just past the point where rounding still gives the largest double. A low surrogate without its
  // high half is refused in values and in keys.
  const std::vector<std::string> refused = {
      "2e308",
      "-2e308",
      "1.7976931348623159e308",
      R"({"a":2e308})",
      R"("\uDC00")",
      R"({"\uDC00":1})",
      R"(["x\uDFFFy"])",
      "\"999999999999\xF2",  // a four-byte sequence cut short by the end of the text
      "\"\xF0\x9F\x98",
  };
  for (const std::string& text : refused) {
    VormxJSONValue value("kept");
    EXPECT_FALSE(VormxJSONValue::Parse(text, value)) << text;
    EXPECT_EQ(value, VormxJSONValue("kept"));
  }
  VormxJSONValue pair;
  ASSERT_TRUE(VormxJSONValue::Parse(R"("\uD83D\uDE00")", pair));
  // The two halves join into one code point: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which is F0
  // 9F 98 80 in UTF-8.
  EXPECT_EQ(pair.Stringify(), "\"\xF0\x9F\x98\x80\"");
}

TEST(JSONText, WrittenDoublesReadBackToTheSameBits) {
  // The fixed seed makes the same doubles come up in every run, so a failure can be repeated.
  std::mt19937_64 random(31);
  std::vector<double> values = {
      0.1, -0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), 9007199254740993.0,
      1e23};
  for (int i = 0; i < 2000; ++i) {
    // Random bit patterns reach the whole exponent range, which evenly drawn numbers would hardly
    // do. Patterns for NaN and infinity are left out, as they have no JSON number.
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) values.push_back(d);
  }
  for (double d : values) {
    const std::string text = VormxJSONValue(d).Stringify();
    VormxJSONValue read;
    ASSERT_TRUE(VormxJSONValue::Parse(text, read)) << text;
    // A whole number such as 1e23 must also come back as a double, so its text may not read as an
    // integer.
    ASSERT_NE(read.GetIf<double>(), nullptr) << text;
    std::uint64_t before, after;
    std::memcpy(&before, &d, sizeof d);
    std::memcpy(&after, read.GetIf<double>(), sizeof d);
    // Equal bits are a stricter test than ==, which would let -0.0 come back as 0.0.
    EXPECT_EQ(after, before) << text;
  }
}

TEST(Any, TypeIdsNamesEqualityAndJSON) {
  VormxAny empty;
  VormxAny number = 5;
  VormxAny text = std::string("x");
  EXPECT_EQ(empty.GetTypeName(), "empty");
  EXPECT_EQ(empty.GetTypeID(), 0u);
  EXPECT_EQ(number.GetTypeName(), "int");
  EXPECT_EQ(text.GetTypeName(), "std::string");
  EXPECT_EQ(number.GetTypeID(), VormxTypeID<int>());
  // int and long are distinct types with distinct ids, even on platforms where both have the same
  // size.
  EXPECT_NE(number.GetTypeID(), VormxTypeID<long>());
  EXPECT_TRUE(number == VormxAny(5));
  EXPECT_FALSE(number == VormxAny(6));
  EXPECT_FALSE(number == text);
  EXPECT_TRUE(empty == VormxAny());
  EXPECT_EQ(number.ToJSON(), VormxJSONValue(5));
  EXPECT_EQ(text.ToJSON(), VormxJSONValue("x"));
  // A held type without a JSON form gives null instead of failing.
  EXPECT_TRUE(VormxAny(NB::Binary{1}).ToJSON().IsNull());
  VormxAny copy = text;
  *copy.TryGet<std::string>() = "changed";
  EXPECT_EQ(*text.TryGet<std::string>(), "x") << "copies are deep";
  // Asking for a type other than the one held gives a null pointer; no conversion is tried.
  EXPECT_EQ(text.TryGet<int>(), nullptr);
  VormxValue value = VormxJSONObject();
  EXPECT_TRUE(value.Is<VormxJSONObject>());
}

TEST(ObjectRefID, TextFormRoundTripsAndMalformedTextIsInvalid) {
  const VormxObjectRefID id(0x00007f00deadbeefull, 42);
  EXPECT_EQ(id.ToString(), "00007f00deadbeef:42");
  const VormxObjectRefID back(id.ToString());
  EXPECT_EQ(back.GetRawID(), id.GetRawID());
  EXPECT_EQ(back.GetSequence(), 42u);
  // In order: empty, no colon, no sequence, upper-case digits, too few hex digits, a trailing
  // character, a sequence of 2^32 that is one too large for 32 bits, and characters that are not
  // hex.
  for (const char* text : {"", "00007f00deadbeef", "00007f00deadbeef:", "00007F00DEADBEEF:1", "7f00deadbeef:1",
                           "00007f00deadbeef:1x", "00007f00deadbeef:4294967296", "zz007f00deadbeef:1"}) {
    EXPECT_FALSE(VormxObjectRefID(std::string(text)).IsValid()) << text;
  }
  EXPECT_FALSE(VormxObjectRefID().IsValid());
  // The reserved sequence alone makes an id invalid, even with a raw id that is not zero.
  EXPECT_FALSE(VormxObjectRefID(1, VormxObjectRefID::kInvalidSequence).IsValid());
}

TEST(ObjectRefID, EqualWhenEitherFieldIsEqual) {
  // One matching field is enough, so this equality is not transitive: (1, 3) and (5, 2) both equal
  // (1, 2) but share no field with each other. Code that groups or hashes ids cannot rely on it as
  // an ordinary equality.
  EXPECT_TRUE(VormxObjectRefID(1, 2) == VormxObjectRefID(1, 3));
  EXPECT_TRUE(VormxObjectRefID(1, 2) == VormxObjectRefID(5, 2));
  EXPECT_FALSE(VormxObjectRefID(1, 2) == VormxObjectRefID(5, 3));
}

}  // namespace
