#include "LevelTestCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "AutoPlayer.h"
#include "PlayCommand.h"
#include "Startup.h"
#include "editor/tools/Command.h"
#include "editor/tools/SceneLevelTestToolStart.h"
#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/app/CommandLine.h"
#include "engine/platform/Window.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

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

// The game's own binary, to play each level in a process of its own.
std::string SelfExecutable() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::string ScaleText(float scale) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(scale));
  return buf;
}

// One level as a lone `--level N --autoplay` plays it, in a process of its own: each level starts
// from the same fresh state and seed, whatever the levels before it left behind.
game::LevelTestResult Play(int gid, std::uint64_t seed, float timeScale, const std::filesystem::path& scratch) {
  game::LevelTestResult result;
  result.level = gid;
  result.verdict = "error";
  const std::filesystem::path report = scratch / ("level-" + std::to_string(gid) + ".json");
  std::error_code ec;
  std::filesystem::remove(report, ec);
  auto run = game::Command::Run(SelfExecutable(), {"--level", std::to_string(gid), "--autoplay", "--headless", "--seed",
                                                    std::to_string(seed), "--time-scale", ScaleText(timeScale),
                                                    "--report", report.string()});
  if (!run) {
    result.reason = run.ErrorText();
    return result;
  }
  std::ifstream in(report);
  const engine::Json j = in ? engine::Json::parse(in, nullptr, false) : engine::Json();
  std::filesystem::remove(report, ec);
  if (!j.is_object() || !j.contains("verdict")) {
    result.reason = run->exitCode == 2 ? "not in the level tables" : "no report (exit status " + std::to_string(run->exitCode) + ")";
    return result;
  }
  result.verdict = j.value("verdict", "");
  result.reason = j.value("reason", "");
  result.movesUsed = j.value("moves_used", 0);
  result.score = j.value("score", 0);
  result.stars = j.value("stars", 0);
  if (result.verdict.empty()) result.verdict = "error";
  return result;
}

game::LevelTestResult ResultOf(int gid, const AutoPlayer::Outcome& outcome) {
  game::LevelTestResult result;
  result.level = gid;
  result.verdict = outcome.verdict.empty() ? "error" : outcome.verdict;
  result.reason = outcome.reason;
  result.movesUsed = outcome.movesUsed;
  result.score = outcome.score;
  result.stars = outcome.stars;
  return result;
}

// One level as a lone `--level N --autoplay --headless` plays it, in this process: a fresh app on
// fresh data in memory, so no clear of the test reaches the player's save and each level starts
// from the same data whatever the levels before it did.
game::LevelTestResult PlayHere(int gid, const engine::AppConfig& base, float timeScale) {
  engine::AppConfig config = base;
  config.dataDir.clear();
  config.headless = true;
  config.fakeWallClock = true;
  config.memorySettings = true;
  PlayCommand play;
  play.hasLevel = true;
  play.gid = gid;
  play.autoplay = true;
  play.timeScale = timeScale;
  AutoPlayer::Outcome outcome;
  if (const int problem = PlayLevel(config, play, "", AutoPlayer::Options{}, outcome)) {
    game::LevelTestResult result = ResultOf(gid, {});
    result.reason = problem == 2 ? "not in the level tables" : "the level tables cannot be read";
    return result;
  }
  return ResultOf(gid, outcome);
}

}  // namespace

LevelTestCommand TakeLevelTestCommand(std::vector<std::string>& args) {
  LevelTestCommand cmd;
  // Without the command, --time-scale belongs to a lone level's autoplay.
  const bool asked = std::find(args.begin(), args.end(), "--level-test") != args.end();
  if (!asked) {
    for (const std::string& a : args) {
      if (a == "--from" || a == "--to") cmd.error = "flags --from and --to need --level-test";
    }
    return cmd;
  }
  std::vector<std::string> rest;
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
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return cmd;
}

int RunLevelTestCommand(const LevelTestCommand& command, const engine::CommandLine& cl) {
  engine::AppConfig config = RunConfig(cl);
  config.headless = cl.headless || !engine::Window::DisplayAvailable();
  config.fakeWallClock = config.headless;
  config.memorySettings = cl.dataDir.empty();

  if (auto folder = engine::DataFolder::Open(cl.dataDir)) {
    const std::filesystem::path results = folder->Root() / std::string(SceneLevelTestToolStart::RESULT_FILE);
    if (engine::Status writable = engine::CheckOutputFile(results); !writable) {
      std::fprintf(stderr, "chipfall: %s\n", writable.ErrorText().c_str());
      return 2;
    }
  }
  if (!command.from.empty()) SceneLevelTestToolStart::OnValueChangedInputStartLevel(command.from);
  if (!command.to.empty()) SceneLevelTestToolStart::OnValueChangedInputEndLevel(command.to);
  if (!command.timeScale.empty()) SceneLevelTestToolStart::OnValueChangedInputTimeScale(command.timeScale);

  std::unique_ptr<engine::App> window;
  if (config.headless) {
    if (!SceneLevelTestToolStart::OnPressTestStart()) {
      std::fprintf(stderr, "chipfall: a level test needs 1 <= --from <= --to and --time-scale above 0\n");
      return 2;
    }
  } else {
    window = std::make_unique<engine::App>(config);
    if (int problem = StartGame(*window)) return problem;
    if (!AwaitStartInWindow(*window)) return 0;
  }

  std::error_code ec;
  const std::filesystem::path scratch = std::filesystem::temp_directory_path(ec) / ("chipfall-level-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch, ec);
  const int from = SceneLevelTestToolStart::TestStartLevel;
  const int to = SceneLevelTestToolStart::TestEndLevel;
  int status = 0;
  for (int gid = from; gid <= to; ++gid) {
    if (window && window->QuitRequested()) break;
    // The window's own app stays open beside the runs, so there each level plays in a process of
    // its own; headless, every level plays here.
    game::LevelTestResult result = window ? Play(gid, config.seed, SceneLevelTestToolStart::TestTimeScale, scratch)
                                          : PlayHere(gid, config, SceneLevelTestToolStart::TestTimeScale);
    if (result.verdict == "stuck") status = 3;
    std::printf("%s\n", SceneLevelTestToolStart::ResultLine(result).c_str());
    std::fflush(stdout);
    SceneLevelTestToolStart::AddResult(std::move(result));
    // The scene lists the verdict before the next level starts.
    if (window) window->RunDesktop(window->FrameCount() + 1);
  }
  std::filesystem::remove_all(scratch, ec);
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
