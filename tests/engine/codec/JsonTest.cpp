/*
 * Checks JSON parsing, dumping and the mapping between JSON and plain structs. The first part
 * feeds text to ParseJson and looks at nesting limits, error positions and the order of members.
 * The second uses the structs in namespace records: ENGINE_RECORD lists their members, FromJson
 * fills a struct from parsed JSON, and ToJson or WriteValue goes the other way. Reading is
 * lenient, so a missing or mistyped member leaves the struct's default in place, and the defaults
 * below are chosen to make that visible.
 */
#include "engine/codec/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace records {

struct Reward {
  std::string item;
  int count = 1;
  bool operator==(const Reward&) const = default;
};
ENGINE_RECORD(Reward, item, count)

struct Level {
  // Most defaults differ from zero or empty, so a reader that cleared a member instead of leaving
  // it alone would fail the comparison.
  int id = -1;
  std::string name = "none";
  float speed = 1.5f;
  bool locked = true;
  std::int64_t score = 7;
  double ratio = 0.25;
  std::uint8_t stars = 3;
  Reward bonus;
  std::vector<Reward> rewards;
  std::vector<int> targets = {9};
  std::vector<std::string> tags;
  std::vector<std::vector<int>> grid;
  bool operator==(const Level&) const = default;
};
// The names stand in the same order as the members, and WritesMembersInDeclarationOrder expects
// the output to follow it.
ENGINE_RECORD(Level, id, name, speed, locked, score, ratio, stars, bonus, rewards, targets, tags, grid)

struct Node {
  std::string name;
  // A vector may be declared with an element type that is still incomplete, which lets a node hold
  // nodes of its own type.
  std::vector<Node> children;
  bool operator==(const Node&) const = default;
};
ENGINE_RECORD(Node, name, children)

}  // namespace records

