/*
 * Sends usage reports and crash reports over real HTTP to a loopback server and checks when a
 * request goes out and what its body and headers hold. The addresses and keys are static settings:
 * the fixture fills them before a test and clears them afterwards. Requests finish over several
 * frames, so a test steps until an expected count is reached, or lets things settle to show that
 * nothing more arrives. The address rule and the stored win record are tested without the server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/VorteGameSettings.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "ingame_ui/GameServices.h"
#include "play/PlayHooks.h"
#include "services/analytics/AnalyticsLocalDataManager.h"
#include "services/analytics/LogReporterToParse.h"
#include "services/analytics/QBBIUser.h"
#include "services/analytics/ReportPost.h"
#include "data/server/ServerFixture.h"
#include "support/LoopbackServer.h"

namespace game {
namespace {

// The token appears word for word in the expected bodies below, so both must change together.
constexpr const char* TOKEN = "0123456789abcdef0123456789abcdef";

// The reports on the real HTTP transport against the loopback server, on routes of their own.
class ReportsTest : public test_support::ServerFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the routes are added to the server that it provides.
    ServerFixture::SetUp();
    loop().Reply("POST", "/index.php", {200, "ok", "text/plain", {}});
    loop().Reply("POST", "/1/classes/CrashReport", {201, "{}", "application/json", {}});
    VorteGameSettings::BIServerURL = loop().Url("/index.php");
    VorteGameSettings::BIToken = TOKEN;
  }
  void TearDown() override {
    ServerFixture::TearDown();
    // Installing the game services registers hooks that outlive the test; left in place, they
    // would send reports from later tests.
    PlayHooks::Get().Clear();
    VorteGameSettings::BIServerURL.clear();
    VorteGameSettings::BIToken.clear();
    VorteGameSettings::CrashReportURL.clear();
    VorteGameSettings::CrashReportAppID.clear();
    VorteGameSettings::CrashReportRESTKey.clear();
  }
  ::test::LoopbackServer& loop() { return server.Loopback(); }
};

TEST_F(ReportsTest, TheEngagementAndProgressReportsAreTheExactJson) {
  QBBIUser& bi = QBBIUser::Instance();
  // Init takes the token from the settings and sends the engagement report on its own.
  bi.Init();
  ASSERT_TRUE(StepUntil([&] { return loop().RequestCount("/index.php") == 1; }));
  const ::test::ServerRequest engagement = loop().LastRequest();
  // The text is compared as a whole, so the key order counts. Engagement has an empty string as
  // its parameters, while progress has an object.
  EXPECT_EQ(engagement.body,
            "{\"token\":\"0123456789abcdef0123456789abcdef\",\"device_id\":\"device-7\",\"custom_user_id\":0,"
            "\"event_name\":\"user_engagement\",\"event_params\":\"\"}");
  EXPECT_EQ(engagement.Header("Content-Type"), "application/json");

  bi.ReportProgress(2);
  ASSERT_TRUE(StepUntil([&] { return loop().RequestCount("/index.php") == 2; }));
  EXPECT_EQ(loop().LastRequest().body,
            "{\"token\":\"0123456789abcdef0123456789abcdef\",\"device_id\":\"device-7\",\"custom_user_id\":0,"
            "\"event_name\":\"progress\",\"event_params\":{\"step\":2}}");
}

TEST_F(ReportsTest, EveryStartReportsAndOnlyFirstClearsOfTheEarlyOddLevelsReportProgress) {
  // Installing is enough to send two reports, the engagement and progress step 0; the test itself
  // doesn't call Init.
  InstallGameServices();
  PlayerDataManager& player = PlayerDataManager::Instance();
  ASSERT_TRUE(StepUntil([&] { return loop().RequestCount("/index.php") == 2; }));
  // Waiting for two requests would not notice a third, so the server gets time to receive any
  // extra one before the exact count.
  Settle();
  const auto requests = loop().Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Both go out in the same frame, so they may arrive in either order.
  const std::string both = requests[0].body + requests[1].body;
  EXPECT_NE(both.find("\"event_name\":\"user_engagement\""), std::string::npos);
  EXPECT_NE(both.find("\"event_params\":{\"step\":0}"), std::string::npos);
  struct Row {
    int level;
    int requests;
  };
  // Level 2 is even, level 3 is the second milestone, level 25 lies past the last one, and a
  // replayed level 3 is no first clear.
  for (const Row& r : {Row{2, 2}, Row{3, 3}, Row{25, 3}}) {
    // The level played is made the current one, so the score counts as a first clear. The expected
    // number is a running total that starts from the two start-up requests.
    player.CurrentLevelNo = r.level;
    player.UpdateLevelScore(r.level, 100, 1);
    Settle();
    EXPECT_EQ(loop().RequestCount("/index.php"), r.requests) << "level " << r.level;
  }
  EXPECT_NE(loop().LastRequest().body.find("\"event_params\":{\"step\":2}"), std::string::npos);
  // With the player now at level 10, another score for level 3 is a replay and the total stays at
  // 3.
  player.CurrentLevelNo = 10;
  player.UpdateLevelScore(3, 100, 1);
  Settle();
  EXPECT_EQ(loop().RequestCount("/index.php"), 3);
}

TEST_F(ReportsTest, OfflineOrWithoutATokenOrToARefusedAddressNothingIsSent) {
  QBBIUser& bi = QBBIUser::Instance();
  // This report has no token and is dropped; the zero request count further down covers it too.
  bi.ReportProgress(1);
  EXPECT_FALSE(bi.CheckUsable()) << "before Init there is no token";

  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::Offline);
  std::vector<std::string> results;
  bi.StartRoutine(bi.Post(loop().Url("/index.php"), "{}", [&](bool ok, const std::string& result) {
    EXPECT_FALSE(ok);
    results.push_back(result);
  }));
  // No frame has run since the routine started, so the offline answer must reach the callback at
  // once.
  EXPECT_EQ(results, (std::vector<std::string>{"NetworkReachability is not reachable"}));
  // The default client is shared, so it is put back online. This also makes sure that the next
  // silence comes from the missing token.
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);

  VorteGameSettings::BIToken.clear();
  bi.Init();
  bi.ReportProgress(1);
  Settle();
  EXPECT_FALSE(bi.CheckUsable());
  EXPECT_EQ(loop().RequestCount(), 0);

  // A plain-HTTP address anywhere but the loopback address is never contacted.
  const std::string elsewhere = "http://localhost:" + std::to_string(loop().Port()) + "/index.php";
  bi.StartRoutine(bi.Post(elsewhere, "{}", [&](bool ok, const std::string& result) {
    EXPECT_FALSE(ok);
    results.push_back(result);
  }));
  Settle();
  EXPECT_EQ(loop().RequestCount(), 0);
  ASSERT_EQ(results.size(), 2u) << "the refusal reaches the callback";
}

TEST(ReportPostTest, OnlyHttpsOrTheLoopbackAddressIsAccepted) {
  struct Row {
    const char* url;
    bool accepted;
  };
  // The host must match as a whole, so "127.0.0.1.example.com" fails although it begins with the
  // accepted address. An https address without a host is refused as well.
  for (const Row& r : {Row{"https://bi.example.com/index.php", true}, Row{"http://127.0.0.1:8080/index.php", true},
                       Row{"http://bi.example.com/index.php", false}, Row{"http://127.0.0.1.example.com/", false},
                       Row{"", false}, Row{"ftp://bi.example.com/", false}, Row{"https:///index.php", false}}) {
    EXPECT_EQ(ReportPost::IsAllowed(r.url), r.accepted) << r.url;
  }
  const engine::HttpRequest request = ReportPost::Build("https://bi.example.com/", "{}", {{"X-Key", "k"}});
  EXPECT_EQ(request.redirects, engine::HttpRequest::Redirects::Refuse) << "a redirect could lead a report elsewhere";
  EXPECT_EQ(request.method, "POST");
}

TEST_F(ReportsTest, OnlyAnExceptionIsReportedAndItsTextGoesOutAsUtf8) {
  VorteGameSettings::CrashReportURL = loop().Url("/1/classes/CrashReport");
  VorteGameSettings::CrashReportAppID = "app-id-40";
  VorteGameSettings::CrashReportRESTKey = "rest-key-40";
  LogReporterToParse& reporter = LogReporterToParse::instance();
  EXPECT_EQ(&reporter, &LogReporterToParse::instance()) << "one reporter";
  using T = LogReporterToParse::LogType;
  // The other four log types must be ignored even though the address and keys are already set.
  for (T type : {T::Error, T::Assert, T::Warning, T::Log}) reporter.CaptureLog("not a crash", "trace", type);
  Settle();
  EXPECT_EQ(loop().RequestCount(), 0);

  reporter.CaptureLog("Ünïcode ✓ failed", "at Board::Crush", T::Exception);
  ASSERT_TRUE(StepUntil([&] { return loop().RequestCount("/1/classes/CrashReport") == 1; }));
  const ::test::ServerRequest report = loop().LastRequest();
  EXPECT_EQ(report.Header("X-Parse-Application-Id"), "app-id-40");
  EXPECT_EQ(report.Header("X-Parse-REST-API-Key"), "rest-key-40");
  // The log text is the word "Exception", the message, a newline escaped for JSON and then the
  // trace, with the non-ASCII letters sent as they are.
  EXPECT_NE(report.body.find("\"ExceptionLog\":\"Exception Ünïcode ✓ failed\\nat Board::Crush\""), std::string::npos)
      << report.body;
  // Position 1 is right behind the opening brace, so this key comes first.
  EXPECT_EQ(report.body.find("\"AppName\""), 1u) << "the keys in their order";
  EXPECT_NE(report.body.find("\"DeviceUniqueKey\":\"device-7\""), std::string::npos);
}

TEST(AnalyticsLocalDataTest, TheRecordSurvivesInTheSettingsAndABadOneReadsAsNew) {
  engine::Runtime rt;
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  // The stored text must be there before the instance is asked for, since the record is read from
  // it.
  plain.SetText("Analytics", "{\"successiveWinCount\":4}");
  AnalyticsLocalDataManager& manager = AnalyticsLocalDataManager::Instance();
  EXPECT_EQ(manager.Data.successiveWinCount, 4);
  manager.Data.successiveWinCount = 5;
  // Save only schedules the write: the store keeps the old text until the next step.
  manager.Save();
  EXPECT_EQ(plain.GetText("Analytics", ""), "{\"successiveWinCount\":4}") << "written at the frame's end";
  rt.Step();
  EXPECT_EQ(plain.GetText("Analytics", ""), "{\"successiveWinCount\":5}");
  // Covers an empty text, a wrong top-level type, a wrong field type, a number too large for 32
  // bits and a cut-off object. Each gives a new record with a count of 0 and no exception.
  for (const char* bad : {"", "[]", "{\"successiveWinCount\":\"x\"}", "{\"successiveWinCount\":99999999999}", "{"}) {
    EXPECT_EQ(AnalyticsLocalDataManager::FromJson(bad).successiveWinCount, 0) << bad;
  }
  plain.Remove("Analytics");
}

}  // namespace
}  // namespace game
