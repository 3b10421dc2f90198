/*
 * Tests when a QOBOstDocument reads its file and which errors a bad file raises. The fixture gives
 * a test its own folder and writes generated or hand-made bytes there; a test then opens the path
 * as wide text and calls LoadedModel(), the step that reads. Error tests go through readError,
 * which hands back the caught error so that its id and diagnostic can be checked.
 */
#include <gtest/gtest.h>

#include "ostrel/model/formats.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <unistd.h>
#include <utf8.h>

namespace {

namespace fs = std::filesystem;
using ostrel::model::LineKind;

// Paths travel as UTF-8 whatever the process locale, so the tests convert without it.
std::wstring wide(const fs::path& path) {
    const std::string bytes = path.string();
    std::wstring out;
    utf8::utf8to32(bytes.begin(), bytes.end(), std::back_inserter(out));
    return out;
}
std::string narrow(const QOBOstWString& text) {
    const std::wstring units = text.ToWChar();
    std::string out;
    utf8::utf32to8(units.begin(), units.end(), std::back_inserter(out));
    return out;
}

class Document : public ::testing::Test {
protected:
    // The reset comes first because tests here compare the live document count with fixed numbers.
    void SetUp() override {
        ostrel::testing::reset();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs, and the tests of one run, out of each
        // other's folders. A leftover folder of the same name is removed before the new one is
        // made.
        m_folder = fs::temp_directory_path() / ("quarn_document_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path writeBytes(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned.
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return m_folder / name;
    }
    // Writes the first model of a generated set. Name and kind are independent, which lets a test
    // replace a file's content with another kind under the same name.
    fs::path writeGenerated(const std::string& name, LineKind kind = LineKind::VelkorV5Product) const {
        ostrel::model::GeneratorOptions options;
        options.kind = kind;
        return writeBytes(name, ostrel::model::writeModel(ostrel::model::generateSet(options).front().model));
    }
    // Expects the read to fail. If it succeeds, the test is marked as failed but goes on, so an
    // error with id 0 is returned to give the caller something to compare.
    static QOBOstTeskError readError(const fs::path& file) {
        QOBOstDocument document(wide(file));
        try {
            document.LoadedModel();
        } catch (const QOBOstTeskError& error) {
            return error;
        }
        ADD_FAILURE() << file << " read without an error";
        return QOBOstTeskError(0);
    }
    static std::string diagnostic(const QOBOstTeskError& error) { return narrow(error.GetDiagnostic()); }

    fs::path m_folder;
};

TEST_F(Document, ReadsTheFileOnlyWhenFirstNeededAndKeepsTheModel) {
    const fs::path file = writeGenerated("assembly.vlkproduct");
    QOBOstDocument document(wide(file));
    EXPECT_EQ(ostrel::testing::liveDocuments(), 1u);
    // Changing the file before the first need shows that construction did not read it.
    writeGenerated("assembly.vlkproduct", LineKind::VelkorV5Part);
    const auto model = document.LoadedModel();
    EXPECT_EQ(model->signature.kind, LineKind::VelkorV5Part);
    fs::remove(file);
    // Compares the pointers, not the contents: the same model object must come back although the
    // file is gone.
    EXPECT_EQ(document.LoadedModel(), model) << "a later need reads the file again";
}

TEST_F(Document, LiveCountFollowsTheDocuments) {
    {
        QOBOstDocument first(L"a.vlkpart");
        QOBOstDocument second(L"b.vlkpart");
        EXPECT_EQ(ostrel::testing::liveDocuments(), 2u);
    }
    EXPECT_EQ(ostrel::testing::liveDocuments(), 0u);
}

TEST_F(Document, NonAsciiPathsReachTheFileSystem) {
    // The escapes are the UTF-8 bytes of ä (C3 A4) and of the euro sign (E2 82 AC), so the path
    // has a two-byte and a three-byte character.
    const fs::path file = writeGenerated("B\xC3\xA4ume \xE2\x82\xAC.vlkproduct");
    QOBOstDocument document(wide(file));
    EXPECT_NO_THROW(document.LoadedModel());
}

TEST_F(Document, MissingFileOrFolder) {
    // The second path is the test's folder itself, which exists but is no regular file; it must
    // give the same error as an absent file.
    for (const fs::path& path : {m_folder / "absent.vlkproduct", m_folder}) {
        const QOBOstTeskError error = readError(path);
        EXPECT_EQ(error.GetErrorId(), ostrel::kFileNotFoundId) << path;
        EXPECT_NE(diagnostic(error).find(path.string()), std::string::npos) << diagnostic(error);
    }
}

TEST_F(Document, RefusesAFileNotOfItsNamesFormat) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    // The content is a well-formed model, so the first two cases fail by their names and not by
    // their bytes.
    const std::string velkorPart = ostrel::model::writeModel(
        ostrel::model::generateSet({.kind = LineKind::VelkorV5Part}).front().model);
    const Case cases[] = {
        {"part.stp", velkorPart},                // a known line under another format's ending
        {"part.noending", velkorPart},           // an ending no format has
        {"empty.vlkpart", ""},                   // no line at all
        {"text.vlkpart", "just some text\n{}"},  // a line of no format
    };
    for (const Case& item : cases) {
        const QOBOstTeskError error = readError(writeBytes(item.name, item.bytes));
        EXPECT_EQ(error.GetErrorId(), ostrel::kWrongFormatId) << item.name;
        EXPECT_NE(diagnostic(error).find(item.name), std::string::npos) << diagnostic(error);
    }
}

TEST_F(Document, EndingsAreMatchedInAnyCase) {
    QOBOstDocument document(wide(writeGenerated("ASSEMBLY.VlkProduct")));
    EXPECT_NO_THROW(document.LoadedModel());
}

TEST_F(Document, MalformedModelNamesItsJsonPath) {
    ostrel::model::Model model = ostrel::model::generateSet({}).front().model;
    std::string bytes = ostrel::model::writeModel(model);
    const std::string member = "\"productName\":";
    const std::size_t at = bytes.find(member);
    ASSERT_NE(at, std::string::npos);
    // Turns "productName":"..." into "productName":17,"x":"...", so the bytes stay well-formed
    // JSON and the wrong type is what fails, not the syntax.
    bytes.insert(at + member.size(), "17,\"x\":");  // a number where a text belongs
    const QOBOstTeskError error = readError(writeBytes("bad.vlkproduct", bytes));
    EXPECT_EQ(error.GetErrorId(), ostrel::kMalformedModelId);
    EXPECT_NE(diagnostic(error).find("$.structure.productName"), std::string::npos) << diagnostic(error);
    EXPECT_NE(diagnostic(error).find("at byte "), std::string::npos) << diagnostic(error);
}

TEST_F(Document, AFailedReadIsTriedAgainOnTheNextNeed) {
    const fs::path file = m_folder / "late.vlkproduct";
    QOBOstDocument document(wide(file));
    EXPECT_THROW(document.LoadedModel(), QOBOstTeskError);
    // Writes to the path the document was built with; the same document object must now read it.
    writeGenerated(file.filename().string());
    EXPECT_NO_THROW(document.LoadedModel());
}

}  // namespace
