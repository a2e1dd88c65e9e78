/*
 * Runs the start-up download of the game tables against a loopback server: a version check, a
 * download of the tables that are out of date, and a saved record of the versions that arrived.
 * Some tests go through the network and step the app until replies come in; others hand a reply
 * straight to the loader's WaitNetwork methods to control order and content. The hooks, level
 * limit and table folder are shared by the whole process, so the fixture sets them up before a
 * test and resets them afterwards. Further tests cover the new-levels popup, the login record and
 * the social start-up.
 */
#include "data/server/GameDataLoadManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/GameDataLoadForFBManager.h"
#include "data/server/GlobalSetting.h"
#include "data/server/LocalDataManager.h"
#include "data/server/NetworkManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Content.h"
#include "support/GameServer.h"
#include "support/TempDir.h"

namespace game {
namespace {

// The quotes are part of the value sent, as TableInfoListValue puts them round the joined names.
const std::string ALL_TABLES = "\"game,map,coin,option,event,event_reward,collect,dynamic_suc,dynamic_try\"";

// A headless App on a temp folder talking to the loopback game server; the scene and popup hooks
// are recorded instead of reaching an interface.
class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot({});
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
    GlobalSetting::systemLanguageOverride = "en";
    // A static that a reply can raise, so it is put back to 40 here and in TearDown; several tests
    // count on 40 as the old limit.
    ServerDataTable::MAX_LEVEL = 40;
    LocalDataManager::SetDataFolder(*engine::DataFolder::At(dir.Path() / "cache"));
    Boot();
    ServerDataHooks& hooks = ServerDataHooks::Get();
    hooks.isLobbyScene = [this] { return inLobby; };
    hooks.isLoadingScene = [this] { return loadingScene; };
    hooks.openInfoPopup = [this](const std::string& title, const std::string& message, std::function<void()> close) {
      popups.push_back(title + "|" + message);
      closePopup = std::move(close);
    };
    hooks.reloadLobbyScene = [this] { ++lobbyReloads; };
    hooks.loadLobbyScene = [this] { ++lobbyLoads; };
  }
  void TearDown() override {
    app.reset();
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
    // The hooks hold lambdas that capture this fixture, so they must be gone before it is
    // destroyed.
    ServerDataHooks::Get().Clear();
    PlayerDataHooks::Get().Clear();
    LocalDataManager::SetDataFolder(std::nullopt);
    GlobalSetting::systemLanguageOverride.reset();
    ServerDataTable::MAX_LEVEL = 40;
    PlayerDataManager::deviceID.clear();
  }
  // Also serves as a restart inside a test: the old app is destroyed before the new one is made,
  // while dir and server live on, so files saved earlier are still there. player is fetched again
  // once the new app exists.
  void Boot() {
    app.reset();
    engine::AppConfig cfg = engine::AppConfig::Headless();
    cfg.dataDir = dir.Str();
    cfg.http = std::make_shared<engine::CurlTransport>();
    app = std::make_unique<engine::App>(cfg);
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    NetworkManager::Instance().URL = server.BaseUrl();
    player = &PlayerDataManager::Instance();
    app->Step();
  }
  // Replies come over a real connection while the app's frames are simulated, so each step sleeps
  // a millisecond to let them arrive. 5000 steps thus wait at least about 5 seconds, and pred gets
  // one last look after the final step.
  bool StepUntil(const std::function<bool()>& pred, int maxSteps = 5000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (pred()) return true;
      app->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // An answer counted by the server may not have reached the app yet; these extra frames let it be
  // taken and handled.
  void Settle(int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      app->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // One start-up's version check, and its download when one is sent.
  void RunVersionCheck() {
    // The check and the download both count as game_data: with before at 0, answer 1 is the check,
    // and a second request received once the frames have settled is the download.
    const int before = server.Answered("game_data");
    GameDataLoadManager::Instance().StartLoadData();
    ASSERT_TRUE(StepUntil([&] { return server.Answered("game_data") > before; }));
    Settle();
    if (server.Received("game_data").size() > static_cast<std::size_t>(before + 1)) {
      ASSERT_TRUE(StepUntil([&] { return server.Answered("game_data") > before + 1; }));
      Settle();
    }
  }
  int SavedVersion(const std::string& table) {
    auto record = LocalDataManager::GetTableVersion();
    if (!record) return -1;
    for (const auto& row : record->m_DATA_VERSION) {
      if (row.table_name == table) return row.table_version;
    }
    return -1;
  }
  // Builds the reply from JSON text with a single option row, so LimitReply(60) sets MAX_LEVEL to
  // 60 once the loader applies it.
  static ResPacketLoadGameTable LimitReply(int limit) {
    ResPacketLoadGameTable r;
    const std::string json =
        R"({"m_SPEC_OPTION":[{"option_id":"MAX_LEVEL","option_value":")" + std::to_string(limit) + R"("}]})";
    FromJson(*engine::codec::ParseJson(json), r);
    return r;
  }

  ::test::TempDir dir;
  ::test::GameServer server;
  // Declared after dir and server, so it is destroyed before the folder it writes to and the
  // server it talks to.
  std::unique_ptr<engine::App> app;
  PlayerDataManager* player = nullptr;
  // The hooks read these flags through this at each call, so a test can change the scene while the
  // app runs.
  bool inLobby = false;
  bool loadingScene = false;
  std::vector<std::string> popups;
  std::function<void()> closePopup;
  int lobbyReloads = 0;
  int lobbyLoads = 0;
};

TEST_F(StartupFixture, FirstStartAsksForEveryTableAndAnUpToDateStartForNone) {
  server.SetTableVersion("option", 3);
  RunVersionCheck();
  ASSERT_EQ(server.DownloadRequests(), std::vector<std::string>{ALL_TABLES});
  EXPECT_TRUE(LocalDataManager::ExistLocalTableFile("option"));
  EXPECT_TRUE(LocalDataManager::ExistLocalTableFile("game"));
  EXPECT_EQ(SavedVersion("option"), 3);

  RunVersionCheck();
  EXPECT_EQ(server.DownloadRequests().size(), 1u) << "every table is current and cached";

  GameDataLoadManager::Instance().allTableReload = true;
  RunVersionCheck();
  ASSERT_EQ(server.DownloadRequests().size(), 2u);
  EXPECT_EQ(server.DownloadRequests()[1], ALL_TABLES);
}

TEST_F(StartupFixture, AFailedDownloadIsAskedForAgainAtTheNextStart) {
  server.SetTableVersion("option", 1);
  server.SetTableVersion("map", 1);
  RunVersionCheck();
  // With only option raised, the next check finds map current and asks for option alone.
  server.SetTableVersion("option", 2);
  server.SetDownloadMode(::test::GameServer::Mode::Garbage);
  RunVersionCheck();
  ASSERT_EQ(server.DownloadRequests().size(), 2u);
  EXPECT_EQ(server.DownloadRequests()[1], "\"option\"");
  EXPECT_EQ(SavedVersion("option"), 1) << "the record keeps the version of the cached table";

  server.SetDownloadMode(::test::GameServer::Mode::Normal);
  // After the restart the new request rests on the saved record, which still says 1 against the
  // server's 2.
  Boot();
  RunVersionCheck();
  ASSERT_EQ(server.DownloadRequests().size(), 3u);
  EXPECT_EQ(server.DownloadRequests()[2], "\"option\"");
  EXPECT_EQ(SavedVersion("option"), 2);
  EXPECT_EQ(GlobalSetting::MapVersion, 1);
}

TEST_F(StartupFixture, EachDownloadSavesTheVersionsOfItsOwnCheck) {
  const auto versions = [](std::vector<PacketDataTableVersion> rows) {
    ResPacketCheckTableVersion r;
    r.m_DATA_VERSION = std::move(rows);
    return r;
  };
  const ResPacketCheckTableVersion first = versions({{1, "option", 5}});
  const ResPacketCheckTableVersion second = versions({{1, "option", 6}, {2, "coin", 4}});
  GameDataLoadManager& loader = GameDataLoadManager::Instance();
  // Calling the handler directly sends the download without a version request, so the first
  // game_data answer is the download itself.
  loader.WaitNetworkCheckTableVersion(&first);
  // The first download is answered but not yet taken when the second check goes out, and the
  // second one is answered later.
  for (int i = 0; i < 5000 && server.Answered("game_data") < 1; ++i) {
    // Sleeps without stepping, since Step would let the app take the reply too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(server.Answered("game_data"), 1);
  // Leaves 300 ms in which the first reply can be handled and checked before the second is
  // answered.
  server.SetDelay("game_data", std::chrono::milliseconds(300));
  loader.WaitNetworkCheckTableVersion(&second);

  ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(dir.Path() / "cache" / "TableVersion.txt"); }));
  EXPECT_EQ(SavedVersion("option"), 5) << "the first reply carries the first check's table";
  EXPECT_EQ(SavedVersion("coin"), -1);
  ASSERT_TRUE(StepUntil([&] { return server.Answered("game_data") >= 2; }));
  Settle();
  EXPECT_EQ(server.DownloadRequests(), (std::vector<std::string>{"\"option\"", "\"option,coin\""}));
  EXPECT_EQ(SavedVersion("option"), 6);
  EXPECT_EQ(SavedVersion("coin"), 4);
}

