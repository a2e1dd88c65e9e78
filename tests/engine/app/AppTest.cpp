/*
 * Runs a headless app against temporary folders and checks three things: settings outlive the app
 * or are kept some other way when their file cannot be used, injected app events reach components
 * in order, and the run loops stop where they should. Storage tests control the app's lifetime
 * with blocks, because what matters happens when it is opened on a folder that an earlier app or
 * the test has prepared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/storage/EncipheredSettings.h"
#include "support/TempDir.h"

namespace engine {
namespace {

AppConfig InDir(const test::TempDir& dir) {
  AppConfig c = AppConfig::Headless();
  c.dataDir = dir.Str();
  return c;
}

TEST(AppStorage, SettingsSurviveARestartOfTheApp) {
  test::TempDir dir;
  {
    // The block destroys this app before the second one opens the same folder, so the values read
    // later must have come from disk.
    App app(InDir(dir));
    app.Settings().SetInt("coins", 250);
    ASSERT_NE(app.Secure(), nullptr);
    app.Secure()->SetInt("paid", 3);
  }
  App again(InDir(dir));
  EXPECT_EQ(again.Settings().GetInt("coins"), 250);
  EXPECT_EQ(again.Secure()->GetInt("paid"), 3);
}

TEST(AppStorage, AnUnreadableSettingsFileIsMovedAsideNotLost) {
  test::TempDir dir;
  {
    std::ofstream junk(dir.Path() / "settings.db", std::ios::binary);
    // The text is 51 bytes long; the size check further down relies on that to show that the file
    // was moved whole.
    junk << "this is not a database, but it is the player's file";
  }
  App app(InDir(dir));
  app.Settings().SetInt("fresh", 1);
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    // Names ending in the database's "-wal" and "-shm" companions share the prefix, so they are
    // left out to count just the main file.
    if (e.path().filename().string().rfind("settings.db.unreadable-", 0) == 0 &&
        e.path().filename().string().find("-wal") == std::string::npos &&
        e.path().filename().string().find("-shm") == std::string::npos) {
      ++aside;
      EXPECT_EQ(std::filesystem::file_size(e.path()), 51u);
    }
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(app.Settings().GetInt("fresh"), 1);
}

// /proc refuses new files even to root, where a read-only temporary folder would not.
TEST(AppStorage, AFolderThatRefusesFilesKeepsSettingsInMemoryAndSaysSo) {
  if (!std::filesystem::is_directory("/proc")) GTEST_SKIP() << "no /proc";
  std::vector<std::string> errors;
  // Stays installed until the app's block has closed, so errors logged while it shuts down are
  // counted as well.
  LogSink previous = SetLogSink([&errors](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  {
    AppConfig c = AppConfig::Headless();
    c.dataDir = "/proc";
    App app(c);
    app.Settings().SetInt("coins", 7);
    EXPECT_EQ(app.Settings().GetInt("coins"), 7);
  }
  SetLogSink(std::move(previous));
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(errors[0].find("/proc is not writable"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];
  // Nothing was there to set aside, so the message must not claim that a file was moved.
  EXPECT_EQ(errors[0].find("moved"), std::string::npos) << errors[0];
  EXPECT_FALSE(std::filesystem::exists("/proc/settings.db"));
}

struct PauseProbe : Component {
  std::vector<std::string> seen;
  void OnAppPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnAppFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void OnAppQuit() override { seen.push_back("quit"); }
};

TEST(AppEvents, InjectedPauseFocusAndQuitArriveNextFrameInOrder) {
  AppConfig c = AppConfig::Headless();
  c.memorySettings = true;
  App app(c);
  auto& probe = Entity::Create("probe").AddComponent<PauseProbe>();
  // Focus is dropped before pausing, and the probe must hear blur before pause. Both calls just
  // queue the change: nothing is seen until the next step.
  app.SetFocus(false);
  app.SetPaused(true);
  EXPECT_TRUE(probe.seen.empty());
  app.Step();
  app.SetPaused(false);
  app.RequestQuit();
  app.Step();
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
  EXPECT_TRUE(app.QuitRequested());
}

TEST(AppLoops, RunUntilStopsAtThePredicateOrTheLimit) {
  AppConfig c = AppConfig::Headless();
  c.memorySettings = true;
  App app(c);
  // The predicate holds at frame 10, well before the limit. The second run never succeeds and uses
  // up its 5 frames, giving 15, and one second adds 60 more for 75.
  EXPECT_TRUE(app.RunUntil([&] { return app.FrameCount() >= 10; }, 100));
  EXPECT_EQ(app.FrameCount(), 10);
  EXPECT_FALSE(app.RunUntil([] { return false; }, 5));
  EXPECT_EQ(app.FrameCount(), 15);
  app.RunSeconds(1.0f);
  EXPECT_EQ(app.FrameCount(), 75);
}

}  // namespace
}  // namespace engine
