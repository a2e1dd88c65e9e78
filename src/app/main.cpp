/*
 * Turns the command line into one of several runs and returns its exit status. Flags are checked
 * first, and a refused command line prints the usage and ends with 2. Then the first matching mode
 * wins: help, version, level test, play, level tools, headless autoplay, and last the ordinary run
 * with its own App. That run installs the game, boots a scene, steps it until a quit, a signal or
 * the frame limit, and then writes the screenshot and the report. If its window could not be
 * opened, it gives way to a headless play of the current level.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtDump.h"
#include "EditorCommand.h"
#include "Flags.h"
#include "LevelTestCommand.h"
#include "LevelTools.h"
#include "PlayCommand.h"
#include "RunChoice.h"
#include "Startup.h"
#include "data/server/GlobalSetting.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataTable.h"
#include "data/server/VorteGameSettings.h"
#include "editor/SceneMapTool.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Report.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/Window.h"
#include "engine/scene/Content.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "ingame_ui/GameServices.h"
#include "services/analytics/AnalyticsInstall.h"
#include "services/device/PlatformStart.h"
#include "ui/scenes/GameScenes.h"

#ifndef CHIPFALL_VERSION
#define CHIPFALL_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  chipfall_app::CatchStopSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string usage = chipfall_app::HelpText();
  auto refuse = [&usage](const std::string& error) {
    std::fprintf(stderr, "chipfall: %s\n\n%s", error.c_str(), usage.c_str());
    return 2;
  };
  // Runs first and on the full argument list, before the separate commands are read from it.
  if (std::string unknown = chipfall_app::UnknownFlag(args); !unknown.empty()) return refuse(unknown);
  chipfall_app::LevelTestCommand levelTest = chipfall_app::TakeLevelTestCommand(args);
  chipfall_app::PlayCommand playCommand = chipfall_app::TakePlayCommand(args);
  // Needs to know whether a level is to be played, so the play command must be read before this
  // one.
  chipfall_app::LevelCommand levelCommand = chipfall_app::TakeLevelCommand(args, playCommand.hasLevel);
  chipfall_app::EditorCommand editorCommand = chipfall_app::TakeEditorCommand(args);
  // With several faulty commands only the first error in this order is shown.
  for (const std::string* error : {&levelTest.error, &playCommand.error, &levelCommand.error, &editorCommand.error}) {
    if (!error->empty()) return refuse(*error);
  }
  auto parsed = engine::ParseCommandLine(args);
  if (!parsed) return refuse(parsed.ErrorText());
  const engine::CommandLine& cl = *parsed;
  // Checked ahead of --help and --version, so conflicting flags are refused even when one of those
  // is given. The display test is passed as a function and costs nothing unless it is called.
  if (std::string conflict = chipfall_app::FlagConflict(playCommand, levelCommand, levelTest, editorCommand, cl,
                                                        [] { return engine::Window::DisplayAvailable(); });
      !conflict.empty()) {
    return refuse(conflict);
  }
  if (cl.help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("chipfall %s\n", CHIPFALL_VERSION);
    return 0;
  }
  if (levelTest.hasLevelTest) return chipfall_app::RunLevelTestCommand(levelTest, cl);
  if (playCommand.hasLevel) return chipfall_app::RunPlayCommand(playCommand, levelCommand.path, cl);
  if (!levelCommand.command.empty()) {
    engine::AppConfig tools;
    tools.memorySettings = true;
    // Not used by name, but it must stay alive until the level command has returned.
    engine::App app(tools);  // the content folder and the seeded generator, no window
    return levelCommand.command == "check" ? chipfall_app::CheckLevels(levelCommand.path, levelCommand.strict)
                                           : chipfall_app::DumpLevelCommand(levelCommand.gid, levelCommand.path);
  }

  const chipfall_app::RunChoice run = chipfall_app::ChooseRun(cl, [] { return engine::Window::DisplayAvailable(); });
  if (!run.error.empty()) return refuse(run.error);
  // Autoplay would silently replace the editor with a played level, so this combination ends here.
  if (editorCommand.editor && run.autoplayCurrentLevel) {
    std::fprintf(stderr, "chipfall: --editor needs a display, or --headless with --frames\n");
    return 2;
  }
  if (!run.notice.empty()) std::fprintf(stderr, "chipfall: %s\n", run.notice.c_str());
  if (run.autoplayCurrentLevel) {
    chipfall_app::PlayCommand current;
    current.currentLevel = true;
    return chipfall_app::RunPlayCommand(current, "", cl);
  }

  engine::AppConfig config = chipfall_app::RunConfig(cl);
  config.headless = run.headless;
  config.fakeWallClock = false;
  config.http = std::make_shared<engine::CurlTransport>();
  chipfall_app::ApplyEditorCommand(editorCommand, cl, config);

  std::int64_t startUs = engine::SteadyNowMicros();
  engine::RunReport report;
  int exitCode = 0;
  bool windowFailed = false;
  {
    // The enclosing block ends this App before the fallback run further down starts and before the
    // report's wall time is taken.
    engine::App app(config);
    // A window asked for that could not be opened: as where there is no display, the current
    // level is played headless to its end instead of running on for ever.
    windowFailed = !run.headless && app.Config().headless && run.frames < 0;
    // The art dump needs the content and the hook tables but no level tables, store or analytics,
    // so it skips StartGame.
    if (!cl.dumpArtDir.empty()) {
      if (int problem = chipfall_app::ContentProblem(app)) return problem;
      game::InstallGameServices();
      return chipfall_app::DumpArtCommand(app, cl.dumpArtDir);
    }
    if (int problem = chipfall_app::StartGame(app)) return problem;
    if (editorCommand.editor) {
      game::VorteGameSettings::ContentServerToken =
          chipfall_app::EditorContentToken(editorCommand, engine::Content::Root());
    }
    game::StartPlatformServices();
    // The first scene starts the table load and moves on to the lobby.
    game::GameScenes::Register();
    app.Boot(editorCommand.editor ? game::SceneMapTool::SCENE_NAME : game::GameScenes::SCENE_FIRST_LOAD);
    // The default reason; the checks after the loop replace it with "signal" or "frames", and a
    // failed screenshot with "error".
    report.exitReason = "quit";
    chipfall_app::QuitOnStopSignal(app);
    // Asks the App and not the run choice, because the App falls back to headless when its window
    // fails.
    if (!app.Config().headless) {
      app.RunDesktop(run.frames);
    } else if (!windowFailed) {
      // As fast as possible on the fixed-step clock.
      while (!app.QuitRequested() && (run.frames < 0 || app.FrameCount() < run.frames)) app.Step();
      if (app.QuitRequested()) app.Step();  // the quit reaches the components, which save
    }
    // Tested before the quit, since a stop signal is passed to the App as a quit and would
    // otherwise be reported as an ordinary one.
    if (chipfall_app::StopSignalled())
      report.exitReason = "signal";
    else if (!app.QuitRequested())
      report.exitReason = "frames";
    // Must happen while the App still exists. A failure is remembered in exitCode instead of
    // returned, so the report is still written.
    if (!chipfall_app::SaveAskedScreenshot(app, cl, report)) exitCode = 1;
    report.frames = app.FrameCount();
  }
  if (windowFailed && !editorCommand.editor) {
    std::fprintf(stderr, "chipfall: no window could be opened; playing the current level headless\n");
    chipfall_app::PlayCommand current;
    current.currentLevel = true;
    // A copy with headless set, so that the second run does not try for a window again.
    engine::CommandLine headless = cl;
    headless.headless = true;
    return chipfall_app::RunPlayCommand(current, "", headless);
  }
  if (int problem = chipfall_app::WriteAskedReport(cl, report, startUs)) return problem;
  return exitCode;
}
