/*
 * Checks how a version text becomes the numbers the game uses, how revision text yields a revision
 * and a date, and how JSON is laid out for reading. The configuration cases go through
 * ConfigJson::Parse, whose result either holds the values or tests false with an error text. The
 * loading case goes through GlobalSetting, which writes static state that has to be put back. The
 * revision case depends on the installed WallClock, so it swaps fake clocks in and takes them out
 * again in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/server/BuildNumber.h"
#include "data/server/GlobalSetting.h"
#include "data/util/CommonUtil.h"
#include "engine/scene/Content.h"
#include "engine/time/WallClock.h"

namespace game {
namespace {

TEST(ConfigJson, TheVersionGivesTheDerivedNumbers) {
  struct Case {
    const char* version;
    std::int32_t number, code;
    const char* content;
  };
  // The number is major * 100000 + minor * 100 + patch, so 2.10.3 gives 200000 + 1000 + 3 =
  // 201003. The code keeps only the major part, which is why 0.1.99 has number 199 but code 0.
  const std::vector<Case> cases = {{"2.10.3", 201003, 200000, "2.10"}, {"1.0.0", 100000, 100000, "1.0"},
                                   {"0.1.99", 199, 0, "0.1"}};
  for (const Case& c : cases) {
    auto config = ConfigJson::Parse(std::string(R"({"AppVersion":")") + c.version + R"(","Other":1})");
    ASSERT_TRUE(config) << c.version << ": " << config.ErrorText();
    EXPECT_EQ(config->AppVersion, c.version);
    EXPECT_EQ(config->AppVersionNumber, c.number) << c.version;
    EXPECT_EQ(config->AppVersionCode, c.code) << c.version;
    EXPECT_EQ(config->AppContentVersion, c.content) << c.version;
  }
}

TEST(ConfigJson, AMalformedConfigurationIsAnErrorNotACrash) {
  // Exactly three non-negative numeric parts are accepted, and AppVersion must be a JSON string.
  // In the last text 99999999 * 100000 does not fit in 32 bits, so it has to be refused rather
  // than wrap.
  for (const char* text : {"", "[]", "{}", R"({"AppVersion":3})", R"({"AppVersion":"1.2"})", R"({"AppVersion":"1.2.3.4"})",
                           R"({"AppVersion":"1.x.3"})", R"({"AppVersion":"1..3"})", R"({"AppVersion":"-1.2.3"})",
                           R"({"AppVersion":"99999999.1.1"})"}) {
    EXPECT_FALSE(ConfigJson::Parse(text)) << text;
  }
}

TEST(ConfigJson, TheShippedConfigurationReads) {
  engine::Content::SetRoot({});
  // LoadConfigData overwrites the static ConfigData, so a copy is kept and put back for the tests
  // that follow.
  const ConfigJson before = GlobalSetting::ConfigData;
  GlobalSetting::LoadConfigData();
  EXPECT_TRUE(ConfigJson::Parse(engine::Content::LoadText(GlobalSetting::CONFIG_RESOURCE)));
  EXPECT_EQ(NetCommonData::AppVersionNumber, GlobalSetting::ConfigData.AppVersionNumber);
  GlobalSetting::ConfigData = before;
}

TEST(BuildNumber, TheRevisionTextIsReadLineByLine) {
  // A date without an offset is read in the device's offset; this device runs on UTC.
  engine::FakeWallClock utc;
  engine::WallClock::Install(&utc);
  const std::string text = "Path: .\r\nLast Changed Rev: 4711\r\nLast Changed Date: 2025-03-04T05:06:07 +0000 (Tue)\n";
  EXPECT_EQ(BuildNumber::ParseRevision(text), "4711");
  EXPECT_EQ(BuildNumber::ParseRevisionDate(text), "2025-03-04T05:06:07+00:00");
  EXPECT_EQ(BuildNumber::ParseRevision("nothing"), "");
  EXPECT_EQ(BuildNumber::ParseRevisionDate("Last Changed Date: someday +0000"),
            BuildNumber::ParseRevisionDate("Last Changed Date: never +0000"))
      << "an unreadable date is the earliest date";
  EXPECT_EQ(BuildNumber::StripLineBreaks("1.2\r\n"), "1.2");
  {
    // A date-time is written back as the same wall time, not moved to UTC.
    engine::FakeWallClock tokyo(1'735'689'600, std::chrono::minutes(9 * 60));
    engine::WallClock::Install(&tokyo);
    EXPECT_EQ(BuildNumber::ParseRevisionDate("Last Changed Date: 2025-03-04T05:06:07 +0900 (Tue)\n"),
              "2025-03-04T05:06:07+09:00");
    EXPECT_EQ(BuildNumber::ParseRevisionDate("Last Changed Date: 2025-03-04T05:06:07+09:00\n"),
              "2025-03-04T05:06:07+09:00");
    // The clock is installed by pointer, so utc must be back in place before tokyo goes out of
    // scope.
    engine::WallClock::Install(&utc);
  }
  engine::WallClock::Install(nullptr);
  // The build writes them; whatever they are, they carry no line breaks.
  EXPECT_EQ(BuildNumber::GetGitLashHash().find('\n'), std::string::npos);
  EXPECT_FALSE(BuildNumber::GetJenkinsBuildVersion().empty());
}

TEST(JsonUtil, BeautifyPutsOneTokenOnALine) {
  // An empty array still opens and closes on separate lines, and the text ends with a line break.
  EXPECT_EQ(CommonUtil::JsonUtil::Beautify(R"({"a":1,"b":{"c":2},"d":[]})"),
            "{\n    \"a\": 1,\n    \"b\": {\n        \"c\": 2\n    },\n    \"d\": [\n    ]\n}\n");
}

}  // namespace
}  // namespace game
