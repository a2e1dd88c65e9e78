/*
 * Checks how request bodies become bytes and a content type, without client, transport or frames.
 * EncodeBody picks the format from the kind of body; for forms it switches from URL encoding to
 * multipart once a value is longer than 256 characters. The helpers behind it are also tested
 * directly: the two form encoders, the boundary choice and the character count that the limit
 * rests on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/FormEncoding.h"

namespace engine {
namespace {

// Repeats a whole string, since std::string(n, c) can repeat only a single byte and the cases
// below need multi-byte characters.
std::string Repeat(const std::string& unit, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += unit;
  return s;
}

TEST(FormEncoding, UrlEncodingKeepsFieldOrderAndEscapesReservedBytes) {
  FormFields form = {{"zeta", "a b"}, {"alpha", "\xC3\xA9&=+/"}, {"empty", ""}, {"safe", "Az09*-._"}};
  // A space becomes "+", so a real plus sign must be sent as %2B. The two UTF-8 bytes of é are
  // escaped one by one as %C3%A9, an empty value keeps its "=", and "zeta" staying ahead of
  // "alpha" shows that fields are not sorted.
  EXPECT_EQ(UrlEncodeForm(form), "zeta=a+b&alpha=%C3%A9%26%3D%2B%2F&empty=&safe=Az09*-._");
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct ThresholdCase {
  const char* name;
  std::string value;
  bool multipart;
};

class FormThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(FormThreshold, MultipartOnlyWhenAValueExceeds256Characters) {
  // The short field comes first: a single long value is enough to switch the whole form to
  // multipart.
  FormFields form = {{"short", "x"}, {"value", GetParam().value}};
  EncodedBody body = EncodeBody(HttpBody(form));
  if (GetParam().multipart) {
    EXPECT_EQ(body.contentType.rfind("multipart/form-data; boundary=", 0), 0u) << body.contentType;
  } else {
    EXPECT_EQ(body.contentType, "application/x-www-form-urlencoded");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, FormThreshold,
    ::testing::Values(ThresholdCase{"Empty", "", false}, ThresholdCase{"Ascii256", std::string(256, 'a'), false},
                      ThresholdCase{"Ascii257", std::string(257, 'a'), true},
                      // Characters, not bytes: 256 two-byte characters are 512 bytes and still URL-encoded.
                      ThresholdCase{"TwoByte256", Repeat("\xC3\xA9", 256), false},
                      ThresholdCase{"TwoByte257", Repeat("\xC3\xA9", 257), true},
                      ThresholdCase{"FourByte257", Repeat("\xF0\x9F\x8D\xAC", 257), true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FormEncoding, MultipartPartsArePlainTextFieldsInOrder) {
  FormFields form = {{"b", "two"}, {"a", "one"}};
  // A fixed boundary makes the output predictable to the byte. Each part starts with "--BND", and
  // the closing line adds two more dashes.
  std::string encoded = MultipartEncodeForm(form, "BND");
  EXPECT_EQ(encoded,
            "--BND\r\nContent-Disposition: form-data; name=\"b\"\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
            "two\r\n"
            "--BND\r\nContent-Disposition: form-data; name=\"a\"\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
            "one\r\n"
            "--BND--\r\n");
}

TEST(FormEncoding, MultipartBoundaryNeverOccursInTheFormAndIsStable) {
  FormFields form = {{"k", std::string(300, 'v')}};
  std::string first = MultipartBoundary(form);
  EXPECT_EQ(first, MultipartBoundary(form));
  // A value that contains the boundary the form would otherwise get forces another one.
  FormFields tricky = {{"k", std::string(300, 'v')}};
  std::string clash = MultipartBoundary(tricky);
  // Puts the form's own boundary inside its value. If it were used again, a receiver would end the
  // part in the middle of the value.
  tricky[0].second += clash;
  std::string other = MultipartBoundary(tricky);
  EXPECT_EQ(tricky[0].second.find(other), std::string::npos);
  // Encoding the same form twice gives the same bytes, which holds only if the boundary depends on
  // the form and not on chance.
  EXPECT_EQ(EncodeBody(HttpBody(form)).bytes, EncodeBody(HttpBody(form)).bytes);
}

// A raw quote would end the name early and a raw line break would end the header line, so they are
// sent as %22, %0D and %0A.
TEST(FormEncoding, QuotesInPartNamesAreEscaped) {
  std::string encoded = MultipartEncodeForm({{"a\"b\r\n", "v"}}, "B");
  EXPECT_NE(encoded.find("name=\"a%22b%0D%0A\""), std::string::npos) << encoded;
}

TEST(FormEncoding, JsonBodyIsCompactInMemberOrder) {
  Json j = Json::object();
  j["zulu"] = 1;
  j["alpha"] = "two";
  EncodedBody body = EncodeBody(HttpBody(j));
  EXPECT_EQ(body.contentType, "application/json");
  // "zulu" stays ahead of "alpha", so members keep the order they were added in, and no spaces are
  // written.
  EXPECT_EQ(body.bytes, R"({"zulu":1,"alpha":"two"})");
}

TEST(FormEncoding, RawBodyKeepsBytesAndContentType) {
  // The length is given explicitly because building the string from the literal alone would stop
  // at the zero byte and lose the "b".
  EncodedBody body = EncodeBody(HttpBody(RawBody::FromText(std::string("a\0b", 3), "application/x-test")));
  EXPECT_EQ(body.contentType, "application/x-test");
  EXPECT_EQ(body.bytes, std::string("a\0b", 3));
}

TEST(FormEncoding, NoBodyEncodesToNothing) {
  EncodedBody body = EncodeBody(HttpBody{});
  EXPECT_TRUE(body.contentType.empty());
  EXPECT_TRUE(body.bytes.empty());
}

TEST(FormEncoding, CountsCodePointsAndLoneBadBytes) {
  EXPECT_EQ(CountCharacters(""), 0u);
  EXPECT_EQ(CountCharacters("abc"), 3u);
  // Nine bytes in all, of lengths 2, 3 and 4, make three characters.
  EXPECT_EQ(CountCharacters("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\xAC"), 3u);  // é € 🍬
  // 0xFF can never start a UTF-8 sequence and 0xC3 lacks its second byte; each counts as one
  // character, so malformed text still gets a definite length.
  EXPECT_EQ(CountCharacters("\xFF\xC3"), 2u);                              // invalid and truncated
}

}  // namespace
}  // namespace engine