TEST_F(StartupFixture, ADownloadOfAnOlderCheckAfterANewerOneIsDropped) {
  const auto check = [](std::uint64_t serial, int option) {
    GameDataLoadManager::DownloadCheck c;
    c.serial = serial;
    c.serverVersions.m_DATA_VERSION = {{1, "option", option}};
    c.wanted = {"option"};
    return c;
  };
  GameDataLoadManager& loader = GameDataLoadManager::Instance();
  ResPacketLoadGameTable newer = LimitReply(60), older = LimitReply(50);
  loader.WaitNetworkLoadSpecCommonTable(&newer, check(2, 6));
  loader.WaitNetworkLoadSpecCommonTable(&older, check(1, 5));
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 60) << "the older reply must not take the tables back";
  EXPECT_EQ(SavedVersion("option"), 6);
  ResPacketLoadGameTable later = LimitReply(70);
  // Dropping 1 after 2 leaves the loader ready for 3: a higher serial is applied as usual.
  loader.WaitNetworkLoadSpecCommonTable(&later, check(3, 7));
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 70);
  EXPECT_EQ(SavedVersion("option"), 7);
}

TEST_F(StartupFixture, NoReplyOrNoVersionsDownloadsNothing) {
  GameDataLoadManager::Instance().WaitNetworkCheckTableVersion(nullptr);
  // The temporary lives to the end of this statement, so the pointer is good during the call and
  // not after it.
  GameDataLoadManager::Instance().WaitNetworkCheckTableVersion(std::make_unique<ResPacketCheckTableVersion>().get());
  Settle(10);
  EXPECT_TRUE(server.DownloadRequests().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "cache" / "TableVersion.txt"));
}

