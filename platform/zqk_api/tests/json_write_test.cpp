// Writing JSON text: a value the writer cannot carry raises and leaves no text behind, so a
// cut-off text can never pass for a written one.
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace zqk {
namespace {

// {"name":"n","values":[1.0,<number>]}: the number stands deep enough that a writer which
// stopped at it would already have written part of the text.
JsonDocument documentHolding(double number) {
    JsonDocument document;
    document.SetObject();
    addString(document, L"name", L"n", document.GetAllocator());
    JsonValue values(rapidjson::kArrayType);
    // PushBack moves the value it is given into the array, so each element is built as a temporary
    // for the call.
    values.PushBack(JsonValue().SetDouble(1.0), document.GetAllocator());
    values.PushBack(JsonValue().SetDouble(number), document.GetAllocator());
    // AddMember moves the array into the document and leaves `values` null, so the elements must
    // be pushed before this line.
    document.AddMember(L"values", values, document.GetAllocator());
    return document;
}

class UnwritableNumbers : public ::testing::TestWithParam<double> {};

// Runs once for each of the three numbers. The stream starts with text of its own, so the last
// check catches both a partial write and a writer that clears the stream when it fails.
TEST_P(UnwritableNumbers, RaiseInBothWritersAndWriteNothing) {
    JsonDocument document = documentHolding(GetParam());
    EXPECT_THROW(toJsonText(document), JsonWriteError);
    std::wostringstream out;
    out << L"before";
    // A try block stands here because the message is checked too. FAIL leaves the test at once, so
    // the check on the stream is reached only after the expected error.
    try {
        writeJson(out, document);
        FAIL() << "no error for " << GetParam();
    } catch (const JsonWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("NaN or infinite"), std::string::npos) << error.what();
    }
    EXPECT_EQ(out.str(), L"before");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableNumbers,
                         ::testing::Values(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));

TEST(JsonWrite, ExtremeFiniteNumbersStillWriteAndReadBack) {
    for (double number : {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::denorm_min(), -0.0}) {
        JsonDocument read;
        parseJson(toJsonText(documentHolding(number)), read);
        const double back = read[L"values"][1].GetDouble();
        EXPECT_EQ(back, number);
        // -0.0 == 0.0 holds, so the equality above would pass for a lost minus sign. Only the sign
        // bit tells the two apart.
        EXPECT_EQ(std::signbit(back), std::signbit(number));
    }
}

// Only the first translation component varies. With a NaN there, the bad number lies several
// levels deep, inside a block reference of the product.
std::shared_ptr<ExcProductStructure> productWithTranslation(double x) {
    auto reference = std::make_shared<ExcBlockReference>();
    ExcTransformation transformation;
    transformation.setTranslation(ExcVector3d(x, 2.0, 3.0));
    reference->setTransformation(transformation);
    auto product = std::make_shared<ExcProductStructure>();
    product->setProductName(L"bracket");
    product->setRootBlockReferences({reference});
    return product;
}

TEST(JsonWrite, AnEnvelopeWhoseRecordHoldsANaNRaisesAndWritesNoText) {
    ExchangeObjectWrapper wrapper;
    wrapper.set(productWithTranslation(std::nan("")));
    std::wostringstream out;
    EXPECT_THROW(wrapper.writeObject(out), JsonWriteError);
    EXPECT_TRUE(out.str().empty()) << "cut-off text: " << testing::PrintToString(out.str());

    // The same wrapper and stream are used again: a failed write must leave both fit for the next
    // one. 1.5 then appears in the text as [1.5,2.0,3.0].
    wrapper.set(productWithTranslation(1.5));
    wrapper.writeObject(out);
    EXPECT_NE(out.str().find(L"\"translation\":[1.5,2.0,3.0]"), std::wstring::npos);
}

}  // namespace
}  // namespace zqk
