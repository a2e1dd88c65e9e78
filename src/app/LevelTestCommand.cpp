/*
 * Plays a range of levels with the autoplayer and reports a line for each and a results file.
 * RunLevelTestCommand first passes the range and scale to the static state of
 * SceneLevelTestToolStart, then takes one of two ways. Headless, it loops over the levels through
 * PlayHere in this process; with a display, LevelTestWindow hands LevelTestRun callbacks that play
 * each level in a child process. Both ways end in WriteResultsFile, and the exit status is 1 for
 * unwritten results, 3 for a stuck level, else 0.
 */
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
#include "editor/tools/LevelTestRun.h"
#include "editor/tools/SceneLevelTestToolStart.h"
#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/app/CommandLine.h"
#include "engine/platform/Window.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/render/Camera.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/GameScenes.h"

namespace chipfall_app {

namespace {

using game::SceneLevelTestToolStart;

// The game's own binary, to play each level in a process of its own.
std::string SelfExecutable() {
  // On Linux this link points to the running binary, whatever name or folder it was started from.
  // A failed read gives an empty path.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

// Gives the child's flag a short number: 2 becomes "2" and 0.5 stays "0.5".
std::string ScaleText(float scale) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(scale));
  return buf;
}

// One level as a lone `--level N --autoplay` plays it, in a process of its own: each level starts
// from the same fresh state and seed, whatever the levels before it left behind.
game::LevelTestResult Play(const std::string& self, int gid, std::uint64_t seed, float timeScale,
                           const std::filesystem::path& scratch) {
  game::LevelTestResult result;
  result.level = gid;
  // Set first, so that the early returns below need to add just a reason.
  result.verdict = "error";
  const std::filesystem::path report = scratch / ("level-" + std::to_string(gid) + ".json");
  std::error_code ec;
  // A report left from before must not be read as this run's if the child ends without writing
  // one.
  std::filesystem::remove(report, ec);
  auto run = game::Command::Run(self, {"--level", std::to_string(gid), "--autoplay", "--headless", "--seed",
                                                    std::to_string(seed), "--time-scale", ScaleText(timeScale),
                                                    "--report", report.string()});
  if (!run) {
    result.reason = run.ErrorText();
    return result;
  }
  std::ifstream in(report);
  // Parsing without exceptions gives a discarded value for broken text, and a missing file gives
  // null; neither is an object, so both end in the "no report" branch.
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
  // The report of a run that stopped before its verdict has an empty one, which counts as an error
  // here, as in ResultOf.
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
  // Works on a copy, so the caller's config serves the next level unchanged. Clearing the folder
  // and keeping the settings in memory go together: they are what separates the level from the
  // player's save.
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
  // Zero means that the level was played and `outcome` is filled. Otherwise an empty outcome is
  // converted, which gives the verdict "error", and the reason is chosen from the code.
  if (const int problem = PlayLevel(config, play, "", AutoPlayer::Options{}, outcome)) {
    game::LevelTestResult result = ResultOf(gid, {});
    result.reason = problem == 2 ? "not in the level tables" : "the level tables cannot be read";
    return result;
  }
  return ResultOf(gid, outcome);
}

// Prints a finished level's line; true when it got stuck.
bool Report(const game::LevelTestResult& result) {
  std::printf("%s\n", SceneLevelTestToolStart::ResultLine(result).c_str());
  // Without the flush, output sent to a pipe or file could stay in the buffer for many levels.
  std::fflush(stdout);
  return result.verdict == "stuck";
}

// The run's results into the data folder; `shown` says where, or why they were not written.
bool WriteResultsFile(const engine::CommandLine& cl, std::string& shown) {
  auto folder = engine::DataFolder::Open(cl.dataDir);
  if (!folder) {
    shown = "no data folder for the results: " + folder.ErrorText();
    std::fprintf(stderr, "chipfall: %s\n", shown.c_str());
    return false;
  }
  const std::filesystem::path file = folder->Root() / std::string(SceneLevelTestToolStart::RESULT_FILE);
  if (auto written = SceneLevelTestToolStart::WriteResults(file); !written) {
    shown = written.ErrorText();
    std::fprintf(stderr, "chipfall: %s\n", shown.c_str());
    return false;
  }
  std::printf("results: %s\n", file.string().c_str());
  std::fflush(stdout);
  shown = "Results: " + file.string();
  return true;
}

}  // namespace

