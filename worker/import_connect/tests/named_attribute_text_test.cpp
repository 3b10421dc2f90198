// Named attribute texts: narrow bytes widened as Latin-1, wide texts as they are, and every
// way to find none.
#include "import_connect/named_attribute_text.h"
#include "tesk/attributes.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"

#include <gtest/gtest.h>

namespace zqk::ostrel::connect {
namespace {

TEST(NamedAttributeText, NarrowBytesFrom0x80UpReadAsLatin1AndWideTextsAsTheyAre) {
    tesk::testing::ModellerScope modeller;
    BODY* body = tesk::testing::makeBox();
    // A hex escape takes in every hex digit that follows it, so the space after \xE9 and the
    // backslash after \x80 are what end those two bytes.
    api_add_generic_named_attribute(body, "narrow", "caf\xE9 \x80\xFF");
    api_add_generic_named_attribute(body, "wide", L"\u0416\u00e9");
    api_add_generic_named_attribute(body, "integer", 3);
    api_add_generic_named_attribute(body, "empty", "");
    EXPECT_EQ(readNamedAttributeText(body, "narrow"), std::wstring(L"caf\u00e9 \u0080\u00ff"));
    EXPECT_EQ(readNamedAttributeText(body, "wide"), L"\u0416\u00e9");
    // The integer attribute exists but holds no text, so it reads like an absent one.
    for (const char* none : {"integer", "empty", "absent"}) EXPECT_EQ(readNamedAttributeText(body, none), L"") << none;
    EXPECT_EQ(readNamedAttributeText(nullptr, "narrow"), L"");
    EXPECT_EQ(readNamedAttributeText(body, nullptr), L"");
    // The attribute is still there and was read above; only the lookup is made to fail. The reset
    // lifts the failure so that it does not reach later calls.
    tesk::testing::failCall("api_find_named_attribute");
    EXPECT_EQ(readNamedAttributeText(body, "narrow"), L"");
    tesk::testing::reset();
    EXPECT_EQ(widenNarrowAttributeText(nullptr), L"");
    body->lose();
}

}  // namespace
}  // namespace zqk::ostrel::connect
