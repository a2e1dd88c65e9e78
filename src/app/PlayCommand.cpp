/*
 * Parses the flags for playing one level and runs that level in an app of its own. RunPlayCommand
 * picks the app's settings from the flags and passes PlayLevel a callback that reads frame count,
 * verdict and screenshot while the app still exists; the report is written after the app is gone.
 * PlayLevel itself depends on its order: start the game, step one frame, install the tables,
 * confirm the level, then play.
 */
#include "PlayCommand.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "AutoPlayer.h"
#include "LevelTools.h"
#include "RunChoice.h"
#include "Startup.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Report.h"
#include "engine/platform/Window.h"
#include "engine/time/Time.h"
#include "ingame_ui/GameServices.h"
#include "play/LevelSeed.h"

namespace chipfall_app {

// As long as error is empty, args comes back holding just the arguments not taken here; on an
// error it is left unchanged.
PlayCommand TakePlayCommand(std::vector<std::string>& args) {
  PlayCommand cmd;
  std::vector<std::string> rest;
  bool hasScale = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--autoplay") {
      cmd.autoplay = true;
    } else if (a == "--meet-goals") {
      cmd.meetGoals = true;
    } else if (a == "--time-scale") {
      const std::string value = i + 1 < args.size() ? args[i + 1] : "";
      char* end = nullptr;
      const float scale = value.empty() ? 0.0f : std::strtof(value.c_str(), &end);
      // The empty test comes first because end is still null in that case. Writing !(scale > 0)
      // also turns away NaN, and isfinite turns away "inf" and values too large for a float; "0.5"
      // passes.
      if (value.empty() || end != value.c_str() + value.size() || !(scale > 0) || !std::isfinite(scale)) {
        cmd.error = "flag --time-scale needs a number above 0";
        return cmd;
      }
      cmd.timeScale = scale;
      hasScale = true;
      ++i;
    } else if (a == "--level" || a == "--moves" || a == "--attempt") {
      const std::string value = i + 1 < args.size() ? args[i + 1] : "";
      int number = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
      const bool level = a == "--level";
      const bool attempt = a == "--attempt";
      // The lowest value is 1 for --level and --attempt but 0 for --moves. A negative count is
      // thus refused, which keeps -1 free to mean that the level keeps its own moves.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
          number < (level || attempt ? 1 : 0)) {
        cmd.error = level     ? "flag --level needs a level number (1 or more)"
                    : attempt ? "flag --attempt needs a start number (1 or more)"
                              : "flag --moves needs a move count (0 or more)";
        return cmd;
      }
      if (level) {
        cmd.hasLevel = true;
        cmd.gid = number;
      } else if (attempt) {
        cmd.attempt = number;
      } else {
        cmd.moves = number;
      }
      ++i;
    } else {
      rest.push_back(a);
    }
  }
  if (cmd.autoplay && !cmd.hasLevel) {
    cmd.error = "flag --autoplay needs --level N";
    return cmd;
  }
  // Defaults stand for "not given" here: moves of -1 and an attempt of 1. So "--moves 0" does
  // count as given and needs --autoplay.
  if ((cmd.moves >= 0 || cmd.meetGoals || cmd.attempt != 1) && !cmd.autoplay) {
    cmd.error = cmd.meetGoals        ? "flag --meet-goals needs --autoplay"
                : cmd.attempt != 1 ? "flag --attempt needs --autoplay"
                                   : "flag --moves needs --autoplay";
    return cmd;
  }
  if (hasScale && !cmd.hasLevel) {
    cmd.error = "flag --time-scale needs --level N or --level-test";
    return cmd;
  }
  args = std::move(rest);
  return cmd;
}

