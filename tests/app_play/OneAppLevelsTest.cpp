#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "play/GameMain.h"
#include "ingame_ui/GameServices.h"

namespace {

constexpr std::uint64_t SEED = 7;

engine::AppConfig Config() {
  engine::AppConfig config;
  config.memorySettings = true;
  config.headless = true;
  config.fakeWallClock = true;
  config.seed = SEED;
  return config;
}

void Prepare() {
  game::InstallGameServices();
  game::GlobalSetting::LoadConfigData();
  game::ServerDataTable::Instance().LoadTableFromLocalFile();
  auto tables = game::LoadLevelTables();
  ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
  game::InstallLevelTables(*tables);
}

std::string Line(const chipfall_app::AutoPlayer::Outcome& o) {
  return std::to_string(o.gid) + " " + o.verdict + " " + o.reason + " moves " + std::to_string(o.movesUsed) +
         " score " + std::to_string(o.score) + " stars " + std::to_string(o.stars);
}

chipfall_app::AutoPlayer::Outcome PlayIn(engine::App& app, int gid) {
  chipfall_app::AutoPlayer::Options options;
  options.gid = gid;
  options.seed = SEED;
  return chipfall_app::AutoPlayer::Play(app, options);
}

// A second level started in the app that played the first (the way back where no lobby exists
// starts one from the game scene) plays in a game scene made anew: the finished scene's level
// controller, verdict and board are gone, and the run reaches the new level's own verdict.
TEST(OneAppLevels, ASecondLevelStartedFromAFinishedGameScenePlaysInANewOne) {
  engine::App app(Config());
  Prepare();
  const chipfall_app::AutoPlayer::Outcome first = PlayIn(app, 1);
  ASSERT_EQ(first.verdict, "win") << Line(first);
  const engine::Ref<game::GameMain> finished(game::GameMain::main.Get());
  ASSERT_NE(finished.Get(), nullptr);
  ASSERT_TRUE(finished->isGameResult);

  const chipfall_app::AutoPlayer::Outcome second = PlayIn(app, 2);
  EXPECT_EQ(finished.Get(), nullptr) << "the finished level's controller is gone";
  game::GameMain* gm = game::GameMain::main.Get();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(game::MapData::main);
  EXPECT_EQ(game::MapData::main->gid, 2);
  EXPECT_EQ(second.gid, 2);
  EXPECT_TRUE(second.verdict == "win" || second.verdict == "lose") << Line(second);
  EXPECT_GT(second.swaps, 0) << "the new level was played, not read off the old one";
  EXPECT_EQ(second.movesUsed, gm->usedMoveCount);
  game::MapData::main.reset();
}

}  // namespace
