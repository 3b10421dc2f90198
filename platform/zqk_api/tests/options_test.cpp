/*
 * Checks how import and export options store format records and carry them through JSON, using two
 * small record types made from one template instead of the library's own. The creators for both
 * are registered with the shared factory during static initialisation, before a test runs, because
 * reading a record list depends on them. Records are then set in code or read from text, looked up
 * by number and written out again. A record whose number or class does not fit is dropped quietly,
 * while a malformed list or flag value raises JsonReadError.
 */
#include "zqk_api/format_options.h"

#include <gtest/gtest.h>

namespace zqk {
namespace {

// Two records of distinct numbers; numbers far from the real ones so nothing else collides.
template <int Number>
class NumberedRecord : public IFormatOptions {
public:
    int value = 0;
    int optionsNumber() const override { return Number; }
    // Number 901 gives "Numbered901". The "class" entries in the texts below must match this for a
    // record to be accepted.
    std::wstring optionsClassName() const override { return L"Numbered" + std::to_wstring(Number); }
    void readObject(const JsonValue& json) override {
        // When readInt yields nothing, the earlier value stays.
        if (auto number = readInt(json, L"value")) value = static_cast<int>(*number);
    }
    void writeObject(JsonValue& json, JsonAllocator& allocator) const override {
        // Must come first: AddMember requires the value to be an object already.
        json.SetObject();
        json.AddMember(L"value", value, allocator);
    }
};
using RecordA = NumberedRecord<901>;
using RecordB = NumberedRecord<902>;

// The lambda runs at once, as the initialiser of the constant, so the registration happens without
// a call from a test.
const bool registered = [] {
    FormatOptionsFactory::instance().registerCreator(901, [] { return std::make_shared<RecordA>(); });
    FormatOptionsFactory::instance().registerCreator(902, [] { return std::make_shared<RecordB>(); });
    return true;
}();

TEST(ConverterOptions, ARecordCountsOnlyUnderItsOwnNumber) {
    ImportOptions options;
    // Record 902 is stored under 901 and must then be found under neither number.
    options.setFormatOptions(901, std::make_shared<RecordB>());
    EXPECT_EQ(options.formatOptions(901), nullptr);
    EXPECT_EQ(options.formatOptions(902), nullptr);
    auto a = std::make_shared<RecordA>();
    options.setFormatOptions(a);
    // Compares pointers: the options hand back the very object that was set.
    EXPECT_EQ(options.formatOptions(901), a);
    EXPECT_EQ(options.formatOptionsAs<RecordA>(901), a);
    // A record is there, but it is of another class, so the typed lookup gives null.
    EXPECT_EQ(options.formatOptionsAs<RecordB>(901), nullptr);
    EXPECT_EQ(options.formatOptions(4), nullptr);
}

// Only the first of the three entries fits. The second names the class of another number, and no
// creator is registered for 903.
TEST(ConverterOptions, TextRoundTripKeepsRecordsAndSkipsMismatchedOnes) {
    ASSERT_TRUE(registered);
    JsonDocument document;
    parseJson(
        LR"({"path":"x.stp","records":[
        {"number":901,"class":"Numbered901","data":{"value":5}},
        {"number":902,"class":"Numbered901","data":{"value":6}},
        {"number":903,"class":"Numbered903","data":{}}]})",
        document);
    ExportOptions options;
    options.readObject(document);
    EXPECT_EQ(options.path(), L"x.stp");
    ASSERT_TRUE(options.formatOptionsAs<RecordA>(901));
    EXPECT_EQ(options.formatOptionsAs<RecordA>(901)->value, 5);
    EXPECT_EQ(options.formatOptions(902), nullptr);
    EXPECT_EQ(options.recordCount(), 1u);

    JsonDocument written;
    options.writeObject(written, written.GetAllocator());
    ExportOptions again;
    again.readObject(written);
    EXPECT_EQ(again.formatOptionsAs<RecordA>(901)->value, 5);
    // The skipped entries are not written back, and conversionFlags appears with 0 although the
    // input had none.
    EXPECT_EQ(toJsonText(written),
              LR"({"path":"x.stp","records":[{"number":901,"class":"Numbered901","data":{"value":5}}],)"
              LR"("conversionFlags":0})");
}

TEST(ExportOptions, ConversionFlagsTravelAsOneByte) {
    ExportOptions options;
    options.setConversionFlags(ExportOptions::kAnalyticSurfacesToSplines | ExportOptions::kSplitPeriodic);
    JsonDocument written;
    options.writeObject(written, written.GetAllocator());
    // The two flags combine to 10, and the text carries them as that one plain number.
    EXPECT_EQ(toJsonText(written), LR"({"path":"","records":[],"conversionFlags":10})");
    ExportOptions again;
    again.readObject(written);
    EXPECT_EQ(again.conversionFlags(), 10);

    // Absent keeps the value; anything but a number from 0 to 255 makes the options unreadable.
    JsonDocument document;
    parseJson(LR"({"path":"a.stp"})", document);
    again.readObject(document);
    EXPECT_EQ(again.conversionFlags(), 10);
    // One value above the range, one below it, a fraction, a string and a bool.
    for (const wchar_t* text :
         {LR"({"conversionFlags":256})", LR"({"conversionFlags":-1})", LR"({"conversionFlags":1.5})",
          LR"({"conversionFlags":"3"})", LR"({"conversionFlags":true})"}) {
        parseJson(text, document);
        ExportOptions bad;
        EXPECT_THROW(bad.readObject(document), JsonReadError) << testing::PrintToString(std::wstring(text));
    }
}

// The list is an object, an entry lacks its class and data, or an entry is a bare number. Unlike a
// mismatched record, these raise.
TEST(ConverterOptions, MalformedRecordListRaises) {
    for (const wchar_t* text : {LR"({"records":{}})", LR"({"records":[{"number":901}]})", LR"({"records":[5]})"}) {
        JsonDocument document;
        parseJson(text, document);
        ImportOptions options;
        EXPECT_THROW(options.readObject(document), JsonReadError) << testing::PrintToString(std::wstring(text));
    }
}

}  // namespace
}  // namespace zqk
