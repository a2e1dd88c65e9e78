/*
 * Pins down Base64 encoding and decoding, mostly with tables of cases run through parameterised
 * tests. Encoding is held to exact text. Decoding must also accept missing padding and whitespace,
 * and must return an empty optional for other malformed text, so tests assert that there is a
 * value before they read it.
 */
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/codec/Crypto.h"

namespace {

using engine::codec::AsBytes;
using engine::codec::AsString;
using engine::codec::Base64Decode;
using engine::codec::Base64Encode;
using engine::codec::Bytes;

struct Vector {
  const char* plain;
  const char* encoded;
};

class Base64Rfc4648 : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Rfc4648, EncodesAndDecodesTheVector) {
  EXPECT_EQ(Base64Encode(AsBytes(GetParam().plain)), GetParam().encoded);
  const auto decoded = Base64Decode(GetParam().encoded);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(AsString(*decoded), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Base64Rfc4648,
                         ::testing::Values(Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="},
                                           Vector{"foo", "Zm9v"}, Vector{"foob", "Zm9vYg=="},
                                           Vector{"fooba", "Zm9vYmE="}, Vector{"foobar", "Zm9vYmFy"}));

TEST(Base64, EncodesTheWholeAlphabet) {
  // These 48 bytes split into 64 six-bit groups that count from 0 to 63: 00 10 83 gives 0, 1, 2, 3
  // and so "ABCD".
  const Bytes all = {0x00, 0x10, 0x83, 0x10, 0x51, 0x87, 0x20, 0x92, 0x8b, 0x30, 0xd3, 0x8f, 0x41, 0x14, 0x93, 0x51,
                     0x55, 0x97, 0x61, 0x96, 0x9b, 0x71, 0xd7, 0x9f, 0x82, 0x18, 0xa3, 0x92, 0x59, 0xa7, 0xa2, 0x9a,
                     0xab, 0xb2, 0xdb, 0xaf, 0xc3, 0x1c, 0xb3, 0xd3, 0x5d, 0xb7, 0xe3, 0x9e, 0xbb, 0xf3, 0xdf, 0xbf};
  EXPECT_EQ(Base64Encode(all), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
  // Lengths 0 to 70 cover each remainder modulo 3, so endings with no pad, one pad and two pads
  // all occur.
  for (std::size_t length = 0; length <= 70; ++length) {
    const Bytes data = engine::codec::RandomBytes(length);
    const auto back = Base64Decode(Base64Encode(data));
    ASSERT_TRUE(back.has_value()) << length;
    EXPECT_EQ(*back, data) << length;
  }
}

struct TolerantCase {
  const char* name;
  const char* text;
  const char* plain;
};

// Padding may be left out whole: the last group of Zm9vYg has two symbols, 12 bits that hold one
// byte. Whitespace is skipped even between pad characters.
class Base64Tolerant : public ::testing::TestWithParam<TolerantCase> {};

TEST_P(Base64Tolerant, Decodes) {
  const auto decoded = Base64Decode(GetParam().text);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(AsString(*decoded), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64Tolerant,
                         ::testing::Values(TolerantCase{"MissingTwoPads", "Zm9vYg", "foob"},
                                           TolerantCase{"MissingOnePad", "Zm9vYmE", "fooba"},
                                           TolerantCase{"LineBreaks", "Zm9v\r\nYmFy\n", "foobar"},
                                           TolerantCase{"SpacesAndTabs", " Zm 9v\tYg = = ", "foob"},
                                           TolerantCase{"OnlyWhitespace", " \n ", ""}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct BadCase {
  const char* name;
  // A std::string, because the EmbeddedNul text contains a zero byte at which a C string would
  // end.
  std::string text;
};

// Padding is either complete or absent: Zm9vYg and Zm9vYg== decode, but Zg= is refused. A lone
// last symbol, as in Zm9vY, carries only 6 bits and cannot make a byte.
class Base64Rejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(Base64Rejects, ReturnsNothing) { EXPECT_FALSE(Base64Decode(GetParam().text).has_value()); }

INSTANTIATE_TEST_SUITE_P(Cases, Base64Rejects,
                         ::testing::Values(BadCase{"Punctuation", "Zm9v!"}, BadCase{"UrlSafeMinus", "Zm-9"},
                                           BadCase{"UrlSafeUnderscore", "Zm_9"}, BadCase{"NonAscii", "Zm9v\xc3\xa9"},
                                           BadCase{"EmbeddedNul", std::string("Zm\0v", 4)},
                                           BadCase{"LoneSymbol", "Zm9vY"}, BadCase{"TooMuchPadding", "Zg==="},
                                           BadCase{"PaddingAfterFullGroup", "Zm9v="}, BadCase{"HalfPadding", "Zg="},
                                           BadCase{"DataAfterPadding", "Zg==Zg=="}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