TEST_F(StartupFixture, ThePopupAnnouncesNewLevelsByTheRules) {
  // The popup needs a higher limit and either all levels cleared or a level at most 20 below the
  // old limit: from 40, level 20 gets it and 19 does not. With all cleared, the level also moves
  // from 40 to 41 and AllLevelCleared is dropped.
  struct Case {
    const char* name;
    bool allCleared;
    std::int32_t level, oldLimit, newLimit;
    bool popup;
    std::int32_t levelAfter;
  };
  const std::vector<Case> cases = {
      {"all cleared, the next level opens", true, 40, 40, 60, true, 41},
      {"near the old limit", false, 25, 40, 60, true, 25},
      {"exactly 20 below", false, 20, 40, 60, true, 20},
      {"far below the old limit", false, 19, 40, 60, false, 19},
      {"no growth", false, 39, 40, 40, false, 39},
      {"all cleared, no new level", true, 40, 40, 40, false, 40},
  };
  for (const Case& c : cases) {
    popups.clear();
    inLobby = true;
    // Applying a reply overwrites MAX_LEVEL and can change the player's level, so each row sets up
    // its whole state again.
    player->AllLevelCleared = c.allCleared;
    player->CurrentLevelNo = c.level;
    ServerDataTable::MAX_LEVEL = c.oldLimit;
    ResPacketLoadGameTable reply = LimitReply(c.newLimit);
    GameDataLoadManager::Instance().WaitNetworkLoadSpecCommonTable(&reply);
    Settle(3);
    EXPECT_EQ(popups.size(), c.popup ? 1u : 0u) << c.name;
    EXPECT_EQ(player->CurrentLevelNo, c.levelAfter) << c.name;
    if (c.popup) {
      EXPECT_EQ(popups[0], "New levels!|New levels have arrived. Keep playing!") << c.name;
    }
    if (c.allCleared && c.popup) {
      EXPECT_FALSE(player->AllLevelCleared) << c.name;
    }
  }
}

