/*
 * Serves store pages from the loopback server and checks how MarketVersionChecker finds a version
 * in them and judges it against the running one. Check stores the page, creates a checker on an
 * entity of its own and steps the app until the answer is in; the server's handler reads the page
 * under the same mutex. Other tests cover two situations in which no request goes out, and call
 * the comparison and the page reading directly.
 */
#include "services/device/MarketVersionChecker.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "data/server/GlobalSetting.h"
#include "services/device/DeviceFixture.h"
#include "ui/framework/Banner.h"

namespace game {
namespace {

using State = MarketVersionChecker::VersionState;

// Label and version stand in separate nested elements after some filler, so the version has to be
// found by its place in the markup, not at the start of the page.
std::string Page(const std::string& version) {
  return "<html><body><div>Updated</div>" + std::string(300, ' ') +
         "<div>Current Version</div><span class=\"a\"><div><span class=\"b\">" + version +
         "</span></div></span></body></html>";
}

class StoreVersion : public test::DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    VorteGameSettings::MarketServerURL = server.Url("");
    server.Route("GET", "/store/apps/details", [this](const ::test::ServerRequest&, ::test::ServerReply& reply) {
      // The handler runs on a server thread and copies the current page for each request, so a new
      // case needs no new route.
      const std::lock_guard<std::mutex> lock(pageMutex);
      reply = page;
    });
  }
  void TearDown() override {
    // The test overwrites this global, and the base fixture does not restore it.
    GlobalSetting::ConfigData.AppVersion = "1.0.0";
    DeviceFixture::TearDown();
  }
  MarketVersionChecker& Check(const std::string& text, int status = 200) {
    {
      // The inner block releases the lock before the frames run. If it were held during StepUntil,
      // the handler would wait for it and no reply could arrive.
      const std::lock_guard<std::mutex> lock(pageMutex);
      page = {status, text, "text/html", {}};
    }
    // A new component for each case, so the ready flag cannot be left over from the case before.
    engine::Entity& holder = engine::Entity::Create("checker");
    MarketVersionChecker& checker = holder.AddComponent<MarketVersionChecker>();
    checker.Initialize();
    // Ready means answered, not understood: the flag is also expected after an error status and
    // after an oversized page.
    EXPECT_TRUE(StepUntil([&] { return checker.storeVersionReady; }));
    return checker;
  }
  std::mutex pageMutex;
  ::test::ServerReply page;
  static int Banners() { return BannerManager::Instance().OpenedBannerCount; }
};

// The running version is 1.2.3; the banner opens only for OldVersion.
TEST_F(StoreVersion, TheStoresVersionAgainstTheRunningOne) {
  Boot();
  app->RunFrames(2);
  // After the first scene has read the configuration file.
  GlobalSetting::ConfigData.AppVersion = "1.2.3";
  struct Case {
    std::string page;
    int status;
    State state;
    std::string storeVersion;
  };
  // The first three parts are compared as numbers: 1.10.0 is newer than 1.2.3 because 10 is above
  // 2, though it sorts lower as text. A fourth part is ignored and spaces are dropped. Too few
  // parts or a part that is no number gives None but keeps the text read, while a failed or
  // oversized reply leaves the text empty.
  const std::vector<Case> cases{
      {Page("1.10.0"), 200, State::OldVersion, "1.10.0"},
      {Page("1.3.0"), 200, State::OldVersion, "1.3.0"},
      {Page("1.2.3"), 200, State::EqualMarketVersion, "1.2.3"},
      {Page("1.2.3.7"), 200, State::EqualMarketVersion, "1.2.3.7"},
      {Page("1. 2. 4"), 200, State::OldVersion, "1.2.4"},
      {Page("1.2.2"), 200, State::None, "1.2.2"},
      {Page("0.9.9"), 200, State::None, "0.9.9"},
      {Page("1.2"), 200, State::None, "1.2"},
      {Page("1.x.9"), 200, State::None, "1.x.9"},
      {"<html>no version here</html>", 200, State::None, ""},
      {Page("9.9.9"), 503, State::None, ""},
      {Page("9.9.9") + std::string(MarketVersionChecker::MAX_PAGE_BYTES, ' '), 200, State::None, ""},
  };
  for (const Case& c : cases) {
    // Cut short because one of the pages is longer than MAX_PAGE_BYTES.
    SCOPED_TRACE(c.page.substr(0, 200));
    MarketVersionChecker& checker = Check(c.page, c.status);
    EXPECT_EQ(checker.CurrentVersionState, c.state);
    EXPECT_EQ(checker.GetStoreVersion(), c.storeVersion);
    // The same version handed in again, so no banner closes between the two counts.
    const int before = Banners();
    checker.versionReady(checker.storeVersion);
    EXPECT_EQ(Banners(), before + (c.state == State::OldVersion ? 1 : 0));
  }
  EXPECT_EQ(MarketVersionChecker::appBundleId, VorteGameSettings::BundleName);
  EXPECT_TRUE(server.LastRequest().path == "/store/apps/details");
}

TEST_F(StoreVersion, TheLevelEditorAndAnUnconfiguredStoreAskNothing) {
  Boot();
  app->RunFrames(2);
  const int before = server.RequestCount();
  // The scene type is set back before the second checker starts, so each checker has just one
  // reason to stay silent.
  SceneControlManager::Instance().CurrentSceneType = SceneType::MapTool;
  MarketVersionChecker& inEditor = engine::Entity::Create("a").AddComponent<MarketVersionChecker>();
  inEditor.Initialize();
  SceneControlManager::Instance().CurrentSceneType = SceneType::Lobby;
  VorteGameSettings::MarketServerURL.clear();
  MarketVersionChecker& unconfigured = engine::Entity::Create("b").AddComponent<MarketVersionChecker>();
  unconfigured.Initialize();
  // Gives a request time to reach the server, had one been sent.
  app->RunFrames(30);
  EXPECT_EQ(server.RequestCount(), before);
  // No value means that nothing was asked; an empty text would mean an answer without a version.
  EXPECT_FALSE(inEditor.GetStoreVersion().has_value());
  EXPECT_EQ(unconfigured.CurrentVersionState, State::None);
}

TEST(StoreVersionReading, AVersionSuppliedFromElsewhereIsCompared) {
  // The running version comes first, the store's second.
  EXPECT_EQ(MarketVersionChecker::Compare("1.2.3", "1.10.0"), State::OldVersion);
  // The second part decides: 2 is below 3, so the 9 after it does not count.
  EXPECT_EQ(MarketVersionChecker::Compare("1.3.0", "1.2.9"), State::None);
  EXPECT_EQ(MarketVersionChecker::Compare("1.2", "1.2.9"), State::None);
  EXPECT_EQ(MarketVersionChecker::ReadStoreVersion(Page("2.0.0"), "((("), "") << "a broken pattern reads nothing";
}

}  // namespace
}  // namespace game
