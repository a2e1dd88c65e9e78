#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "Startup.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "play/GameMain.h"
#include "ingame_ui/GameServices.h"
#include "engine/codec/Json.h"
#include "engine/time/Time.h"
#include "play/LevelSeed.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "ui/scenes/SceneControlManager.h"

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

// One level's start in the one-app run: played to its verdict, lost on too few moves, or quit
// with the quit popup's Quit part way through.
struct Step {
  enum Kind { Play, Lose, Quit };
  int gid;
  Kind kind = Play;
};

constexpr float TIME_SCALE = 3;
constexpr int QUIT_AFTER_FRAMES = 150;
constexpr int LOSE_MOVES = 1;

engine::Json ReadJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = engine::codec::ParseJson(ss.str());
  return j ? *j : engine::Json{};
}

// Levels 1 to 10 (and 13, 14) played one after another in one app on one data folder, with a
// quit that goes to the lobby, a replay of the quit level, a loss and its retry: each start reports
// what a lone run of the level reports, started from a copy of the data folder as it stood before
// that start (a second start of a level as a lone run's second start: a retry deals another board).
TEST(OneAppLevels, EveryStartPlaysAsALoneRunFromTheSameData) {
  // 14 after 13: a level started from a level's scene once began on a frame of another length
  // than one started first, and its board scale-in ended a frame early.
  const std::vector<Step> steps = {{1}, {2}, {3, Step::Quit}, {3}, {4}, {5, Step::Lose}, {5}, {6},
                                   {7}, {8}, {9},             {10}, {13}, {14}};
  test::TempDir scratch;
  const std::filesystem::path data = scratch.Path() / "data";
  std::filesystem::create_directories(data);
  engine::AppConfig config = Config();
  config.memorySettings = false;
  config.dataDir = data.string();
  config.contentRequiredFile = chipfall_app::RequiredContentFile();
  engine::App app(config);
  ASSERT_EQ(chipfall_app::StartGame(app), 0);
  engine::Time::SetScale(TIME_SCALE);
  app.Step();

  struct Played {
    Step step;
    int attempt;
    std::filesystem::path before;
    engine::Json report;
  };
  std::vector<Played> played;
  std::map<int, int> starts;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ": level " + std::to_string(step.gid));
    const std::filesystem::path before = scratch.Path() / ("before-" + std::to_string(i));
    std::filesystem::copy(data, before, std::filesystem::copy_options::recursive);
    chipfall_app::AutoPlayer::Options options;
    options.gid = step.gid;
    options.seed = SEED;
    if (step.kind == Step::Lose) options.moves = LOSE_MOVES;
    if (step.kind == Step::Quit) options.maxFrames = QUIT_AFTER_FRAMES;
    const chipfall_app::AutoPlayer::Outcome outcome = chipfall_app::AutoPlayer::Play(app, options);
    ASSERT_TRUE(outcome.error.empty()) << outcome.error;
    const int attempt = ++starts[step.gid];
    EXPECT_EQ(game::LevelSeed::Attempts(step.gid), attempt);
    if (step.kind == Step::Quit) {
      ASSERT_TRUE(outcome.verdict.empty()) << "quit before its verdict: " << Line(outcome);
      game::GameMain* gm = game::GameMain::main.Get();
      ASSERT_NE(gm, nullptr);
      gm->OnEventExit();
      game::SceneControlManager& scenes = game::SceneControlManager::Instance();
      for (int frame = 0; frame < 600 && (frame < 2 || scenes.IsChangingScene()); ++frame) app.Step();
      EXPECT_NE(scenes.CurrentSceneType, game::SceneType::Game) << "the quit left the game scene";
      continue;
    }
    if (step.kind == Step::Lose) {
      ASSERT_EQ(outcome.verdict, "lose") << Line(outcome);
    }
    played.push_back({step, attempt, before, outcome.ReportKeys()});
  }
  game::MapData::main.reset();

  for (std::size_t i = 0; i < played.size(); ++i) {
    const Played& p = played[i];
    SCOPED_TRACE("level " + std::to_string(p.step.gid) + ", start " + std::to_string(p.attempt));
    const std::filesystem::path report = scratch.Path() / ("lone-" + std::to_string(i) + ".json");
    std::string args = "--headless --level " + std::to_string(p.step.gid) + " --autoplay --time-scale 3 --seed " +
                       std::to_string(SEED) + " --attempt " + std::to_string(p.attempt) + " --data-dir " +
                       p.before.string() + " --report " + report.string();
    if (p.step.kind == Step::Lose) args += " --moves " + std::to_string(LOSE_MOVES);
    ASSERT_EQ(test::RunChipfall(args), 0) << args;
    const engine::Json lone = ReadJson(report);
    for (const char* key : {"level", "verdict", "reason", "moves_used", "score", "bonus_score", "stars"}) {
      EXPECT_EQ(p.report[key], lone[key]) << key;
    }
  }
}

}  // namespace