TEST_F(StartupFixture, ThePopupWaitsForTheLobbyAndRebuildsItWhenClosed) {
  player->AllLevelCleared = true;
  player->CurrentLevelNo = 40;
  ResPacketLoadGameTable reply = LimitReply(60);
  // 40 here against a new limit of 60 is what makes the close callback reload the lobby.
  GameDataLoadManager::Instance().LobbyLoadedLevelBallCount = 40;
  GameDataLoadManager::Instance().WaitNetworkLoadSpecCommonTable(&reply);
  Settle(10);
  EXPECT_TRUE(popups.empty()) << "not before the lobby shows";
  inLobby = true;
  Settle(3);
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_TRUE(closePopup);
  closePopup();
  EXPECT_EQ(lobbyReloads, 1) << "the lobby was built for 40 levels, now there are 60";
}

TEST_F(StartupFixture, AReplyWhileTheLobbyIsStillLoadingOpensNoPopup) {
  // Level 30 is within 20 of the old limit and would get the popup, so the loading scene is what
  // holds it back.
  player->CurrentLevelNo = 30;
  inLobby = true;
  loadingScene = true;
  ResPacketLoadGameTable reply = LimitReply(60);
  GameDataLoadManager::Instance().WaitNetworkLoadSpecCommonTable(&reply);
  Settle(5);
  EXPECT_TRUE(popups.empty());
}

TEST_F(StartupFixture, MovingToTheLobbyRecordsTheLoginAndTheDailyStatusOnANewDay) {
  int dailyEvents = 0;
  ServerDataHooks::Get().sendDailyPlayerStatus = [&] { ++dailyEvents; };
  GameDataLoadManager::Instance().MoveToLobbyScene();
  EXPECT_EQ(dailyEvents, 0) << "no earlier login";
  EXPECT_EQ(lobbyLoads, 1);
  app->FakeClock()->AdvanceSeconds(3600);
  GameDataLoadManager::Instance().MoveToLobbyScene();
  EXPECT_EQ(dailyEvents, 0) << "the same day";
  // A full day more lands on another date whatever the hour, which is what triggers the event.
  app->FakeClock()->AdvanceSeconds(86400);
  GameDataLoadManager::Instance().MoveToLobbyScene();
  EXPECT_EQ(dailyEvents, 1);
  EXPECT_EQ(app->Settings().GetInt(GameDataLoadManager::KEY_LAST_LOGIN_TIME, 0),
            static_cast<int>(app->FakeClock()->UnixSeconds()));
}

TEST_F(StartupFixture, ASocialStartUpWithoutARecordRetriesWithBackOffAndThenGivesUp) {
  bool loggedIn = false;
  ServerDataHooks::Get().isSocialLogin = [&] { return loggedIn; };
  // The server answers without a record, so the asks go on until their limit is reached.
  server.SetMode("canvas/load", ::test::GameServer::Mode::Empty);
  GameDataLoadForFBManager& fb = GameDataLoadForFBManager::Instance();
  fb.StartLoadData();
  ASSERT_TRUE(StepUntil([&] { return server.Answered("game_data") >= 1; }));
  Settle(30);
  ASSERT_EQ(server.DownloadRequests(), std::vector<std::string>{"\"coin, game, map, option, item\""});
  EXPECT_TRUE(server.Received("canvas/load").empty()) << "nothing before the login";
  loggedIn = true;
  std::vector<int> askedAtFrame;
  ASSERT_TRUE(StepUntil(
      [&] {
        // The condition runs once before each step, so a request is noted with the frame in which
        // it is first seen. As the asks lie a pause apart, adding one entry at a time is enough.
        const auto n = server.Received("canvas/load").size();
        if (n > askedAtFrame.size()) askedAtFrame.push_back(app->FrameCount());
        return lobbyLoads > 0;
      },
      20000));
  EXPECT_EQ(fb.userDataRequests, GameDataLoadForFBManager::MAX_USER_DATA_REQUESTS);
  EXPECT_EQ(server.Received("canvas/load").size(),
            static_cast<std::size_t>(GameDataLoadForFBManager::MAX_USER_DATA_REQUESTS));
  ASSERT_EQ(askedAtFrame.size(), static_cast<std::size_t>(GameDataLoadForFBManager::MAX_USER_DATA_REQUESTS));
  for (std::size_t k = 1; k < askedAtFrame.size(); ++k) {
    // A fixed 60 frames per second: the pause before ask k+1 is RetryDelay(k+1) seconds at least.
    const int frames = static_cast<int>(GameDataLoadForFBManager::RetryDelay(static_cast<int>(k) + 1) * 60);
    // At least, not exactly: the time a reply takes adds frames to the pause.
    EXPECT_GE(askedAtFrame[k] - askedAtFrame[k - 1], frames) << "ask " << k + 1;
  }
  EXPECT_EQ(lobbyLoads, 1);
}

