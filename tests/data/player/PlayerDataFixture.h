#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/player/LocationData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/net/HttpTransport.h"
#include "engine/time/WallClock.h"
#include "support/TempDir.h"

namespace game::test_support {

// A headless App on a temp data folder, so the player data runs on the real settings file and
// enciphered store. Restart() drops the App and makes a new one on the same folder: what the
// player data reads then is only what reached the disk.
class PlayerDataFixture : public ::testing::Test {
 protected:
  // 2025-01-01T00:00:00Z, the fake clock's default.
  static constexpr std::int64_t START_UNIX = 1'735'689'600;

  void SetUp() override {
    ResetProcessState();
    Boot();
  }
  void TearDown() override {
    app.reset();
    ResetProcessState();
  }

  static void ResetProcessState() {
    PlayerDataHooks::Get().Clear();
    ServerDataTable::MAX_LEVEL = 40;
    PlayerDataManager::deviceID.clear();
    PlayerDataManager::firstGameLaunchTick = 0;
    GeolocationSettings::Current() = GeolocationSettings{};
    PlayerStores::Install(nullptr);
  }

  // Makes the App; with `firstFrame` the player data's first frame has run when it returns.
  void Boot(bool firstFrame = true) {
    engine::AppConfig cfg = engine::AppConfig::Headless();
    cfg.dataDir = dir.Str();
    cfg.http = transport;
    app = std::make_unique<engine::App>(cfg);
    Clock().SetUnixSeconds(clockUnix);
    Clock().SetUtcOffset(std::chrono::minutes(offsetMinutes));
    if (firstFrame) StartPlayer();
  }
  void StartPlayer() {
    player = &PlayerDataManager::Instance();
    app->Step();
  }
  void Restart(bool firstFrame = true) {
    clockUnix = Clock().UnixSeconds();
    offsetMinutes = static_cast<int>(Clock().UtcOffset().count());
    player = nullptr;
    app.reset();
    PlayerDataManager::deviceID.clear();
    Boot(firstFrame);
  }

  engine::FakeWallClock& Clock() { return *app->FakeClock(); }
  engine::KeyValueStore& Plain() { return PlayerStores::Current().Plain(); }
  SecureStore& Secure() { return PlayerStores::Current().Secure(); }

  ::test::TempDir dir;
  std::shared_ptr<engine::HttpTransport> transport;
  std::int64_t clockUnix = START_UNIX;
  int offsetMinutes = 0;
  std::unique_ptr<engine::App> app;
  PlayerDataManager* player = nullptr;
};

}  // namespace game::test_support