int RunPlayCommand(const PlayCommand& play, const std::string& tablesPath, const engine::CommandLine& cl) {
  engine::AppConfig config = RunConfig(cl);
  const bool wantWindow = cl.windowed || cl.fullscreen;
  // Autoplay runs headless unless a window was asked for, and without a display every run does.
  // The display is queried only if the first two conditions leave it open.
  config.headless = cl.headless || (play.autoplay && !wantWindow) || !engine::Window::DisplayAvailable();
  config.fakeWallClock = config.headless;
  // A tool run reads and writes no saved data unless a data folder is named for it (its event
  // log is written there); the player's own current level, and a level the player plays in a
  // window (whose Quit leads to the lobby), play on the player's data.
  const bool playerInWindow = !config.headless && !play.autoplay;
  config.memorySettings = !play.currentLevel && !playerInWindow && cl.dataDir.empty();

  // Taken before the app is built, so the time handed to the report includes startup and loading.
  const std::int64_t startUs = engine::SteadyNowMicros();
  engine::RunReport report;
  AutoPlayer::Outcome outcome;
  int status = 0;
  AutoPlayer::Options options;
  options.printMoves = play.currentLevel;
  options.maxFrames = cl.frames;
  const int played = PlayLevel(config, play, tablesPath, options, outcome, [&](engine::App& app) {
    // Only a level played by hand in a window still has its frames to run here, since PlayLevel
    // set its autoplayer frame limit to 0. Autoplayed levels were already played by
    // AutoPlayer::Play.
    if (!config.headless && !(play.autoplay || play.currentLevel)) app.RunDesktop(cl.frames);
    report.frames = app.FrameCount();
    // A stop signal takes precedence over a verdict, and a run without either ended on its frames.
    // A stuck board then replaces whichever reason was chosen.
    report.exitReason = StopSignalled() ? "signal" : outcome.verdict.empty() ? "frames" : "quit";
    if (outcome.verdict == "stuck") {
      status = 3;
      report.exitReason = "error";
    }
    // A failed screenshot gives 1 even when a stuck board had already set 3.
    if (!SaveAskedScreenshot(app, cl, report)) status = 1;
  });
  // Tables or a level that failed to load end the command here, so no report is written for them.
  if (played != 0) return played;
  report.extra = outcome.ReportKeys();
  if (int problem = WriteAskedReport(cl, report, startUs)) return problem;
  return status;
}

// The app is local to this call, so it is gone on return, and anything needed from it has to be
// read inside after.
int PlayLevel(const engine::AppConfig& config, const PlayCommand& play, const std::string& tablesPath,
              AutoPlayer::Options options, AutoPlayer::Outcome& outcome, const std::function<void(engine::App&)>& after) {
  engine::App app(config);
  if (int problem = StartGame(app)) return problem;
  engine::Time::SetScale(play.timeScale);
  QuitOnStopSignal(app);
  // The player's data loads on the first frame and reads the cached tables again, so the
  // command's own tables are installed after it, or the level played would be the shipped one.
  app.Step();
  auto tables = LoadLevelTablesFrom(tablesPath);
  if (!tables) {
    std::fprintf(stderr, "chipfall: %s\n", tables.ErrorText().c_str());
    return 1;
  }
  game::InstallLevelTables(*tables);
  if (play.hasLevel) {
    // The loaded level is dropped; this only proves that the gid can be played, so a wrong number
    // gives a message and status 2 before play starts.
    if (auto level = game::MapData::LoadForPlay(play.gid); !level) {
      std::fprintf(stderr, "chipfall: %s\n", level.ErrorText().c_str());
      return 2;
    }
  }
  // 0 says that no level was named; it cannot clash with a real choice, as --level accepts only 1
  // and up.
  options.gid = play.hasLevel ? play.gid : 0;
  options.autoplay = play.autoplay || play.currentLevel;
  options.seed = config.seed;
  options.moves = play.moves;
  options.meetGoals = play.meetGoals;
  // The starts before this one, as a retry in the same app would have counted them.
  if (play.hasLevel) game::LevelSeed::CountStarts(play.gid, play.attempt - 1);
  // The player's own game in a window: the window's input reaches the board.
  if (!config.headless && !options.autoplay) options.maxFrames = 0;
  outcome = AutoPlayer::Play(app, options);
  // A play that reports an error returns before after is called, so the caller's callback sees
  // only apps whose play went through.
  if (!outcome.error.empty()) {
    std::fprintf(stderr, "chipfall: %s\n", outcome.error.c_str());
    return 2;
  }
  if (after) after(app);
  return 0;
}

}  // namespace chipfall_app
