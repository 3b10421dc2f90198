// What import options carry beside their records: the run's wishes and the save version.
#include "zqk_api/command.h"
#include "zqk_api/options/import_records.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zqk {
namespace {

// The options write themselves into a document with that document's allocator, so the text is made
// here, while the document still owns the memory.
std::wstring textOf(const ConverterOptions& options) {
    JsonDocument document;
    options.writeObject(document, document.GetAllocator());
    return toJsonText(document);
}

TEST(ImportOptions, WishesAndSaveVersionDefaults) {
    ImportOptions options;
    EXPECT_FALSE(options.multiProcess());
    EXPECT_FALSE(options.worldOrientation());
    EXPECT_FALSE(options.miscData());
    EXPECT_EQ(options.teskSaveVersion(), 31);
    // Pins the whole text, including the order of the members and the fact that defaults are
    // written out and not left off.
    EXPECT_EQ(textOf(options),
              LR"({"path":"","records":[],"multiProcess":false,"worldOrientation":false,)"
              LR"("miscData":false,"teskSaveVersion":31})");
    // Absent members keep the defaults.
    JsonDocument document;
    parseJson(LR"({"path":"a.stp"})", document);
    ImportOptions read;
    // Values other than the defaults are set before reading, which tells members left alone from
    // members reset: the version must stay 7 and not return to 31.
    read.setTeskSaveVersion(7);
    read.setMiscData(true);
    read.readObject(document);
    EXPECT_EQ(read.teskSaveVersion(), 7);
    EXPECT_TRUE(read.miscData());
    // Export options carry none of them (only their own conversion flags).
    EXPECT_EQ(textOf(ExportOptions()), LR"({"path":"","records":[],"conversionFlags":0})");
}

TEST(ImportOptions, WishesTravelInTheCommandText) {
    Command command;
    command.type = eCommandImport;
    command.importOptions = std::make_shared<ImportOptions>();
    command.importOptions->setPath(L"C:\\m\\a.stp");
    command.importOptions->setMultiProcess(true);
    command.importOptions->setWorldOrientation(true);
    command.importOptions->setMiscData(true);
    // Each wish and the version differ from their defaults, so a member lost on the way would show
    // up as its default after reading.
    command.importOptions->setTeskSaveVersion(26);
    auto step = std::make_shared<imp::OptionsSTEP>();
    step->setImportGeometry(true);
    command.importOptions->setFormatOptions(step);

    std::wostringstream out;
    command.writeObject(out);
    Command read;
    std::wistringstream in(out.str());
    read.readObject(in);
    // The checks below follow this pointer, so the test ends here if the options were not read;
    // the message then shows the text.
    ASSERT_TRUE(read.importOptions) << out.str();
    EXPECT_TRUE(read.importOptions->multiProcess());
    EXPECT_TRUE(read.importOptions->worldOrientation());
    EXPECT_TRUE(read.importOptions->miscData());
    EXPECT_EQ(read.importOptions->teskSaveVersion(), 26);
    auto readStep = read.importOptions->formatOptionsAs<imp::OptionsSTEP>(9);
    ASSERT_TRUE(readStep);
    EXPECT_TRUE(readStep->importGeometry());
    // Writing the command that was read must give the first text again, which also covers members
    // not checked one by one above.
    std::wostringstream again;
    read.writeObject(again);
    EXPECT_EQ(again.str(), out.str());
}

TEST(ImportOptions, WrongTypedWishOrVersionMakesTheOptionsUnreadable) {
    // No value is bent to fit: 1 is not true, "31" is not a number, and null does not count as
    // absent. 31.5 is not whole, and 4294967296 is 2^32, one more than 32 bits can hold.
    for (const wchar_t* text :
         {LR"({"multiProcess":1})", LR"({"worldOrientation":"true"})", LR"({"miscData":null})",
          LR"({"teskSaveVersion":31.5})", LR"({"teskSaveVersion":"31"})", LR"({"teskSaveVersion":4294967296})"}) {
        JsonDocument document;
        parseJson(text, document);
        ImportOptions options;
        EXPECT_THROW(options.readObject(document), JsonReadError) << testing::PrintToString(std::wstring(text));
    }
    // Through a command: the command is left unread, with the reason kept.
    Command command;
    std::wistringstream in(LR"({"type":2,"importOptions":{"path":"a.stp","teskSaveVersion":true}})");
    // Unlike the options read directly above, the command does not let the error out. It leaves
    // importOptions null, and its stored reason names the member at fault.
    command.readObject(in);
    EXPECT_FALSE(command.importOptions);
    EXPECT_NE(command.readError().find("teskSaveVersion"), std::string::npos) << command.readError();
}

}  // namespace
}  // namespace zqk
