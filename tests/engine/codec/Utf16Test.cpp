/*
 * Checks conversion between UTF-8 and little-endian UTF-16, with the UTF-16 side written as hex.
 * Valid text must convert exactly in both directions. Ill-formed text must never fail but turn
 * into U+FFFD, so the invalid cases compare the text that comes out. Utf16Length has to agree with
 * the real conversion in both situations.
 */
#include "engine/codec/Utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/codec/Hex.h"

namespace {

using engine::codec::Utf16Length;
using engine::codec::Utf16LeToUtf8;
using engine::codec::Utf8ToUtf16Le;
using test::FromHex;
using test::ToHex;

struct TextCase {
  const char* name;
  std::string utf8;
  const char* utf16leHex;
  // Counts 16-bit units, not characters or bytes, so a character above U+FFFF counts as 2.
  std::size_t units;
};

class Utf16RoundTrip : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf16RoundTrip, ConvertsBothWays) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ToHex(Utf8ToUtf16Le(c.utf8)), c.utf16leHex);
  EXPECT_EQ(Utf16LeToUtf8(FromHex(c.utf16leHex)), c.utf8);
  EXPECT_EQ(Utf16Length(c.utf8), c.units);
}

// For U+1F600, taking off 0x10000 leaves 0xF600. Its upper ten bits, 0x3D, give d83d and its lower
// ten, 0x200, give de00, which little-endian order writes as 3dd800de. The mixed text therefore
// has 1 + 2 + 1 = 4 units. U+FEFF is kept as an ordinary character in both directions and not
// dropped as a byte order mark.
INSTANTIATE_TEST_SUITE_P(Cases, Utf16RoundTrip,
                         ::testing::Values(TextCase{"Empty", "", "", 0}, TextCase{"Ascii", "Hi", "48006900", 2},
                                           TextCase{"Latin", "\u00e9", "e900", 1},
                                           TextCase{"Cjk", "\u4e2d\u6587", "2d4e8765", 2},
                                           TextCase{"EmojiIsASurrogatePair", "\U0001F600", "3dd800de", 2},
                                           TextCase{"Mixed", "a\U0001F600\u4e2d", "61003dd800de2d4e", 4},
                                           TextCase{"HighestCodePoint", "\U0010FFFF", "ffdbffdf", 2},
                                           TextCase{"LastBeforeSurrogates", "\ud7ff", "ffd7", 1},
                                           TextCase{"Bom", "\ufeff", "fffe", 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Some literals are split in two because a hex escape takes in every hex digit after it: without
// the split, the b or A that follows would become part of the escape.
struct BadUtf8Case {
  const char* name;
  std::string utf8;
  std::string expected;  // after replacement
};

class Utf8Invalid : public ::testing::TestWithParam<BadUtf8Case> {};

// Passing through UTF-16 and back shows where replacements were made. In "\xe0\x80\xaf" the second
// byte cannot follow the first, so each of the three bytes is replaced alone, while the cut-off
// "\xe2\x82" is a valid beginning and becomes a single replacement.
TEST_P(Utf8Invalid, BecomesReplacementCharacters) {
  const BadUtf8Case& c = GetParam();
  EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(c.utf8)), c.expected);
  // The length must count replacements just as the conversion writes them; two bytes make one
  // unit.
  EXPECT_EQ(Utf16Length(c.utf8), Utf8ToUtf16Le(c.utf8).size() / 2);
}

// One U+FFFD per maximal ill-formed subpart, so the good text around a bad byte survives.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Invalid,
                         ::testing::Values(BadUtf8Case{"StrayContinuation",
                                                       "a\x80"
                                                       "b",
                                                       "a\ufffd"
                                                       "b"},
                                           BadUtf8Case{"InvalidByte", "\xff", "\ufffd"},
                                           BadUtf8Case{"Overlong", "\xc0\xaf", "\ufffd\ufffd"},
                                           BadUtf8Case{"OverlongThreeBytes", "\xe0\x80\xaf", "\ufffd\ufffd\ufffd"},
                                           BadUtf8Case{"EncodedSurrogate", "\xed\xa0\x80", "\ufffd\ufffd\ufffd"},
                                           BadUtf8Case{"PastU10FFFF", "\xf4\x90\x80\x80", "\ufffd\ufffd\ufffd\ufffd"},
                                           BadUtf8Case{"TruncatedAtEnd", "ok\xe2\x82", "ok\ufffd"},
                                           BadUtf8Case{"TruncatedBeforeAscii",
                                                       "\xf0\x9f\x98"
                                                       "A",
                                                       "\ufffd"
                                                       "A"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct BadUtf16Case {
  const char* name;
  const char* hex;
  std::string expected;
};

class Utf16Invalid : public ::testing::TestWithParam<BadUtf16Case> {};

TEST_P(Utf16Invalid, BecomesReplacementCharacters) {
  EXPECT_EQ(Utf16LeToUtf8(FromHex(GetParam().hex)), GetParam().expected);
}

// A high surrogate without its partner must not swallow the next unit: d800 followed by 0041 gives
// a replacement and then A. A swapped pair is two lone halves and gives two replacements, and a
// single byte left at the end gives one.
INSTANTIATE_TEST_SUITE_P(Cases, Utf16Invalid,
                         ::testing::Values(BadUtf16Case{"LoneHighThenAscii", "00d84100",
                                                        "\ufffd"
                                                        "A"},
                                           BadUtf16Case{"LoneHighAtEnd", "410000d8", "A\ufffd"},
                                           BadUtf16Case{"LoneLow", "00dc", "\ufffd"},
                                           BadUtf16Case{"SwappedPair", "00de3dd8", "\ufffd\ufffd"},
                                           BadUtf16Case{"OddByteCount", "410042", "A\ufffd"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace

namespace engine::codec {
namespace {

TEST(Utf8Decode, BadBytesBecomeOneReplacementEachAndTheRestSurvives) {
  EXPECT_EQ(DecodeUtf8("a\xff" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(DecodeUtf8("\xe2\x82"), (std::u32string{0xFFFD}));
  std::string back;
  // Decoding to code points and appending each one again must restore the same bytes, here for
  // characters of one, two and four bytes.
  for (char32_t cp : DecodeUtf8("h\xc3\xa9llo \xf0\x9f\x8d\xac")) AppendUtf8(back, cp);
  EXPECT_EQ(back, "h\xc3\xa9llo \xf0\x9f\x8d\xac");
}

}  // namespace
}  // namespace engine::codec
