/*
 * Works the level test tool through its window as a designer would: types a range of levels,
 * clicks start and watches the texts while the run goes on. The form's fields feed static members
 * of SceneLevelTestToolStart, a click on start sets its request flag, and the LevelTestRun owned
 * by the window takes over a few frames later, adding verdicts to the static result list. The test
 * first tries a reversed range, then plays levels 1 to 3 and compares the list on screen with
 * those results and with the written file.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "LevelTestCommand.h"
#include "Startup.h"
#include "editor/tools/LevelTestRun.h"
#include "editor/tools/SceneLevelTestToolStart.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/codec/Json.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "ui/framework/UIManager.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::VirtualDisplay;
namespace fs = std::filesystem;

// Queues the key down alone, with no key up; the caller must step the app for it to be handled.
void PushKey(SDL_Keycode key, SDL_Scancode code) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = key;
  ev.key.keysym.scancode = code;
  SDL_PushEvent(&ev);
}

// What a designer does with a field: click it, rub out what it holds, type the new value.
void TypeInto(engine::App& app, engine::InputField& field, const std::string& value) {
  window_test::ClickWithTheMouse(app, field.GetEntity());
  // End puts the caret behind the last character, so each Backspace removes one. Six rounds clear
  // up to six characters: "100" is gone after three, and the others find the field empty.
  for (int i = 0; i < 6; ++i) {
    PushKey(SDLK_END, SDL_SCANCODE_END);
    app.Step();
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    app.Step();
  }
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  // One byte less than the buffer is copied; the event was zeroed, so a terminator remains even
  // when the value is cut.
  std::strncpy(ev.text.text, value.c_str(), sizeof ev.text.text - 1);
  SDL_PushEvent(&ev);
  app.RunFrames(2);
}

// The path must name an existing child of the scene, because the returned reference is taken
// straight from it.
engine::Entity& Named(SceneLevelTestToolStart& scene, const char* path) {
  engine::Transform* found = scene.GetTransform().Find(path);
  EXPECT_NE(found, nullptr) << path;
  return found->GetEntity();
}

// The level test in its window: a start the settings refuse does nothing; a start the designer
// types and clicks plays the levels while the window stays, shows the level in play, lists every
// verdict as it comes and says when the run is done, with the results file written.
TEST(WindowLevelTest, TheRunShowsItsProgressAndResultsInTheWindowThatStays) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  const char* binary = std::getenv("CHIPFALL_BINARY");
  // The variable must be set, since its value is handed to LevelTestWindow below; without it the
  // test fails and is not skipped.
  ASSERT_NE(binary, nullptr);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  const ::test::TempDir data;
  engine::CommandLine cl;
  // The run's results file is expected in this temporary directory.
  cl.dataDir = data.Str();
  {
    const window_test::WindowScope scope(display.Name());
    engine::AppConfig config = window_test::WindowConfig();
    config.contentRequiredFile = chipfall_app::RequiredContentFile();
    engine::App app(config);
    ASSERT_EQ(chipfall_app::StartGame(app), 0);
    ASSERT_NE(app.GetWindow(), nullptr) << "the window opened";
    chipfall_app::LevelTestWindow window(app, cl, binary);
    app.RunFrames(5);
    auto* scene = engine::FindFirst<SceneLevelTestToolStart>();
    ASSERT_NE(scene, nullptr);
    // The run is borrowed from the window object, so the pointer is good only as long as that
    // object lives.
    LevelTestRun* run = window.Run();
    ASSERT_NE(run, nullptr);
    engine::Entity& start = Named(*scene, "LevelTestPanel/ButtonTestStart");

    TypeInto(app, *scene->InputStartLevel, "3");
    TypeInto(app, *scene->InputEndLevel, "2");
    // The typed values must have reached the static range, or the refusal below would prove
    // nothing about a start of 3 above an end of 2.
    EXPECT_EQ(SceneLevelTestToolStart::TestStartLevel, 3);
    EXPECT_EQ(SceneLevelTestToolStart::TestEndLevel, 2);
    window_test::ClickWithTheMouse(app, start);
    EXPECT_FALSE(SceneLevelTestToolStart::RunRequested) << "a start above the end is refused";
    EXPECT_FALSE(UIManager::Instance().IsModalLoading);
    EXPECT_FALSE(run->Running());

    TypeInto(app, *scene->InputStartLevel, "1");
    TypeInto(app, *scene->InputEndLevel, "3");
    fs::create_directories(test::ScreenshotDir());
    const fs::path form = test::ScreenshotDir() / "window_level_test_form.png";
    ASSERT_TRUE(app.SaveScreenshot(form.string()).Ok());
    // Pressed by hand in two single frames, because the flags must be read right after the
    // release; the click helper takes further frames.
    window_test::PushMouse(SDL_MOUSEMOTION, {0, 0});
    const engine::Rect r = engine::Canvas::ScreenRect(*start.GetRectTransform());
    const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    window_test::PushMouse(SDL_MOUSEBUTTONDOWN, p);
    app.Step();
    window_test::PushMouse(SDL_MOUSEBUTTONUP, p);
    app.Step();
    EXPECT_TRUE(SceneLevelTestToolStart::RunRequested);
    EXPECT_TRUE(UIManager::Instance().IsModalLoading) << "the start shows the waiting overlay";
    app.RunFrames(3);
    const fs::path loading = test::ScreenshotDir() / "window_level_test_loading.png";
    ASSERT_TRUE(app.SaveScreenshot(loading.string()).Ok());
    EXPECT_FALSE(run->Running()) << "the overlay shows first";
    // Waits for the hand-over from overlay to run, for at most 400 steps of 2 ms or more.
    for (int i = 0; i < 400 && !run->Running(); ++i) {
      app.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(run->Running());
    EXPECT_FALSE(UIManager::Instance().IsModalLoading) << "the run's own progress replaces it";
    EXPECT_EQ(scene->TextProgress->text, "Playing level 1 (1 of 3)...");
    EXPECT_TRUE(Named(*scene, "LevelTestPanel/DoingLevelTest").IsActive());
    const fs::path running = test::ScreenshotDir() / "window_level_test_running.png";
    ASSERT_TRUE(app.SaveScreenshot(running.string()).Ok());

    // The window keeps drawing while each level plays; the list grows as verdicts come.
    bool sawSecond = false;
    // Limited by the clock and not by frames, as the levels take real time to play. The loop also
    // ends on a quit request, so the assertions after it check which way it ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (run->FinishedRuns() == 0 && std::chrono::steady_clock::now() < deadline && !app.QuitRequested()) {
      const int before = app.FrameCount();
      app.Step();
      // A step that drew no frame would mean that the run holds up the window.
      ASSERT_EQ(app.FrameCount(), before + 1);
      // The flag lets this block run once, although the text stays for many frames.
      if (scene->TextProgress->text == "Playing level 2 (2 of 3)..." && !sawSecond) {
        sawSecond = true;
        EXPECT_EQ(SceneLevelTestToolStart::Results.size(), 1u);
        // A search backwards from position 0 can match only at the start, so this asks whether the
        // text begins with level 1's line.
        EXPECT_EQ(scene->TextResults->text.rfind("level 1: ", 0), 0u) << scene->TextResults->text;
        const fs::path second = test::ScreenshotDir() / "window_level_test_second_level.png";
        ASSERT_TRUE(app.SaveScreenshot(second.string()).Ok());
        window_test::ClickWithTheMouse(app, start);
        // The click takes frames, in which level 2 may finish: a start during the run would have
        // cleared the list, so level 1 must still head it.
        ASSERT_FALSE(SceneLevelTestToolStart::Results.empty()) << "a start during the run changes nothing";
        EXPECT_EQ(SceneLevelTestToolStart::Results.front().level, 1) << "a start during the run changes nothing";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(run->FinishedRuns(), 1) << "the run ended";
    EXPECT_TRUE(sawSecond);
    EXPECT_FALSE(app.QuitRequested()) << "the window stays";
    ASSERT_NE(app.GetWindow(), nullptr);
    app.RunFrames(5);
    // Asserted before the loop, which reads Results at 0, 1 and 2.
    ASSERT_EQ(SceneLevelTestToolStart::Results.size(), 3u);
    std::istringstream lines(scene->TextResults->text);
    std::string line;
    for (int gid = 1; gid <= 3; ++gid) {
      ASSERT_TRUE(std::getline(lines, line));
      // The line on screen must equal the one built from the stored result, and the results must
      // stand in level order.
      EXPECT_EQ(line, SceneLevelTestToolStart::ResultLine(SceneLevelTestToolStart::Results[gid - 1]));
      EXPECT_EQ(line.rfind("level " + std::to_string(gid) + ": win", 0), 0u) << line;
    }
    const fs::path file = data.Path() / "level-test.json";
    EXPECT_EQ(scene->TextProgress->text,
              "Level test done: 3 levels, 3 won, 0 lost\nResults: " + file.string());
    EXPECT_FALSE(Named(*scene, "LevelTestPanel/DoingLevelTest").IsActive());
    const fs::path done = test::ScreenshotDir() / "window_level_test_done.png";
    ASSERT_TRUE(app.SaveScreenshot(done.string()).Ok());
    EXPECT_GT(test::DistinctColours(done).value_or(0), 3u);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing with exceptions off turns a missing or malformed file into a value that is not an
    // object, which the next assertion catches.
    const engine::Json written = engine::Json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["levels"].size(), 3u);
    // Closed while the app still lives, and the run must have left an exit value of 0.
    EXPECT_EQ(window.Close(), 0);
  }
  // The range and the list are static, so the values typed here would otherwise carry over to the
  // next test in the process.
  SceneLevelTestToolStart::TestStartLevel = 1;
  SceneLevelTestToolStart::TestEndLevel = 100;
  SceneLevelTestToolStart::Results.clear();
}

}  // namespace
}  // namespace game
