/*
 * Checks the parameter list that travels with an event by writing texts and buffers, then reading
 * them back through the typed reads and the ordered Entries(). The cases cover mixed kinds,
 * rewriting a key, byte buffer objects and refused writes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rqm/Parameters.h"

namespace {

using Rqm::Parameters;

TEST(RqmParameters, TextsAndBuffersAreKeptByKeyInWritingOrder) {
    Parameters p;
    const std::array<std::byte, 3> bytes{std::byte{0}, std::byte{1}, std::byte{0xff}};
    EXPECT_EQ(p.WriteString("eventData", R"({"data":1})"), Rqm::kOk);
    EXPECT_EQ(p.WriteBuffer("eventDataBinary", bytes), Rqm::kOk);
    // An empty text is a real value: it takes an entry and reads back as "", whereas an absent key
    // reads back as no value.
    EXPECT_EQ(p.WriteString("emitter", ""), Rqm::kOk);

    ASSERT_EQ(p.Entries().size(), 3u);
    EXPECT_EQ(p.Entries()[0].key, "eventData");
    EXPECT_EQ(p.Entries()[1].key, "eventDataBinary");
    EXPECT_EQ(p.Entries()[2].key, "emitter");
    EXPECT_EQ(p.ReadString("eventData"), R"({"data":1})");
    EXPECT_EQ(p.ReadString("emitter"), "");
    EXPECT_EQ(p.ReadBuffer("eventDataBinary"), (std::vector<std::byte>(bytes.begin(), bytes.end())));
    // A key is read only as what it was written as.
    EXPECT_FALSE(p.ReadString("eventDataBinary"));
    EXPECT_FALSE(p.ReadBuffer("eventData"));
    EXPECT_FALSE(p.ReadString("absent"));
}

TEST(RqmParameters, WritingAKeyAgainReplacesItInPlace) {
    Parameters p;
    p.WriteString("a", "1");
    p.WriteString("b", "2");
    // The rewrite also changes the kind. Key "a" stays at index 0 and there are still two entries,
    // but its old text is gone and only ReadBuffer finds it.
    p.WriteBuffer("a", "xyz", 3);
    ASSERT_EQ(p.Entries().size(), 2u);
    EXPECT_EQ(p.Entries()[0].key, "a");
    EXPECT_FALSE(p.ReadString("a"));
    EXPECT_EQ(p.ReadBuffer("a")->size(), 3u);
}

// Shaped like the framework's byte buffer.
struct ByteBuffer {
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* GetData() const { return bytes.data(); }
    std::size_t GetSize() const { return bytes.size(); }
};

TEST(RqmParameters, ByteBuffersAreWrittenWhole) {
    Parameters p;
    // The zero in the middle matters: handled as a C string, the value would end after the 9.
    EXPECT_EQ(p.WriteBuffer("eventDataBinary", ByteBuffer{{9, 0, 7}}), Rqm::kOk);
    EXPECT_EQ(p.ReadBuffer("eventDataBinary"), (std::vector<std::byte>{std::byte{9}, std::byte{0}, std::byte{7}}));
    // An empty vector may give a null data pointer, so this relies on null being accepted when the
    // size is 0.
    EXPECT_EQ(p.WriteBuffer("empty", ByteBuffer{}), Rqm::kOk);
    EXPECT_TRUE(p.ReadBuffer("empty")->empty());
}

TEST(RqmParameters, BadWritesAreRefusedAndChangeNothing) {
    Parameters p;
    EXPECT_EQ(p.WriteString("", "x"), Rqm::kInvalidKey);
    EXPECT_EQ(p.WriteBuffer("", "x", 1), Rqm::kInvalidKey);
    // Null is refused only together with a size above 0; the same pointer with size 0 is stored as
    // an empty buffer further down.
    EXPECT_EQ(p.WriteBuffer("k", nullptr, 4), Rqm::kInvalidBuffer);
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_EQ(p.WriteBuffer("empty", nullptr, 0), Rqm::kOk);
    EXPECT_TRUE(p.ReadBuffer("empty")->empty());
}

}  // namespace
