/*
 * Checks the conversions between UTF-8, UTF-16 and wide text, and the narrow text that exceptions
 * keep. Short inputs with known answers settle how invalid sequences are replaced. Generated long
 * texts then go through the piecewise decoder and encoder at many piece lengths, and the result is
 * compared with a whole conversion or with a second decoder. The expected values rely on a wide
 * character that can hold a whole code point.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

// Makes a failing case print its name instead of the bytes of its strings.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToWide : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToWide, DecodesAndReplacesInvalidSequences) {
    EXPECT_EQ(mp::utf8ToWide(GetParam().utf8), GetParam().wide);
    // The overload for C strings stops at the first NUL, so the expected text is cut there too.
    // Without a NUL, find() gives npos and substr() keeps everything.
    EXPECT_EQ(mp::utf8ToWide(GetParam().utf8.c_str()), GetParam().wide.substr(0, GetParam().wide.find(L'\0')));
}

// A broken sequence gives one U+FFFD as a whole and not one for each byte: c0 af is two bytes and
// ed a0 80 three, yet each becomes a single mark. The literal with \x80 is split because the "b"
// after it would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8ToWide,
                         ::testing::Values(Utf8Case{"empty", "", L""}, Utf8Case{"ascii", "abc", L"abc"},
                                           Utf8Case{"twoAndThreeBytes", "\xc3\xa9\xe4\xb8\xad", L"\u00e9\u4e2d"},
                                           Utf8Case{"fourBytes", "\xf0\x9d\x84\x9e", L"\U0001D11E"},
                                           Utf8Case{"loneContinuation",
                                                    "a\x80"
                                                    "b",
                                                    L"a\uFFFDb"},
                                           Utf8Case{"cutSequence", "a\xe4\xb8", L"a\uFFFD"},
                                           Utf8Case{"overlong", "\xc0\xaf", L"\uFFFD"},
                                           Utf8Case{"encodedSurrogate", "\xed\xa0\x80", L"\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Encoding, NullTextsGiveEmptyResults) {
    // The casts choose the pointer overloads, which must accept null.
    EXPECT_EQ(mp::utf8ToWide(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(mp::wideToAnsi(static_cast<const wchar_t*>(nullptr)), "");
}

TEST(Encoding, WideToAnsiIsUtf8WithQuestionMarkForNonCharacters) {
    EXPECT_EQ(mp::wideToAnsi(L"a\u00e9\U0001D11E"), "a\xc3\xa9\xf0\x9d\x84\x9e");
    // D800 is a surrogate and 110000 is one past the last code point, so neither has a UTF-8 form
    // and each becomes one question mark.
    const std::wstring bad{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'b'};
    EXPECT_EQ(mp::wideToAnsi(bad), "a??b");
}

TEST(Encoding, Utf16RoundTripAndReplacement) {
    // FFFF is the last code point that fits one unit, 10000 the first that needs a pair and 10FFFF
    // the last of all, so the five characters take 3 + 2 * 2 = 7 units.
    const std::wstring text = L"A\u00e9\uFFFF\U00010000\U0010FFFF";
    const std::u16string units = mp::wideToUtf16(text);
    EXPECT_EQ(units, std::u16string(u"A\u00e9\uFFFF\U00010000\U0010FFFF"));
    EXPECT_EQ(mp::utf16Length(text), units.size());
    EXPECT_EQ(mp::utf16ToWide(units), text);
    const std::wstring bad{static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0x110000)};
    EXPECT_EQ(mp::wideToUtf16(bad), std::u16string(u"\uFFFD\uFFFD"));
    // Three lone surrogates give three marks: a low one with no high one before it, a high one
    // followed by "b", and a high one at the end of the text.
    const std::u16string unpaired{u'a', char16_t(0xDC01), char16_t(0xD801), u'b', char16_t(0xD801)};
    EXPECT_EQ(mp::utf16ToWide(unpaired), L"a\uFFFD\uFFFDb\uFFFD");
}

TEST(Encoding, DecoderJoinsAPairCutBetweenPieces) {
    const std::u16string units = u"xy\U0001F600z";
    // The text has five units, and cut 3 falls between the halves of the pair, so the decoder must
    // keep the high half until the next append. Cuts 0 and 5 make one of the pieces empty.
    for (std::size_t cut = 0; cut <= units.size(); ++cut) {
        std::wstring out;
        mp::Utf16Decoder decoder(out);
        decoder.append(units.data(), cut);
        decoder.append(units.data() + cut, units.size() - cut);
        decoder.finish();
        EXPECT_EQ(out, L"xy\U0001F600z") << "cut at " << cut;
    }
}

// Texts long enough for the block paths, with surrogates at and around block edges.
std::wstring mixedText(std::size_t length) {
    std::wstring text;
    for (std::size_t i = 0; text.size() < length; ++i) {
        // The pairs stand at characters 31, 68, 105 and so on. A step of 37 shares no factor with
        // a power of two, so they drift across the offsets of a block of such a length.
        if (i % 37 == 31) text.push_back(L'\U0001F600');
        else if (i % 53 == 50) text.push_back(L'\u00e9');
        else text.push_back(static_cast<wchar_t>(L'a' + i % 26));
    }
    return text;
}

// Raw units of a long text: plain runs for the block paths, a pair every 37 units, and now and
// then a lone high or low surrogate, so that pieces end and begin on every kind of unit.
std::u16string rawUnits(std::size_t length) {
    std::u16string units;
    for (std::size_t i = 0; units.size() < length; ++i) {
        if (i % 37 == 31) {
            units += u"\U0001F600";
        } else if (i % 101 == 77) {
            units.push_back(u'\xD83D');  // a high surrogate with no partner
        } else if (i % 131 == 90) {
            units.push_back(u'\xDE00');  // a low surrogate with no partner
        } else {
            units.push_back(static_cast<char16_t>(u'a' + i % 26));
        }
    }
    // A pair added last can overshoot by one unit; cutting it off leaves a lone high surrogate at
    // the end.
    units.resize(length);
    return units;
}

// Widened in place, each piece received at the room's end, the text is what the
// piece-by-piece decoder from a separate buffer gives, whatever the piece length.
TEST(Encoding, PiecesWidenedInPlaceDecodeAsFromASeparateBuffer) {
    const std::u16string units = rawUnits(2000);
    // An odd byte count leaves one byte of the room unused: 65 bytes carry 32 units, just as 64
    // do, while 66 carry 33.
    for (std::size_t pieceBytes : {2u, 3u, 64u, 65u, 66u, 200u, 201u, 256u, 1000u, 4096u}) {
        const std::size_t pieceUnits = pieceBytes / 2;
        // Both strings start with text of their own, which the decoders must keep and append to.
        std::wstring expected = L"kept";
        std::wstring inPlace = L"kept";
        {
            mp::Utf16Decoder separate(expected);
            mp::Utf16Decoder decoder(inPlace);
            for (std::size_t at = 0; at < units.size(); at += pieceUnits) {
                const std::size_t count = std::min(pieceUnits, units.size() - at);
                separate.append(units.data() + at, count);
                void* room = decoder.pieceRoom(pieceBytes);
                std::memcpy(room, units.data() + at, count * 2);
                // Takes the bytes that were really written, which can be fewer than the room: with
                // 66 bytes, 2000 units make 60 full pieces and a last one of 20 units, or 40
                // bytes.
                decoder.widenPiece(count * 2);
            }
            separate.finish();
            decoder.finish();
        }
        EXPECT_EQ(inPlace, expected) << "pieces of " << pieceBytes << " bytes";
    }
    // What the separate decoder gives, spelled out for a short text.
    std::wstring out;
    mp::Utf16Decoder decoder(out);
    // The first piece ends in a high surrogate that "c" leaves without a partner, and the low one
    // after "c" has none either, so both become marks. The high one that ends the second piece
    // joins the low one that starts the third into U+1F600.
    const std::u16string pieces[] = {u"ab\xD83D", u"c\xDE00\xD83D", u"\xDE00z"};
    for (const auto& piece : pieces) {
        std::memcpy(decoder.pieceRoom(6), piece.data(), piece.size() * 2);
        decoder.widenPiece(piece.size() * 2);
    }
    decoder.finish();
    EXPECT_EQ(out, L"ab\uFFFDc\uFFFD\U0001F600z");
}

TEST(Encoding, EncoderCutsPiecesAtExactUnitCounts) {
    const std::wstring text = mixedText(300);
    // The 300 characters hold eight pairs, at 31, 68 and on to 290, so this is 308 units long.
    const std::u16string whole = mp::wideToUtf16(text);
    for (std::size_t piece : {1u, 2u, 31u, 32u, 33u, 64u, 299u, 1000u}) {
        mp::Utf16Encoder encoder(text);
        std::u16string joined;
        std::u16string room(piece, u'\0');
        while (!encoder.done()) {
            const std::size_t got = encoder.fill(room.data(), piece);
            // Only the last piece may be short, even where a full one has to split a pair: with
            // room for 299 units, the 308 come as 299 and then 9.
            ASSERT_TRUE(got == piece || encoder.done()) << "piece " << piece;
            joined.append(room.data(), got);
        }
        EXPECT_EQ(joined, whole) << "piece " << piece;
    }
}

TEST(Exceptions, WhatGivesTheMessageInTheCodePage) {
    const mp::SharedMemoryException shared(L"caf\u00e9");
    EXPECT_STREQ(shared.what(), "caf\xc3\xa9");
    const mp::SharedMemoryException fromC(static_cast<const wchar_t*>(L"c"));
    EXPECT_EQ(fromC.message(), L"c");
    const mp::InterruptedException interrupted;
    EXPECT_STREQ(interrupted.what(), "Command interrupted");
    // Copied as the base class, so the text must survive without the derived part.
    const mp::Exception copy = shared;
    EXPECT_STREQ(copy.what(), shared.what());
    EXPECT_NE(copy.what(), shared.what());  // each copy owns its narrow text
}

}  // namespace
