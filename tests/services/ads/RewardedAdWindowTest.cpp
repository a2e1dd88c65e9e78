/*
 * Plays a rewarded video in a real window. The outer test starts a virtual X display and runs this
 * same program again, filtered to the inner test, with a marker path in the environment. The inner
 * test writes that file once its window exists, then plays, closes and checks the payment. The
 * outer one uses the marker to tell a missing display from a real failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/AdPlaceholderView.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace game {
namespace {

// Set (to a marker file's path) only in the copy of this program that the window test starts
// under Xvfb.
constexpr const char* IN_XVFB = "CHIPFALL_AD_WINDOW_MARKER";

// Steps the windowed app in real time until pred holds or the seconds pass.
bool StepFor(engine::App& app, const std::function<bool()>& pred, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Checked before stepping, so a condition that already holds costs no frame.
    if (pred()) return true;
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One more look, since the last step may have met the condition just as the time ran out.
  return pred();
}

// The part that runs in the window. Outside Xvfb it has nothing to do.
TEST(RewardedAdInTheWindow, ShowsThePlaceholderVideoAndPaysOnce) {
  const char* marker = std::getenv(IN_XVFB);
  if (marker == nullptr) GTEST_SKIP() << "runs only under the window test below";
  engine::AppConfig config;
  config.headless = false;
  config.memorySettings = true;
  config.width = 360;
  config.height = 640;
  engine::App app(config);
  ASSERT_NE(app.GetWindow(), nullptr) << "no window";
  // Written only after the window check, so its presence proves that the display worked.
  std::ofstream(marker) << "window\n";

  AdNetworkManager& ads = AdNetworkManager::Instance();
  auto sdk = std::make_shared<SimulatedMediationSdk>();
  ASSERT_TRUE(sdk->showInWindow);
  sdk->videoSeconds = 0.5f;
  ads.SetMediationSdk(sdk);
  ads.AdNetworkInit();
  ASSERT_TRUE(StepFor(app, [&] { return ads.adNetwork->IsRewardedVideoReady(); }, 10));

  std::vector<bool> rewards;
  ads.ShowRewardAVIAd([&](bool r) { rewards.push_back(r); });
  AdPlaceholderView* view = sdk->Placeholder();
  ASSERT_NE(view, nullptr) << "the placeholder video is on screen";
  EXPECT_TRUE(view->GetEntity().IsActiveInTree());
  // The end of the countdown grants the reward inside the view, but the callback waits for the
  // close button.
  ASSERT_TRUE(StepFor(app, [&] { return view->rewardGranted; }, 10)) << "the countdown ends";
  EXPECT_TRUE(rewards.empty()) << "paid at the close";
  ASSERT_NE(view->closeButton.Get(), nullptr);
  view->closeButton.Get()->onClick.Invoke();
  ASSERT_TRUE(StepFor(app, [&] { return !rewards.empty(); }, 10));
  // The predicate is never true, so this runs the full half second and gives a second payment time
  // to show up.
  StepFor(app, [] { return false; }, 0.5);
  EXPECT_EQ(rewards, (std::vector<bool>{true})) << "paid once";
  EXPECT_EQ(sdk->Placeholder(), nullptr) << "the video is gone";
}

TEST(RewardedAdInTheWindow, UnderXvfb) {
  if (!test::HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  test::VirtualDisplay display;
  if (!display.Start()) GTEST_SKIP() << "no X server could be started";
  test::TempDir dir;
  const std::string marker = (dir.Path() / "window-opened").string();
  const std::string log = (dir.Path() / "run.log").string();
  // The link names the running executable, so the child is the same build.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // An inherited SDL video driver could keep the child from opening an X window, so it is removed.
  // Audio goes to the dummy driver, and leak detection is off for the child.
  const std::string command = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                              std::string(IN_XVFB) + "=" + marker + " DISPLAY=" + display.Name() + " " + self +
                              " --gtest_filter=RewardedAdInTheWindow.ShowsThePlaceholderVideoAndPaysOnce >" + log +
                              " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!std::filesystem::exists(marker)) GTEST_SKIP() << "no X server could be started:\n" << output;
  EXPECT_EQ(status, 0) << output;
  // Exit status 0 is not enough, because a skipped test also exits with 0. GoogleTest then reports
  // 0 tests passed, which this text does not match.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace game
