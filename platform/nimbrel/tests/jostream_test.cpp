/*
 * Pins the exact text JOStream writes: member order, replacement by name and escaping. Whole
 * strings are compared, so a change in order or spacing shows up.
 */
#include <gtest/gtest.h>

#include "nimbrel/JOStream.h"

namespace {

TEST(NimbrelJOStream, WritesMembersInTheOrderAdded) {
    JSON::JOStream s;
    EXPECT_EQ(s.Stringify(), "{}");
    s.Add("ctxB", std::vector<std::string>{"x", "y"}).Add("ctxA", std::vector<std::string>{});
    s.Add("emitter", std::string("me"));
    EXPECT_EQ(s.Stringify(), R"({"ctxB":["x","y"],"ctxA":[],"emitter":"me"})");
}

TEST(NimbrelJOStream, AddingANameAgainReplacesItInPlace) {
    JSON::JOStream s;
    s.Add("a", std::vector<std::string>{"1"}).Add("b", std::vector<std::string>{"2"});
    s.Add("a", std::vector<std::string>{"3", "4"});
    EXPECT_EQ(s.Stringify(), R"({"a":["3","4"],"b":["2"]})");
}

TEST(NimbrelJOStream, EscapesTexts) {
    JSON::JOStream s;
    // The explicit length 5 keeps the embedded NUL and the x after it; from the bare literal the
    // string would end at nul.
    s.Add("q\"uote", std::vector<std::string>{"line\nbreak", "back\\slash", std::string("nul\0x", 5)});
    EXPECT_EQ(s.Stringify(), "{\"q\\\"uote\":[\"line\\nbreak\",\"back\\\\slash\",\"nul\\u0000x\"]}");
}

}  // namespace
