#include "LevelTestCommand.h"

#include <cstdio>
#include <filesystem>

#include "AutoPlayer.h"
#include "LevelTools.h"
#include "Startup.h"
#include "board/model/LevelTables.h"
#include "editor/tools/SceneLevelTestToolStart.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/platform/Window.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace chipfall_app {

namespace {

using game::SceneLevelTestToolStart;

// The scene's form in the window, until its start button asks for a run or the window closes.
bool AwaitStartInWindow(engine::App& app) {
  engine::Entity& root = engine::Entity::Create("SceneLevelTestToolStart", nullptr, true);
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>().referenceResolution = {640, 960};
  SceneLevelTestToolStart::Create(root);
  while (!app.QuitRequested() && !SceneLevelTestToolStart::RunRequested) app.RunDesktop(app.FrameCount() + 1);
  return SceneLevelTestToolStart::RunRequested;
}

game::LevelTestResult Play(engine::App& app, int gid, std::uint64_t seed) {
  // The previous level's game scene goes first: a change to the scene already current does
  // nothing, and the next level would find the last one's finished board.
  game::SceneControlManager& scenes = game::SceneControlManager::Instance();
  if (scenes.CurrentSceneType == game::SceneType::Game) {
    scenes.RemoveCurrentScene();
    app.Step();
  }
  // Every level starts from the run's seed, so its verdict is the one a lone autoplay of it gives.
  engine::Random::Engine().Seed(seed);
  AutoPlayer::Options options;
  options.gid = gid;
  options.autoplay = true;
  options.seed = seed;
  const AutoPlayer::Outcome outcome = AutoPlayer::Play(app, options);
  game::LevelTestResult result;
  result.level = gid;
  if (!outcome.error.empty()) {
    result.verdict = "error";
    result.reason = outcome.error;
    return result;
  }
  result.verdict = outcome.verdict;
  result.reason = outcome.reason;
  result.movesUsed = outcome.movesUsed;
  result.score = outcome.score;
  result.stars = outcome.stars;
  return result;
}

}  // namespace

LevelTestCommand TakeLevelTestCommand(std::vector<std::string>& args) {
  LevelTestCommand cmd;
  std::vector<std::string> rest;
  bool rangeFlag = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* value = a == "--from" ? &cmd.from : a == "--to" ? &cmd.to : a == "--time-scale" ? &cmd.timeScale : nullptr;
    if (a == "--level-test") {
      cmd.hasLevelTest = true;
    } else if (value != nullptr) {
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        cmd.error = "flag " + a + " needs a value";
        return cmd;
      }
      *value = args[++i];
      rangeFlag = true;
    } else {
      rest.push_back(a);
    }
  }
  if (rangeFlag && !cmd.hasLevelTest) {
    cmd.error = "flags --from, --to and --time-scale need --level-test";
    return cmd;
  }
  args = std::move(rest);
  return cmd;
}

int RunLevelTestCommand(const LevelTestCommand& command, const engine::CommandLine& cl) {
  engine::AppConfig config = RunConfig(cl);
  config.headless = cl.headless || !engine::Window::DisplayAvailable();
  config.fakeWallClock = config.headless;
  config.memorySettings = cl.dataDir.empty();

  if (!command.from.empty()) SceneLevelTestToolStart::OnValueChangedInputStartLevel(command.from);
  if (!command.to.empty()) SceneLevelTestToolStart::OnValueChangedInputEndLevel(command.to);
  if (!command.timeScale.empty()) SceneLevelTestToolStart::OnValueChangedInputTimeScale(command.timeScale);

  engine::App app(config);
  if (int problem = StartGame(app)) return problem;
  app.Step();
  auto tables = LoadLevelTablesFrom("");
  if (!tables) {
    std::fprintf(stderr, "chipfall: %s\n", tables.ErrorText().c_str());
    return 1;
  }
  game::InstallLevelTables(*tables);

  if (config.headless) {
    if (!SceneLevelTestToolStart::OnPressTestStart()) {
      std::fprintf(stderr, "chipfall: a level test needs 1 <= --from <= --to and --time-scale above 0\n");
      return 2;
    }
  } else {
    game::GameScenes::Register();
    if (!AwaitStartInWindow(app)) return 0;
  }

  const int from = SceneLevelTestToolStart::TestStartLevel;
  const int to = SceneLevelTestToolStart::TestEndLevel;
  engine::Time::SetScale(SceneLevelTestToolStart::TestTimeScale);
  int status = 0;
  for (int gid = from; gid <= to && !app.QuitRequested(); ++gid) {
    game::LevelTestResult result = Play(app, gid, config.seed);
    if (result.verdict == "stuck") status = 3;
    std::printf("%s\n", SceneLevelTestToolStart::ResultLine(result).c_str());
    std::fflush(stdout);
    SceneLevelTestToolStart::AddResult(std::move(result));
  }
  engine::Time::SetScale(1);
  SceneLevelTestToolStart::RunRequested = false;

  auto folder = engine::DataFolder::Open(cl.dataDir);
  if (!folder) {
    std::fprintf(stderr, "chipfall: no data folder for the results: %s\n", folder.ErrorText().c_str());
    return 1;
  }
  const std::filesystem::path file = folder->Root() / std::string(SceneLevelTestToolStart::RESULT_FILE);
  if (auto written = SceneLevelTestToolStart::WriteResults(file); !written) {
    std::fprintf(stderr, "chipfall: %s\n", written.ErrorText().c_str());
    return 1;
  }
  std::printf("results: %s\n", file.string().c_str());
  return status;
}

}  // namespace chipfall_app