LevelTestCommand TakeLevelTestCommand(std::vector<std::string>& args) {
  LevelTestCommand cmd;
  // Without the command, --time-scale belongs to a lone level's autoplay.
  const bool asked = std::find(args.begin(), args.end(), "--level-test") != args.end();
  // The arguments are left untouched here, so a --time-scale among them is still there for the
  // parser of --level.
  if (!asked) {
    for (const std::string& a : args) {
      if (a == "--from" || a == "--to") cmd.error = "flags --from and --to need --level-test";
    }
    return cmd;
  }
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Points at the field that the flag fills, or null for an argument that is not one of the
    // three.
    std::string* value = a == "--from" ? &cmd.from : a == "--to" ? &cmd.to : a == "--time-scale" ? &cmd.timeScale : nullptr;
    if (a == "--level-test") {
      cmd.hasLevelTest = true;
    } else if (value != nullptr) {
      // A following "--" word is taken as the next flag, not as a value; "-5" would be taken as
      // the value. On this return `args` is still complete, because `rest` replaces it only at the
      // end. {"--level-test", "--from", "3", "--seed", "7"} gives from = "3" and leaves {"--seed",
      // "7"}.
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

  // The results path is tested before the first level, so a long run does not end with a file that
  // cannot be written. If the folder itself does not open, WriteResultsFile reports that at the
  // end.
  if (auto folder = engine::DataFolder::Open(cl.dataDir)) {
    const std::filesystem::path results = folder->Root() / std::string(SceneLevelTestToolStart::RESULT_FILE);
    if (engine::Status writable = engine::CheckOutputFile(results); !writable) {
      std::fprintf(stderr, "chipfall: %s\n", writable.ErrorText().c_str());
      return 2;
    }
  }
  // Flags that were not given are not passed on, so the tool's own values stand for them.
  if (!command.from.empty()) SceneLevelTestToolStart::OnValueChangedInputStartLevel(command.from);
  if (!command.to.empty()) SceneLevelTestToolStart::OnValueChangedInputEndLevel(command.to);
  if (!command.timeScale.empty()) SceneLevelTestToolStart::OnValueChangedInputTimeScale(command.timeScale);

  if (config.headless) {
    if (!SceneLevelTestToolStart::OnPressTestStart()) {
      std::fprintf(stderr, "chipfall: a level test needs 1 <= --from <= --to and --time-scale above 0\n");
      return 2;
    }
    // One stuck level sets 3 for the whole run and later levels do not clear it, but the range is
    // still played to its end. Failing to write the results takes precedence with 1.
    int status = 0;
    for (int gid = SceneLevelTestToolStart::TestStartLevel; gid <= SceneLevelTestToolStart::TestEndLevel; ++gid) {
      game::LevelTestResult result = PlayHere(gid, config, SceneLevelTestToolStart::TestTimeScale);
      if (Report(result)) status = 3;
      SceneLevelTestToolStart::AddResult(std::move(result));
    }
    SceneLevelTestToolStart::RunRequested = false;
    std::string shown;
    if (!WriteResultsFile(cl, shown)) return 1;
    return status;
  }
  // The app is declared before the window, so it outlives it; the window's closing still steps the
  // app. Frames are run one at a time so that a quit request is seen after each.
  engine::App app(config);
  if (int problem = StartGame(app)) return problem;
  LevelTestWindow window(app, cl, SelfExecutable());
  while (!app.QuitRequested()) app.RunDesktop(app.FrameCount() + 1);
  return window.Close();
}

// Must run after StartGame, on an app that is ready for entities. The result and finish callbacks
// hold `this`, so the window has to stay at its address while the run lives; Close destroys the
// run's entity.
LevelTestWindow::LevelTestWindow(engine::App& app, const engine::CommandLine& cl, std::string self)
    : app_(app), cl_(cl) {
  // The start's waiting overlay lives in the game's interface; its coin bar has no place here.
  game::GameScenes::CreateInterface();
  if (engine::Camera* coinBar = game::UIManager::Instance().CoinCurrencyCamera.Get()) {
    if (engine::Entity* bar = coinBar->GetEntity().Parent()) bar->SetActive(false);
  }
  engine::Entity& root = engine::Entity::Create("SceneLevelTestToolStart", nullptr, true);
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>().referenceResolution = {640, 960};
  SceneLevelTestToolStart::Create(root);
  // Held as checked references, so Close and Run find null if the scene has already destroyed the
  // entity or its component.
  root_ = &root;
  auto& run = root.AddComponent<game::LevelTestRun>();
  run_ = &run;
  std::error_code ec;
  // The process id keeps two tests running at the same time out of each other's reports.
  scratch_ = std::filesystem::temp_directory_path(ec) / ("chipfall-level-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch_, ec);
  const std::uint64_t seed = app.Config().seed;
  // Captures copies and not `this`, so playing a level depends on no member of the window. The
  // same seed goes to every level.
  run.playLevel = [self = std::move(self), seed, scratch = scratch_](int gid, float timeScale) {
    return Play(self, gid, seed, timeScale, scratch);
  };
  run.onResult = [this](const game::LevelTestResult& result) {
    if (Report(result)) status_ = 3;
  };
  // The text goes back to the run, while the success is kept for the exit status.
  run.onFinished = [this]() {
    std::string shown;
    written_ = WriteResultsFile(cl_, shown);
    return shown;
  };
}

// Covers a window dropped without an explicit Close; after one, the call returns at once.
LevelTestWindow::~LevelTestWindow() { Close(); }

game::LevelTestRun* LevelTestWindow::Run() const { return run_.Get(); }

int LevelTestWindow::Close() {
  // A second call repeats the exit status without writing or destroying again.
  if (closed_) return written_ ? status_ : 1;
  closed_ = true;
  // Closed in the middle of a run: what was played is kept.
  const game::LevelTestRun* run = run_.Get();
  // A finished run has written its file through onFinished, so this is for a run still going with
  // at least one result.
  if (run != nullptr && run->Running() && !SceneLevelTestToolStart::Results.empty()) {
    std::string shown;
    written_ = WriteResultsFile(cl_, shown);
  }
  // The level in play is waited for as the run goes.
  if (engine::Entity* root = root_.Get()) engine::Object::Destroy(root);
  // One more frame lets the destruction take effect before the folder that holds the child's
  // report is removed.
  app_.Step();
  std::error_code ec;
  std::filesystem::remove_all(scratch_, ec);
  SceneLevelTestToolStart::RunRequested = false;
  return written_ ? status_ : 1;
}

}  // namespace chipfall_app