TEST_F(StartupFixture, ASocialStartUpWithoutALoginOpensTheLobbyAfterTheLoginWait) {
  ServerDataHooks::Get().isSocialLogin = [] { return false; };
  GameDataLoadForFBManager::Instance().StartLoadData();
  ASSERT_TRUE(StepUntil([&] { return server.Answered("game_data") >= 1; }));
  const int startFrame = app->FrameCount();
  // A fixed 60 frames per second: the wait is LOGIN_WAIT_S seconds, then the lobby opens.
  ASSERT_TRUE(
      StepUntil([&] { return lobbyLoads > 0; }, static_cast<int>(GameDataLoadForFBManager::LOGIN_WAIT_S * 60) + 300));
  // The wait may have begun before startFrame was read, so one second, 60 frames, is allowed for.
  EXPECT_GE(app->FrameCount() - startFrame, static_cast<int>(GameDataLoadForFBManager::LOGIN_WAIT_S * 60) - 60);
  EXPECT_TRUE(server.Received("canvas/load").empty()) << "no record is asked for without a login";
  Settle(10);
  EXPECT_EQ(lobbyLoads, 1);
}

TEST_F(StartupFixture, ASocialStartUpWithARecordLoadsItAndMovesOn) {
  ServerDataHooks::Get().isSocialLogin = [] { return true; };
  GameDataLoadForFBManager::Instance().StartLoadData();
  ASSERT_TRUE(StepUntil([&] { return lobbyLoads > 0; }));
  EXPECT_EQ(server.Received("canvas/load").size(), 1u);
  EXPECT_EQ(player->CurrentLevelNo, 12);
}

TEST(VersionCheck, WantedTablesAndTheListText) {
  ResPacketCheckTableVersion server;
  server.m_DATA_VERSION = {{1, "coin", 3}, {2, "option", 2}};
  ResPacketCheckTableVersion cached;
  cached.m_DATA_VERSION = {{1, "coin", 3}, {2, "option", 1}};
  EXPECT_EQ(GameDataLoadManager::TableInfoListValue({"coin", "option"}), "\"coin,option\"");
  // 4 + 1 + 6 characters and the two quotes.
  EXPECT_EQ(GameDataLoadManager::TableInfoListValue({"coin", "option"}).size(), 13u);
  EXPECT_EQ(GameDataLoadManager::TableInfoListValue({}), "\"\"");

  ResPacketLoadGameTable reply;
  // The reply names only the coin member, so coin takes the server's version 3 and option keeps
  // the cached 1, which still differs from the server's 2 at the next check.
  reply.presentMembers = {"m_SPEC_COIN"};
  ResPacketCheckTableVersion kept =
      GameDataLoadManager::VersionsAfterDownload(server, cached, {"coin", "option"}, &reply);
  ASSERT_EQ(kept.m_DATA_VERSION.size(), 2u);
  EXPECT_EQ(kept.m_DATA_VERSION[0].table_version, 3);
  EXPECT_EQ(kept.m_DATA_VERSION[1].table_version, 1) << "the option table did not arrive";
  // option is now named but its array holds no rows, so its version stays at 1 instead of going to
  // 2.
  reply.presentMembers = {"m_SPEC_COIN", "m_SPEC_OPTION"};
  kept = GameDataLoadManager::VersionsAfterDownload(server, cached, {"coin", "option"}, &reply);
  ASSERT_EQ(kept.m_DATA_VERSION.size(), 2u);
  EXPECT_EQ(kept.m_DATA_VERSION[1].table_version, 1) << "an empty option array is no option table";
}

}  // namespace
}  // namespace game
