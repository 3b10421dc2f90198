// Values keep their kind; an option list keeps every entry and the later one counts.
#include "ostrel/connect/all.h"

#include <gtest/gtest.h>

namespace {

// Made before main, as the importers' registration objects make them.
const bool madeBeforeMain = [] {
    // This lambda runs during static initialisation, when objects of static storage in other
    // translation units may not be constructed yet. Whatever these constructors and setters need
    // must therefore already work at that point.
    QOBIOptions options;
    options.Add(QOBIOptionName("Representation"), QOBIValue("BRep"));
    QOBIDocument source(L"never_read.kvt");
    QOBITeskDocument target;
    QOBIConverter converter;
    return converter.SetOptions(options).IsSuccess() && converter.SetProgressCallback(nullptr).IsSuccess();
}();

// Reports the stored result here, because gtest has no running test to charge a failure to while
// the initialiser runs.
TEST(StaticInitialisation, TheApisObjectsCanBeMadeBeforeMain) { EXPECT_TRUE(madeBeforeMain); }

TEST(Value, EachKindAnswersItsTypeAndOnlyItsOwnGetter) {
    const QOBIValue narrow("mm");
    const QOBIValue wideText(L"ü");
    const QOBIValue number(std::int32_t{-3});
    const QOBIValue real(2.5);
    const QOBIValue flag(true);
    EXPECT_EQ(narrow.GetType(), 3);
    EXPECT_EQ(narrow.GetString(), "mm");
    EXPECT_EQ(narrow.GetWString(), L"");
    EXPECT_EQ(wideText.GetType(), QOBIValue::kTypeWString);
    EXPECT_EQ(wideText.GetWString(), L"ü");
    EXPECT_EQ(wideText.GetString(), "");
    EXPECT_EQ(number.GetType(), QOBIValue::kTypeInt);
    EXPECT_EQ(number.GetInt(), -3);
    // The int -3 would convert to true in plain C++, but a getter of another kind gives its empty
    // answer instead.
    EXPECT_FALSE(number.GetBool());
    EXPECT_EQ(real.GetType(), QOBIValue::kTypeDouble);
    EXPECT_EQ(real.GetDouble(), 2.5);
    EXPECT_EQ(flag.GetType(), QOBIValue::kTypeBool);  // not taken for a number
    EXPECT_TRUE(flag.GetBool());
    EXPECT_EQ(QOBIValue().GetType(), QOBIValue::kTypeNone);
}

TEST(Options, ANameAddedTwiceStaysTwiceAndTheLaterEntryCounts) {
    QOBIOptions options;
    EXPECT_TRUE(options.Add(QOBIOptionName("Flatten"), QOBIValue(false)).IsSuccess());
    options.Add(QOBIOptionName("Representation"), QOBIValue("BRep"));
    options.Add(QOBIOptionName("Flatten"), QOBIValue(true));
    // A repeated name appends: two Flatten entries and one Representation make three.
    ASSERT_EQ(options.Entries().size(), 3u);
    EXPECT_EQ(options.Entries()[0].name, "Flatten");
    ASSERT_NE(options.Find("Flatten"), nullptr);
    // Entry 0 holds false and entry 2 holds true, so true shows that Find prefers the later one.
    EXPECT_TRUE(options.Find("Flatten")->GetBool());
    EXPECT_EQ(options.Find("AssemblySearchPath"), nullptr);
}

}  // namespace