namespace {

using engine::Json;
using engine::codec::DumpJson;
using engine::codec::ParseJson;

// Writes all the openings and then all the closings: depth 3 with brackets gives [[[]]].
std::string Nested(std::size_t depth, std::string_view open, std::string_view close) {
  std::string s;
  s.reserve(depth * (open.size() + close.size()));
  for (std::size_t i = 0; i < depth; ++i) s += open;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

struct DepthCase {
  const char* name;
  std::string text;
  int maxDepth;
  bool ok;
  const char* errorHas;
};

class JsonDepth : public ::testing::TestWithParam<DepthCase> {};

// The error text is checked only for cases that should fail; the empty errorHas of the others is
// never used.
TEST_P(JsonDepth, RefusesNestingPastTheLimitWithoutOverflowingTheStack) {
  const DepthCase& c = GetParam();
  const auto result = ParseJson(c.text, c.maxDepth);
  ASSERT_EQ(result.Ok(), c.ok) << result.ErrorText();
  if (!c.ok) {
    EXPECT_NE(result.ErrorText().find(c.errorHas), std::string::npos) << result.ErrorText();
  }
}

// Byte offsets count from 0, so the 65th bracket is at byte 64, and with five characters per
// opening the 65th object is at 64 * 5 = 320. In the mixed case the third opening is at byte 6.
// The nested objects have no innermost value, so the depth error has to be reported before that
// syntax error. In the escaped quote case, ending the string too early would count four more
// brackets and pass the limit of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDepth,
    ::testing::Values(
        DepthCase{"ArraysAtTheLimit", Nested(64, "[", "]"), 64, true, ""},
        DepthCase{"ArraysOnePastTheLimit", Nested(65, "[", "]"), 64, false, "deeper than 64 levels at byte 64"},
        // Unclosed, so a parser that built the tree first would also recurse a million deep.
        DepthCase{"MillionDeepBomb", std::string(1'000'000, '['), 64, false, "deeper than 64 levels at byte 64"},
        DepthCase{"ObjectsOnePastTheLimit", Nested(65, "{\"k\":", "}"), 64, false, "at byte 320"},
        DepthCase{"MixedAtACustomLimit", "{\"a\":[{\"b\":1}]}", 2, false, "deeper than 2 levels at byte 6"},
        DepthCase{"BracketsInsideStringsDoNotCount", "[\"" + std::string(1000, '[') + "\"]", 64, true, ""},
        DepthCase{"EscapedQuoteKeepsTheStringOpen", "[\"\\\"[[[[\"]", 2, true, ""},
        DepthCase{"ZeroLimitAllowsOnlyScalars", "[]", 0, false, "deeper than 0 levels at byte 0"},
        DepthCase{"ScalarUnderZeroLimit", "42", 0, true, ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct MalformedCase {
  const char* name;
  std::string text;
  const char* where;
};

class JsonMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(JsonMalformed, IsAnErrorNamingTheByte) {
  const MalformedCase& c = GetParam();
  const auto result = ParseJson(c.text);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.ErrorText().find(c.where), std::string::npos) << result.ErrorText();
}

// The position is that of the first byte that cannot continue the text: the closing bracket at 3
// in [1,] and the digit at 5 where a colon is due. For unterminated input it is the length of the
// text, 6. The overflow case accepts any position.
INSTANTIATE_TEST_SUITE_P(Cases, JsonMalformed,
                         ::testing::Values(MalformedCase{"Empty", "", "at byte 0"},
                                           MalformedCase{"TrailingComma", "[1,]", "at byte 3"},
                                           MalformedCase{"MissingColon", "{\"a\" 1}", "at byte 5"},
                                           MalformedCase{"TrailingGarbage", "[1] x", "at byte 4"},
                                           MalformedCase{"Unterminated", "{\"a\":1", "at byte 6"},
                                           MalformedCase{"InvalidUtf8InString", "[\"\xff\"]", "at byte 2"},
                                           MalformedCase{"NumberOverflow", "[1e999]", "at byte"},
                                           MalformedCase{"SecondLine", "{\n\"a\":}", "line 2"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Json, KeepsMemberOrderThroughParseAndDump) {
  const std::string text = R"({"zeta":1,"alpha":{"y":2,"b":3},"mid":[true,null,"s",1.5]})";
  const auto parsed = ParseJson(text);
  ASSERT_TRUE(parsed.Ok()) << parsed.ErrorText();
  EXPECT_EQ(DumpJson(*parsed), text);
}

TEST(Json, RepeatedKeyKeepsFirstPlaceAndLastValue) {
  const auto parsed = ParseJson(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(parsed.Ok());
  EXPECT_EQ(DumpJson(*parsed), R"({"a":3,"b":2})");
}

// Large objects are indexed while they are built; repeats must still behave the same there.
TEST(Json, RepeatedKeyInALargeObjectKeepsFirstPlaceAndLastValue) {
  // The 40 members are followed by repeats of k35 and then k3, the reverse of their first order.
  // The expected text has the new values in the old places, so a parser that moved repeated keys
  // to the end would fail.
  std::string text = "{";
  std::string expected = "{";
  for (int i = 0; i < 40; ++i) {
    const std::string member = "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    text += member + ",";
    expected += (i == 3 ? std::string("\"k3\":-3") : i == 35 ? std::string("\"k35\":-35") : member) + ",";
  }
  text += "\"k35\":-35,\"k3\":-3}";
  // The loop leaves a comma after the last member, and it becomes the closing brace. The input
  // text keeps its comma because the repeats follow it.
  expected.back() = '}';
  const auto parsed = ParseJson(text);
  ASSERT_TRUE(parsed.Ok()) << parsed.ErrorText();
  EXPECT_EQ(DumpJson(*parsed), expected);
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
  // The byte ff never occurs in valid UTF-8. The dump must put U+FFFD, the bytes ef bf bd, in its
  // place.
  Json j = {{"name", std::string("ok\xff")}};
  EXPECT_EQ(DumpJson(j), "{\"name\":\"ok\xEF\xBF\xBD\"}");
}

using records::Level;
using records::Reward;

// Starts from a default Level, so each case states only the members it expects to change. Lambdas
// without captures convert to the plain function pointer.
Level With(void (*edit)(Level&)) {
  Level l;
  edit(l);
  return l;
}

struct ReadCase {
  const char* name;
  const char* json;
  Level expected;
};

class JsonRecordRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonRecordRead, KeepsDefaultsForWhatIsMissingOrMistyped) {
  const ReadCase& c = GetParam();
  const auto parsed = ParseJson(c.json);
  ASSERT_TRUE(parsed.Ok()) << parsed.ErrorText();
  Level level;
  FromJson(*parsed, level);
  // The dumps are compared first because their text shows which member differs; the comparison
  // below then checks the values themselves.
  EXPECT_EQ(DumpJson(engine::codec::WriteValue(level)), DumpJson(engine::codec::WriteValue(c.expected)));
  EXPECT_TRUE(level == c.expected);
}

// Numeric strings are not converted, so "12" leaves id at -1. A number that does not fit keeps the
// default too: 300 is above the 255 of an 8-bit member, and 18446744073709551615 is above the
// signed 64-bit range. 9007199254740993 is 2^53 + 1, which a detour through double would round to
// an even neighbour. In a vector a bad element still takes its slot with the element type's own
// default, so [1,2.5,"x",4] gives 1, 2, 0, 4 and later indices do not shift.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordRead,
    ::testing::Values(ReadCase{"EmptyObject", "{}", Level{}}, ReadCase{"NotAnObject", "[1,2]", Level{}},
                      ReadCase{"MissingMembers", R"({"id":5})", With([](Level& l) { l.id = 5; })},
                      ReadCase{"AllMembers",
                               R"({"id":2,"name":"Forest","speed":0.5,"locked":false,"score":-9,"ratio":2,"stars":1,
                     "bonus":{"item":"gem","count":3},"rewards":[],"targets":[4],"tags":["t"],"grid":[[1],[2,3]]})",
                               With([](Level& l) {
                                 l = {2, "Forest", 0.5f, false, -9, 2.0, 1, {"gem", 3}, {}, {4}, {"t"}, {{1}, {2, 3}}};
                               })},
                      ReadCase{"MistypedMembers",
                               R"({"id":"12","name":7,"speed":"fast","locked":"yes","score":null,"ratio":[],
                     "bonus":"gem","rewards":{},"targets":"1,2","tags":3})",
                               Level{}},
                      ReadCase{"FractionTruncatesTowardZero", R"({"id":12.9,"score":-3.7})", With([](Level& l) {
                                 l.id = 12;
                                 l.score = -3;
                               })},
                      ReadCase{"OutOfRangeKeepsDefault",
                               R"({"id":1e20,"stars":300,"score":18446744073709551615,"speed":1e300})", Level{}},
                      ReadCase{"NegativeIntoUnsignedKeepsDefault", R"({"stars":-1})", Level{}},
                      ReadCase{"IntegerAboveDoublePrecisionIsExact", R"({"score":9007199254740993})",
                               With([](Level& l) { l.score = 9007199254740993; })},
                      ReadCase{"NestedRecordReadLeniently", R"({"bonus":{"item":5,"count":2}})", With([](Level& l) {
                                 l.bonus = {"", 2};
                               })},
                      ReadCase{"VectorOfRecordsKeepsIndices", R"({"rewards":[{"item":"a"},{"item":"b","count":4},3]})",
                               With([](Level& l) {
                                 l.rewards = {{"a", 1}, {"b", 4}, {"", 1}};
                               })},
                      ReadCase{"VectorsOfScalars", R"({"targets":[1,2.5,"x",4],"tags":["x",1,"y"]})",
                               With([](Level& l) {
                                 l.targets = {1, 2, 0, 4};
                                 l.tags = {"x", "", "y"};
                               })}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(JsonRecord, WritesMembersInDeclarationOrder) {
  // 0.1f has to come out as 0.1 and not as the longer digits it gets when widened to double.
  Level level{2, "Forest", 0.1f, false, -9, 0.5, 1, {"gem", 3}, {{"a", 1}}, {4, 5}, {"t"}, {{1}, {}}};
  EXPECT_EQ(DumpJson(engine::codec::WriteValue(level)),
            R"({"id":2,"name":"Forest","speed":0.1,"locked":false,"score":-9,"ratio":0.5,"stars":1,)"
            R"("bonus":{"item":"gem","count":3},"rewards":[{"item":"a","count":1}],"targets":[4,5],"tags":["t"],)"
            R"("grid":[[1],[]]})");
}

TEST(JsonRecord, RoundTripsThroughText) {
  // The values strain the text form: quotes that need escaping, a score beyond 32 bits and stars
  // above 127. The empty targets must be written and read as an empty list, or back would keep its
  // default of 9.
  Level level{7,           "Cave \"deep\"",      2.25f, true,       1LL << 40, 1e-3, 200,
              {"coin", 9}, {{"x", 2}, {"y", 3}}, {},    {"a", "b"}, {{}, {7}}};
  Json j;
  ToJson(j, level);
  const auto parsed = ParseJson(DumpJson(j));
  ASSERT_TRUE(parsed.Ok());
  Level back;
  FromJson(*parsed, back);
  EXPECT_TRUE(back == level);
}

TEST(JsonRecord, ReadsARecursiveRecord) {
  const auto parsed = ParseJson(R"({"name":"root","children":[{"name":"a","children":[{"name":"b"}]}]})");
  ASSERT_TRUE(parsed.Ok());
  records::Node root;
  FromJson(*parsed, root);
  // The extra parentheses keep the commas inside the braces from being taken as macro argument
  // separators.
  EXPECT_TRUE((root == records::Node{"root", {{"a", {{"b", {}}}}}}));
}

TEST(JsonRecord, ToJsonReplacesANonObjectAndKeepsOtherMembers) {
  Json j = 5;
  ToJson(j, Reward{"gem", 2});
  EXPECT_EQ(DumpJson(j), R"({"item":"gem","count":2})");
  // The count already present changes value but keeps its place, the missing item goes to the end,
  // and extra, which the record does not know, is left alone.
  Json k = {{"extra", true}, {"count", 0}};
  ToJson(k, Reward{"gem", 2});
  EXPECT_EQ(DumpJson(k), R"({"extra":true,"count":2,"item":"gem"})");
}

}  // namespace
