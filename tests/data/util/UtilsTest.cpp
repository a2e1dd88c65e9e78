/*
 * Pins the results of the Utils helpers, among them board sides, waiting and turning routines,
 * text formats, time stamps, JSON conversion and version comparison. Table-driven suites pair an
 * input with its expected answers, while plain tests cover sequences and edge cases. Routine tests
 * start a routine on the main scheduler of a live Runtime and step the frames by hand, so the
 * frame in which it ends is known exactly. The wall clock and the content root are shared
 * settings: a test that replaces one resets it, or later tests would run on the replacement.
 */
#include "data/util/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Content.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "engine/tween/FactorTweener.h"
#include "support/TempDir.h"

namespace game {
namespace {

using engine::DateTime;

// One input and the expected answer of each side operation. The input is a plain integer rather
// than a Side, so that a row can also hold numbers that name no side.
struct SideRow {
  int value;
  Side mirror;
  int x;
  int y;
  Side horizontal;
  Side vertical;
  bool diagonal;
};

class SideTable : public ::testing::TestWithParam<SideRow> {};

TEST_P(SideTable, EveryOperationMatchesTheBoardConventions) {
  const SideRow& row = GetParam();
  const auto side = static_cast<Side>(row.value);
  EXPECT_EQ(Utils::MirrorSide(side), row.mirror);
  EXPECT_EQ(Utils::SideOffsetX(side), row.x);
  EXPECT_EQ(Utils::SideOffsetY(side), row.y);
  EXPECT_EQ(Utils::SideHorizontal(side), row.horizontal);
  EXPECT_EQ(Utils::SideVertical(side), row.vertical);
  EXPECT_EQ(Utils::IsDiagonalSide(side), row.diagonal);
}

// The rows fit together: 5 steps by x 1 and y 1, so its parts are Right and Top, and its mirror is
// BottomLeft, which is row 8 with the step -1, -1. A positive y points to Top.
INSTANTIATE_TEST_SUITE_P(AllValues, SideTable,
                         ::testing::Values(SideRow{0, Side::Null, 0, 0, Side::Null, Side::Null, false},
                                           SideRow{1, Side::Bottom, 0, 1, Side::Null, Side::Top, false},
                                           SideRow{2, Side::Top, 0, -1, Side::Null, Side::Bottom, false},
                                           SideRow{3, Side::Left, 1, 0, Side::Right, Side::Null, false},
                                           SideRow{4, Side::Right, -1, 0, Side::Left, Side::Null, false},
                                           SideRow{5, Side::BottomLeft, 1, 1, Side::Right, Side::Top, true},
                                           SideRow{6, Side::BottomRight, -1, 1, Side::Left, Side::Top, true},
                                           SideRow{7, Side::TopLeft, 1, -1, Side::Right, Side::Bottom, true},
                                           SideRow{8, Side::TopRight, -1, -1, Side::Left, Side::Bottom, true},
                                           // Level texts can hold anything: outside 1 to 8 there is no side.
                                           SideRow{9, Side::Null, 0, 0, Side::Null, Side::Null, false},
                                           SideRow{-1, Side::Null, 0, 0, Side::Null, Side::Null, false},
                                           SideRow{1000, Side::Null, 0, 0, Side::Null, Side::Null, false},
                                           SideRow{std::numeric_limits<std::int32_t>::min(), Side::Null, 0, 0,
                                                   Side::Null, Side::Null, false}));

TEST(UtilsSides, MirrorTwiceIsTheSideAndMirrorNegatesTheStep) {
  // Zero is included on purpose: Null is its own mirror and its step of 0 equals its own negation,
  // so the same rules hold without a special case.
  for (int v = 0; v <= 8; ++v) {
    const auto side = static_cast<Side>(v);
    EXPECT_EQ(Utils::MirrorSide(Utils::MirrorSide(side)), side) << v;
    EXPECT_EQ(Utils::SideOffsetX(Utils::MirrorSide(side)), -Utils::SideOffsetX(side)) << v;
    EXPECT_EQ(Utils::SideOffsetY(Utils::MirrorSide(side)), -Utils::SideOffsetY(side)) << v;
    // A side is its horizontal part plus its vertical part.
    EXPECT_EQ(Utils::SideOffsetX(Utils::SideHorizontal(side)) + Utils::SideOffsetX(Utils::SideVertical(side)),
              Utils::SideOffsetX(side));
    EXPECT_EQ(Utils::SideOffsetY(Utils::SideHorizontal(side)) + Utils::SideOffsetY(Utils::SideVertical(side)),
              Utils::SideOffsetY(side));
  }
}

TEST(UtilsSides, ListsKeepTheirOrder) {
  // Array comparison goes element by element, so a reordering fails here even if the same sides
  // are present. The straight sides are the first four entries of allSides and the slanted ones
  // the last four, in the same order.
  EXPECT_EQ(Utils::allSides, (std::array<Side, 8>{Side::Top, Side::Bottom, Side::Right, Side::Left, Side::TopLeft,
                                                  Side::TopRight, Side::BottomRight, Side::BottomLeft}));
  EXPECT_EQ(Utils::straightSides, (std::array<Side, 4>{Side::Top, Side::Bottom, Side::Right, Side::Left}));
  EXPECT_EQ(Utils::slantedSides,
            (std::array<Side, 4>{Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft}));
}

// One run of WaitFor at a fixed frame length. The length is in whole microseconds, so 30000 is a
// frame of 0.03 s, while the delay is in seconds.
struct WaitCase {
  const char* name;
  std::int64_t frameMicros;
  float delay;
  int failingFrame;  // the one frame on which the predicate fails; -1: never
  float timeScale;
  int endFrame;  // the frame in which the routine ends
};

// Reads the frame counter instead of keeping state, so the answer depends only on the frame in
// which it is asked. With -1 no frame of the runs here matches and it stays true.
bool HoldsExceptOnFrame(int failingFrame) { return engine::Time::FrameCount() != failingFrame; }

class WaitForFrames : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitForFrames, EndsOnceThePredicateHeldLongerThanTheDelay) {
  const WaitCase& c = GetParam();
  engine::Runtime rt;
  engine::Time::SetScale(c.timeScale);
  // Started before the first frame, as a level's routine starts inside a frame.
  auto handle = engine::MainScheduler().Start(Utils::WaitFor(std::bind(HoldsExceptOnFrame, c.failingFrame), c.delay));
  int endedAt = 0;
  // The limit of 100 frames stops a routine that never ends from hanging the test. In that case
  // endedAt stays 0, which no row expects, so the check below fails.
  for (int frame = 1; frame <= 100 && handle.IsRunning(); ++frame) {
    rt.StepMicros(c.frameMicros);
    if (!handle.IsRunning()) endedAt = frame;
  }
  EXPECT_EQ(endedAt, c.endFrame);
}

// In OneFailureRestarts the failure in frame 2 discards the 0.03 s of frame 1. Frames 3 to 6 then
// add up to 0.12, which is more than 0.1, and frame 7 sees it. A change in when the routine
// compares its count shifts these end frames by one.
INSTANTIATE_TEST_SUITE_P(Cases, WaitForFrames,
                         ::testing::Values(
                             // 0.03 + 0.03 + 0.03 is not more than 0.1; the fourth frame passes it, the fifth sees it.
                             WaitCase{"AlwaysTrue", 30000, 0.1f, -1, 1.0f, 5},
                             // However slow the frames, one frame past the delay is enough.
                             WaitCase{"SlowFrames", 500000, 0.1f, -1, 1.0f, 2},
                             // One failing frame starts the count again.
                             WaitCase{"OneFailureRestarts", 30000, 0.1f, 2, 1.0f, 7},
                             // Real time, not game time: a paused game still clears its guards.
                             WaitCase{"TimeScaleZero", 30000, 0.1f, -1, 0.0f, 5},
                             WaitCase{"ZeroDelay", 30000, 0.0f, -1, 1.0f, 2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Fails on each odd frame, so the condition holds for just one frame of 0.03 s at a time and the
// count cannot get past the delay of 0.1 s.
bool EvenFrames() { return engine::Time::FrameCount() % 2 == 0; }

TEST(UtilsWaitFor, AlternatingPredicateNeverEnds) {
  engine::Runtime rt;
  auto handle = engine::MainScheduler().Start(Utils::WaitFor(EvenFrames, 0.1f));
  // 300 frames of 0.03 s are 9 s, ninety times the delay, so a count that was not started again
  // would have ended the routine long before.
  for (int i = 0; i < 300; ++i) rt.StepMicros(30000);
  EXPECT_TRUE(handle.IsRunning());
}

// No frame is stepped here. Zero elapsed time is already more than -1, so the routine must finish
// inside Start, before it waits for a frame and before it asks the predicate.
TEST(UtilsWaitFor, NegativeDelayEndsAtOnce) {
  engine::Runtime rt;
  bool asked = false;
  auto handle = engine::MainScheduler().Start(Utils::WaitFor(
      [&asked]() {
        asked = true;
        return false;
      },
      -1.0f));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(asked);
}

TEST(UtilsLookAtTarget, TurnsTheUpAxisAlongTheMotionUntilTheFlightEnds) {
  engine::Runtime rt;
  // A rate of 50 makes each Step 0.02 s long. Four steps give 0.08 s, still short of the 0.09 s
  // flight, and the fifth gives 0.10 s.
  engine::Time::SetTargetFrameRate(50);
  engine::Entity& flyer = engine::Entity::Create("Flyer");
  // Ends in the first frame whose elapsed time reaches the flight time: the fifth 0.02 s frame.
  auto handle = engine::MainScheduler().Start(Utils::LookAtTarget(flyer.GetTransform(), 0.09f));

  // The object is moved between frames and the routine turns it in the next step, from the
  // difference to the position before. The first move is measured from the origin, where the flyer
  // stood when the routine started.
  flyer.GetTransform().SetPosition({1, 0, 0});
  rt.Step();
  EXPECT_TRUE(engine::NearlyEqual(flyer.GetTransform().Up(), {1, 0, 0})) << flyer.GetTransform().Up().x;

  // The move from (1, 0, 0) is (0, -2, 0); scaled to length one it is (0, -1, 0). The direction is
  // that of the last move, not of the position itself.
  flyer.GetTransform().SetPosition({1, -2, 0});
  rt.Step();
  EXPECT_TRUE(engine::NearlyEqual(flyer.GetTransform().Up(), {0, -1, 0}));

  // The move is (1, 1, 0), whose length is the square root of 2, so each part becomes 0.7071.
  flyer.GetTransform().SetPosition({2, -1, 0});
  rt.Step();
  EXPECT_TRUE(engine::NearlyEqual(flyer.GetTransform().Up(), {0.70710678f, 0.70710678f, 0}));

  rt.Step();
  EXPECT_TRUE(handle.IsRunning());
  rt.Step();
  EXPECT_FALSE(handle.IsRunning());
}

TEST(UtilsLookAtTarget, EndsWhenTheObjectIsGone) {
  engine::Runtime rt;
  engine::Entity& flyer = engine::Entity::Create("Flyer");
  // The flight time of 10 s lies far beyond the two steps below, so the routine can only have
  // ended because its object was destroyed.
  auto handle = engine::MainScheduler().Start(Utils::LookAtTarget(flyer.GetTransform(), 10.0f));
  engine::Object::Destroy(&flyer);
  rt.Step();
  rt.Step();
  EXPECT_FALSE(handle.IsRunning());
}

TEST(UtilsBezier, RunsFromStartToTargetWithTClamped) {
  const engine::Vec3 s{0, 0, 0}, c{10, 20, 0}, t{20, 0, 4};
  EXPECT_EQ(Utils::Bezier(0, s, c, t), s);
  EXPECT_EQ(Utils::Bezier(1, s, c, t), t);
  // At 0.5 the start, control and target points weigh 0.25, 0.5 and 0.25. That gives x = 5 + 5 =
  // 10, y = 10 and z = 0.25 * 4 = 1.
  EXPECT_TRUE(engine::NearlyEqual(Utils::Bezier(0.5f, s, c, t), {10, 10, 1}));
  EXPECT_EQ(Utils::Bezier(-1, s, c, t), s);
  EXPECT_EQ(Utils::Bezier(2, s, c, t), t);
}

TEST(UtilsShuffle, KeepsEveryElementAndRepeatsUnderTheSameClock) {
  // The pointer overload of Shuffle takes its randomness from the wall clock. With the clock held
  // still both calls must give the same order, and the order is the same in each run of the test.
  engine::FakeWallClock clock(1'735'689'600);
  engine::WallClock::Install(&clock);
  std::vector<int> a(20), b(20);
  for (int i = 0; i < 20; ++i) a[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] = i;
  Utils::Shuffle(&a);
  Utils::Shuffle(&b);
  // The fake clock is a local of this test, so it has to be taken out before the test returns, or
  // the installed pointer would dangle.
  engine::WallClock::Install(nullptr);
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  // Sorting a copy shows that the shuffle only moved elements: after it, index i must hold i
  // again, with nothing lost or doubled. The unsorted original is kept for the check that the
  // order did change.
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
  EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));
  // The element type has to be spelled out, because a null pointer literal gives the compiler
  // nothing to deduce it from.
  Utils::Shuffle<int>(nullptr);

  // std::vector<bool> hands out proxy objects instead of references to bool, so an exchange
  // written for plain references would not compile for it. This overload takes the container and
  // the generator directly.
  std::vector<bool> flags{true, false, false};
  engine::Random random(7);
  Utils::Shuffle(flags, random);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
}

struct TimeFormatCase {
  std::int32_t seconds;
  const char* text;
};

class TimeFormat : public ::testing::TestWithParam<TimeFormatCase> {};

TEST_P(TimeFormat, ShowsTheCountdown) { EXPECT_EQ(Utils::GetTimeFormat(GetParam().seconds), GetParam().text); }

// Hours appear from 3600 seconds on and days from 86400. For example 90061 is 86400 + 3600 + 60 +
// 1, so it reads 1d:01:01:01. The largest 32-bit value is 24855 days plus 11647 seconds, which is
// 03:14:07.
INSTANTIATE_TEST_SUITE_P(Cases, TimeFormat,
                         ::testing::Values(TimeFormatCase{0, "00:00"}, TimeFormatCase{59, "00:59"},
                                           TimeFormatCase{3599, "59:59"}, TimeFormatCase{3600, "01:00:00"},
                                           TimeFormatCase{86399, "23:59:59"}, TimeFormatCase{86400, "1d:00:00:00"},
                                           TimeFormatCase{90061, "1d:01:01:01"},
                                           TimeFormatCase{std::numeric_limits<std::int32_t>::max(), "24855d:03:14:07"},
                                           // An end already passed shows as nothing left, not "00:-05".
                                           TimeFormatCase{-5, "00:00"}, TimeFormatCase{-86401, "00:00"},
                                           TimeFormatCase{std::numeric_limits<std::int32_t>::min(), "00:00"}));

TEST(UtilsCurrency, GroupsThousandsForEveryNumberType) {
  EXPECT_EQ(Utils::GetCurrencyNumberString(0), "0");
  EXPECT_EQ(Utils::GetCurrencyNumberString(999), "999");
  EXPECT_EQ(Utils::GetCurrencyNumberString(1000), "1,000");
  EXPECT_EQ(Utils::GetCurrencyNumberString(1234567), "1,234,567");
  EXPECT_EQ(Utils::GetCurrencyNumberString(-1234), "-1,234");
  EXPECT_EQ(Utils::GetCurrencyNumberString(-999), "-999");
  // The positive counterpart of this value does not fit into 32 bits, so the digits cannot be had
  // by negating it in its own type.
  EXPECT_EQ(Utils::GetCurrencyNumberString(std::numeric_limits<std::int32_t>::min()), "-2,147,483,648");
  EXPECT_EQ(Utils::GetCurrencyNumberString(std::numeric_limits<std::uint32_t>::max()), "4,294,967,295");
  // Fractions are rounded to the nearest whole number, with halves going away from zero: 1234.5
  // gives 1,235 and -2.5 gives -3. Rounding comes before grouping, since 999999.6 needs one more
  // digit and a second comma.
  EXPECT_EQ(Utils::GetCurrencyNumberString(1234.5), "1,235");
  EXPECT_EQ(Utils::GetCurrencyNumberString(999999.6), "1,000,000");
  EXPECT_EQ(Utils::GetCurrencyNumberString(-2.5), "-3");
  // Rounds to zero, and zero is shown without a minus sign.
  EXPECT_EQ(Utils::GetCurrencyNumberString(-0.4), "0");
  // Larger than a 64-bit integer can hold, so a double cannot be converted through one on its way
  // to text.
  EXPECT_EQ(Utils::GetCurrencyNumberString(1e20), "100,000,000,000,000,000,000");
}

// Installs a fixed clock for each test. The clock is a member, so it outlives the test body and is
// still valid when TearDown removes it.
class UtilsUnixTime : public ::testing::Test {
 protected:
  // 2025-05-01 10:00:00 on a device nine hours east of UTC.
  void SetUp() override { engine::WallClock::Install(&clock_); }
  void TearDown() override { engine::WallClock::Install(nullptr); }
  engine::FakeWallClock clock_{1'746'061'200, std::chrono::minutes(540)};
};

TEST_F(UtilsUnixTime, CountsFromTheUtcMomentWhateverTheOffset) {
  const DateTime local = DateTime::Now();
  ASSERT_EQ(local.Hour(), 10);
  EXPECT_EQ(Utils::ConvertToTimestamp(local), 1'746'061'200);
  // The same moment with other clock fields: local time shows hour 10 and UTC hour 1, and both
  // must give one time stamp.
  EXPECT_EQ(Utils::ConvertToTimestamp(local.ToUtc()), 1'746'061'200);
  EXPECT_DOUBLE_EQ(Utils::ConvertToTimestampDouble(local.AddSeconds(0.25)), 1'746'061'200.25);
}

TEST_F(UtilsUnixTime, ALocalTimeSavedAndReadBackIsTheSameMoment) {
  const DateTime local = DateTime::Now();
  const DateTime back = Utils::UnixTimeStampToDateTime(Utils::ConvertToTimestamp(local));
  // Equality compares the moment, not the clock fields. The value read back carries offset 0 and
  // hour 1, yet equals the local value with hour 10.
  EXPECT_EQ(back, local);
  EXPECT_EQ(back.OffsetMinutes(), 0);
  EXPECT_EQ(back.Hour(), 1);
}

TEST_F(UtilsUnixTime, EdgesOfTheRanges) {
  EXPECT_EQ(Utils::ConvertToTimestamp(DateTime::FromUnixMillis(-1500)), -1) << "truncated toward zero";
  const DateTime year2100 = DateTime::FromLocal(2100, 1, 1, 0, 0, 0, 0);
  // The moment lies 4,102,444,800 seconds after the epoch, more than a signed 32-bit integer can
  // hold. The integer version stops at the largest value instead of wrapping to a negative one,
  // while the double version keeps the full count.
  EXPECT_EQ(Utils::ConvertToTimestamp(year2100), std::numeric_limits<std::int32_t>::max());
  EXPECT_DOUBLE_EQ(Utils::ConvertToTimestampDouble(year2100), 4'102'444'800.0);
  EXPECT_EQ(Utils::UnixTimeStampToDateTime(1e300).Year(), 9999);
  // Comparisons with NaN are false, so a range limit alone would let it through. It needs its own
  // answer, which is the epoch.
  EXPECT_EQ(Utils::UnixTimeStampToDateTime(std::numeric_limits<double>::quiet_NaN()), Utils::Epoch);
  EXPECT_EQ(Utils::UnixTimeStampToDateTime(1.5).UnixMillis(), 1500);
}

TEST(UtilsJsonToDict, KeepsValuesAndMemberOrder) {
  const engine::Json dict = Utils::JsonToDict(R"({"z":1,"a":"text","n":null,"f":1.5,"b":true,"o":{"k":[1,2]}})");
  ASSERT_TRUE(dict.is_object());
  std::vector<std::string> keys;
  // Walking the members shows the order of the text. A container sorted by key would give a, b, f,
  // n, o, z instead.
  for (auto it = dict.begin(); it != dict.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "n", "f", "b", "o"}));
  EXPECT_EQ(dict["z"], 1);
  EXPECT_EQ(dict["a"], "text");
  EXPECT_TRUE(dict["n"].is_null());
  EXPECT_EQ(dict["o"]["k"][1], 2);
}

// The inputs are of two kinds: text that does not parse, including an object cut off in the
// middle, and valid JSON whose top level is no object. Both must end in an empty object rather
// than an exception or a null value.
TEST(UtilsJsonToDict, AnythingButAnObjectGivesAnEmptyDictionary) {
  for (const char* text : {"", "not json", "{\"a\":", "[1,2]", "42", "null"}) {
    const engine::Json dict = Utils::JsonToDict(text);
    EXPECT_TRUE(dict.is_object() && dict.empty()) << text;
  }
}

struct FormCase {
  const char* json;
  WWWForm::FieldList fields;
};

class JsonForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(JsonForm, OneFieldPerMemberThatIsNotNull) {
  EXPECT_EQ(Utils::JsonToWWWForm(GetParam().json).Fields(), GetParam().fields) << GetParam().json;
}

// The single field that stands in when no member is left to send, whether the text is unreadable,
// no object, empty or made up of nulls. Such a form is therefore not empty.
const WWWForm::FieldList NULL_POST{{"this post is null", "0"}};

// Strings go in without quotes and unescaped, so "a b" keeps its space. A whole number written as
// 2.0 becomes 2, and a nested object is passed on as compact JSON text. A member that is null is
// dropped while the others stay in order.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonForm,
    ::testing::Values(FormCase{R"({"gid":12,"name":"Ann","unset":null,"uuid":"a b"})",
                               {{"gid", "12"}, {"name", "Ann"}, {"uuid", "a b"}}},
                      FormCase{
                          R"({"f":1.5,"whole":2.0,"neg":-3,"ok":true,"o":{"k":[1,"x"]}})",
                          {{"f", "1.5"}, {"whole", "2"}, {"neg", "-3"}, {"ok", "true"}, {"o", R"({"k":[1,"x"]})"}}},
                      FormCase{R"({"only":null})", NULL_POST}, FormCase{"{}", NULL_POST},
                      FormCase{"this is not json", NULL_POST}, FormCase{"[1,2,3]", NULL_POST}));

TEST(UtilsJsonToWWWForm, ConvertsToTheFieldListTheHttpLayerSends) {
  // The declared type is part of the test: this line compiles only while WWWForm converts to the
  // field list implicitly.
  const std::vector<std::pair<std::string, std::string>> fields = Utils::JsonToWWWForm(R"({"a":1})");
  EXPECT_EQ(fields, (WWWForm::FieldList{{"a", "1"}}));
}

TEST(UtilsResources, FindsTextWithOrWithoutItsExtension) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Lang");
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the lookups below read it.
  std::ofstream(dir.Path() / "Lang" / "strings.xml") << "<texts/>";
  engine::Content::SetRoot(dir.Path());
  EXPECT_EQ(Utils::GetResourcesStringFile("Lang/strings.xml"), "<texts/>");
  EXPECT_EQ(Utils::GetResourcesStringFile("Lang/strings"), "<texts/>");
  EXPECT_EQ(Utils::GetResourcesStringFile("Lang/missing"), "");
  EXPECT_EQ(Utils::GetResourcesStringFile(""), "");
  // Resets the shared content root, so that later tests do not search this test's directory.
  engine::Content::SetRoot({});
}

TEST(UtilsStringReplaceAt, ReplacesInsideAndIgnoresIndicesOutside) {
  EXPECT_EQ(Utils::StringReplaceAt("abc", 0, 'x'), "xbc");
  EXPECT_EQ(Utils::StringReplaceAt("abc", 2, 'x'), "abx");
  // An index equal to the length is already outside. The text comes back unchanged, neither
  // extended nor cut.
  EXPECT_EQ(Utils::StringReplaceAt("abc", 3, 'x'), "abc");
  EXPECT_EQ(Utils::StringReplaceAt("abc", -1, 'x'), "abc");
  EXPECT_EQ(Utils::StringReplaceAt("", 0, 'x'), "");
}

struct RescueCase {
  RescueGingerManSize size;
  int width;
  int height;
};

class RescueSizes : public ::testing::TestWithParam<RescueCase> {};

TEST_P(RescueSizes, SizeAndFootprintMapBothWays) {
  const RescueCase& c = GetParam();
  EXPECT_EQ(Utils::GetRescueGingerManSizeWidth(c.size), c.width);
  EXPECT_EQ(Utils::GetRescueGingerManSizeHeight(c.size), c.height);
  // The way back is tried only for real sizes. Both Null and the unknown value 9 have the
  // footprint 0 by 0, so that footprint could not lead back to each of them.
  if (c.width > 0) {
    EXPECT_EQ(Utils::GetRescueGingerManSize(c.width, c.height), c.size);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RescueSizes,
    ::testing::Values(RescueCase{RescueGingerManSize::Null, 0, 0}, RescueCase{RescueGingerManSize::Size1x2, 1, 2},
                      RescueCase{RescueGingerManSize::Size2x1, 2, 1}, RescueCase{RescueGingerManSize::Size2x4, 2, 4},
                      RescueCase{RescueGingerManSize::Size4x2, 4, 2}, RescueCase{RescueGingerManSize::Size3x6, 3, 6},
                      RescueCase{RescueGingerManSize::Size6x3, 6, 3}, RescueCase{RescueGingerManSize::Size4x8, 4, 8},
                      RescueCase{RescueGingerManSize::Size8x4, 8, 4},
                      RescueCase{static_cast<RescueGingerManSize>(9), 0, 0}));

TEST(UtilsRescueSizes, UnlistedFootprintsHaveNoSize) {
  EXPECT_EQ(Utils::GetRescueGingerManSize(3, 3), RescueGingerManSize::Null);
  EXPECT_EQ(Utils::GetRescueGingerManSize(0, 0), RescueGingerManSize::Null);
  EXPECT_EQ(Utils::GetRescueGingerManSize(-1, 2), RescueGingerManSize::Null);
  EXPECT_EQ(Utils::GetRescueGingerManSize(2, 2), RescueGingerManSize::Null);
}

// The version asked for, the system text of a device, and whether the device has at least that
// version.
struct VersionCase {
  const char* target;
  const char* device;
  bool met;
};

class IosVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(IosVersion, ComparesPartByPart) {
  EXPECT_EQ(Utils::IsEqualOrHighlIOSVersion(GetParam().target, GetParam().device), GetParam().met)
      << GetParam().target << " on " << GetParam().device;
}

// Parts are compared as numbers: 14.10 is newer than 14.9, which a text comparison would get
// wrong. Missing parts count as 0, so 14 is met by 14.0.1. Parts that are no number count as 0
// too, and a system text that names no iOS counts as version 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, IosVersion,
    ::testing::Values(VersionCase{"14.2", "iPhone OS 14.2", true}, VersionCase{"14.3", "iOS 14.2", false},
                      VersionCase{"14", "iOS 14.0.1", true}, VersionCase{"14.0.2", "iOS 14.0.1", false},
                      VersionCase{"15", "iOS 14.9", false}, VersionCase{"13.9", "iOS 14", true},
                      VersionCase{"14.10", "iOS 14.9", false}, VersionCase{"a.b", "iOS 1", true},
                      VersionCase{"1", "Android OS 13 / API-33", false}, VersionCase{"0", "", true}));

// The overload with one argument asks about the device the test runs on, which counts as version
// 0. Only a target of 0, or an empty one, is met; even 0.0.1 is too new.
TEST(UtilsIosVersion, ThisDeviceHasNoIosVersion) {
  EXPECT_FALSE(Utils::IsEqualOrHighlIOSVersion("11"));
  EXPECT_FALSE(Utils::IsEqualOrHighlIOSVersion("0.0.1"));
  EXPECT_TRUE(Utils::IsEqualOrHighlIOSVersion("0"));
  EXPECT_TRUE(Utils::IsEqualOrHighlIOSVersion(""));
}

TEST(UtilsSetLayers, ReachesActiveChildrenOnly) {
  engine::Runtime rt;
  engine::Entity& root = engine::Entity::Create("Root");
  engine::Entity& shown = engine::Entity::Create("Shown", &root.GetTransform());
  engine::Entity& hidden = engine::Entity::Create("Hidden", &root.GetTransform());
  // This entity is active itself, but its parent is not. Its layer must stay 0, so a walk that
  // looked only at each entity's own flag would fail here.
  engine::Entity& belowHidden = engine::Entity::Create("BelowHidden", &hidden.GetTransform());
  hidden.SetActive(false);
  Utils::SetLayers(&root, 5);
  EXPECT_EQ(root.layer, 5);
  EXPECT_EQ(shown.layer, 5);
  EXPECT_EQ(hidden.layer, 0);
  EXPECT_EQ(belowHidden.layer, 0);
  Utils::SetLayers(nullptr, 5);
}

struct FactorProbe : engine::FactorTweener {
  // Starts at a value no factor takes, so a later 0 proves that OnFactor was called.
  float last = -1;
  void OnFactor(float f, bool /*finished*/) override { last = f; }
};

TEST(UtilsResetTweener, RewindsAndEnablesTheObjectsOwnTweeners) {
  engine::Runtime rt;
  engine::Entity& root = engine::Entity::Create("Root");
  engine::Entity& child = engine::Entity::Create("Child", &root.GetTransform());
  auto& own = root.AddComponent<FactorProbe>();
  auto& childs = child.AddComponent<FactorProbe>();
  own.duration = childs.duration = 0.1f;
  // Ten steps of 0.02 s are twice the duration, enough for both tweeners to finish.
  for (int i = 0; i < 10; ++i) rt.StepMicros(20000);
  ASSERT_FALSE(own.IsEnabled()) << "a finished Once tweener switches itself off";
  Utils::ResetTweener(&root);
  EXPECT_TRUE(own.IsEnabled());
  EXPECT_EQ(own.Factor(), 0.0f);
  // No frame is stepped after the reset, so the start factor must have been applied inside
  // ResetTweener itself.
  EXPECT_EQ(own.last, 0.0f);
  EXPECT_FALSE(childs.IsEnabled()) << "children are not the object itself";
  Utils::ResetTweener(nullptr);
}

}  // namespace
}  // namespace game
