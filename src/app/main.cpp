#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtDump.h"
#include "EditorCommand.h"
#include "LevelTestCommand.h"
#include "LevelTools.h"
#include "PlayCommand.h"
#include "RunChoice.h"
#include "Startup.h"
#include "data/server/GlobalSetting.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataTable.h"
#include "editor/SceneMapTool.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Report.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/Window.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "ingame_ui/GameServices.h"
#include "services/analytics/AnalyticsInstall.h"
#include "services/device/PlatformStart.h"
#include "ui/scenes/GameScenes.h"

#ifndef CHIPFALL_VERSION
#define CHIPFALL_VERSION "0.0.0"
#endif

namespace {

volatile std::sig_atomic_t g_signalled = 0;

void OnSignal(int) { g_signalled = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  chipfall_app::LevelTestCommand levelTest = chipfall_app::TakeLevelTestCommand(args);
  chipfall_app::PlayCommand playCommand = chipfall_app::TakePlayCommand(args);
  chipfall_app::LevelCommand levelCommand = chipfall_app::TakeLevelCommand(args, playCommand.hasLevel);
  chipfall_app::EditorCommand editorCommand = chipfall_app::TakeEditorCommand(args);
  if (levelTest.hasLevelTest && (playCommand.hasLevel || !levelCommand.command.empty())) {
    levelTest.error = "flag --level-test is a command of its own; give one at a time";
  }
  for (const std::string* error : {&levelTest.error, &playCommand.error, &levelCommand.error, &editorCommand.error}) {
    if (error->empty()) continue;
    std::fprintf(stderr, "chipfall: %s\n\n%s", error->c_str(), engine::UsageText().c_str());
    return 2;
  }
  auto parsed = engine::ParseCommandLine(args);
  if (!parsed) {
    std::fprintf(stderr, "chipfall: %s\n\n%s", parsed.ErrorText().c_str(), engine::UsageText().c_str());
    return 2;
  }
  const engine::CommandLine& cl = *parsed;
  if (std::string both = chipfall_app::CommandsTogether(levelCommand, cl); !both.empty()) {
    std::fprintf(stderr, "chipfall: %s\n\n%s", both.c_str(), engine::UsageText().c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(engine::UsageText().c_str(), stdout);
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
    engine::App app(tools);  // the content folder and the seeded generator, no window
    return levelCommand.command == "check" ? chipfall_app::CheckLevels(levelCommand.path, levelCommand.strict)
                                           : chipfall_app::DumpLevelCommand(levelCommand.gid, levelCommand.path);
  }

  const chipfall_app::RunChoice run = chipfall_app::ChooseRun(cl, [] { return engine::Window::DisplayAvailable(); });
  if (!run.error.empty()) {
    std::fprintf(stderr, "chipfall: %s\n\n%s", run.error.c_str(), engine::UsageText().c_str());
    return 2;
  }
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

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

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
    engine::App app(config);
    // A window asked for that could not be opened: as where there is no display, the current
    // level is played headless to its end instead of running on for ever.
    windowFailed = !run.headless && app.Config().headless && run.frames < 0;
    if (!cl.dumpArtDir.empty()) {
      if (int problem = chipfall_app::ContentProblem(app)) return problem;
      game::InstallGameServices();
      return chipfall_app::DumpArtCommand(app, cl.dumpArtDir);
    }
    if (int problem = chipfall_app::StartGame(app)) return problem;
    game::StartPlatformServices();
    // The first scene starts the table load and moves on to the lobby.
    game::GameScenes::Register();
    app.Boot(editorCommand.editor ? game::SceneMapTool::SCENE_NAME : game::GameScenes::SCENE_FIRST_LOAD);
    report.exitReason = "quit";
    bool signalled = false;
    app.GetRuntime().AddHook(engine::Phase::Platform, [&app, &signalled] {
      if (g_signalled && !signalled) {
        signalled = true;
        app.RequestQuit();
      }
    });
    if (!app.Config().headless) {
      app.RunDesktop(run.frames);
    } else if (!windowFailed) {
      // As fast as possible on the fixed-step clock.
      while (!app.QuitRequested() && (run.frames < 0 || app.FrameCount() < run.frames)) app.Step();
      if (app.QuitRequested()) app.Step();  // the quit reaches the components, which save
    }
    if (signalled)
      report.exitReason = "signal";
    else if (!app.QuitRequested())
      report.exitReason = "frames";
    if (!chipfall_app::SaveAskedScreenshot(app, cl, report)) exitCode = 1;
    report.frames = app.FrameCount();
  }
  if (windowFailed && !editorCommand.editor) {
    std::fprintf(stderr, "chipfall: no window could be opened; playing the current level headless\n");
    chipfall_app::PlayCommand current;
    current.currentLevel = true;
    engine::CommandLine headless = cl;
    headless.headless = true;
    return chipfall_app::RunPlayCommand(current, "", headless);
  }
  if (int problem = chipfall_app::WriteAskedReport(cl, report, startUs)) return problem;
  return exitCode;
}
