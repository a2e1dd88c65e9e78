/*
 * Checks the settings popup from the gear button that opens it to the settings, scene changes, ads
 * and links its controls act on. Most tests open it through the same helper and then call the
 * popup's handlers or flip its toggles directly. The player data, ad manager, server table and
 * link platform are shared, so tests put back values or handlers they replaced. The last test uses
 * its own application to check what reaches the settings file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/audio/SoundFacility.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "engine/platform/Platform.h"
#include "services/device/DeviceLinks.h"
#include "support/TempDir.h"
#include "ui/Recorders.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/PanelButtons.h"
#include "ui/lobby/PopupSetting.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

class SettingsTest : public test::InterfaceTest {
 protected:
  // Goes through a real gear button, so the choice of popup kind and form is made by the game's
  // code. The argument says where the gear sits, which decides between the home and the quit
  // button.
  PopupSetting& OpenFromGear(UIOptionButton::OptionMenuType from = UIOptionButton::OptionMenuType::Lobby) {
    engine::Entity& e = engine::Entity::Create("Gear", nullptr, true);
    auto& gear = e.AddComponent<UIOptionButton>();
    gear.optionMenuType = from;
    gear.OnPressMainButton();
    auto* popup = dynamic_cast<PopupSetting*>(Popups().CurrentPopup.Get());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  PlayerDataManager& player = PlayerDataManager::Instance();
};

TEST_F(SettingsTest, TheGearOpensTheSettingsKindOfThePlayersLobby) {
  struct Case {
    bool newLobbyPlayer;
    PopupType kind;
    PopupSetting::OptionType option;
  };
  // The flag reads the other way round from what one might expect: false opens PopupSettingLobby
  // with the New option, true opens PopupSetting with Basic.
  for (const Case c : {Case{false, PopupType::PopupSettingLobby, PopupSetting::OptionType::New},
                       Case{true, PopupType::PopupSetting, PopupSetting::OptionType::Basic}}) {
    player.FirstNewLobbyPlayer(c.newLobbyPlayer);
    PopupSetting& popup = OpenFromGear();
    EXPECT_EQ(Popups().CurrentPopupType, c.kind);
    EXPECT_EQ(popup._type, c.option);
    EXPECT_TRUE(popup.enableBackBlockingClose);
    EXPECT_EQ(popup.deviceID->text, PlayerDataManager::GetDeviceID());
    EXPECT_TRUE(popup.buttonHome->IsActive());
    EXPECT_FALSE(popup.buttonQuit->IsActive());
    EXPECT_EQ(popup.DebugBuildVersion->text, PopupSetting::VersionLine());
    EXPECT_EQ(popup.btnNewLobb[0]->IsActive(), c.option == PopupSetting::OptionType::New);
    EXPECT_FALSE(popup.btnNewLobb[1]->IsActive());
    // Closed before the next case, so that CurrentPopup is the popup of that case and not a
    // leftover.
    Popups().Close();
  }
  player.FirstNewLobbyPlayer(false);
}

TEST_F(SettingsTest, TheSwitchesShowAndSaveTheSoundSettings) {
  player.IsOnSoundBGM = false;
  player.IsOnSoundEffect = true;
  PopupSetting& popup = OpenFromGear();
  // The toggles are the inverse of the stored flags, so code that touches either side must negate:
  // IsOnSoundBGM false shows as a toggle that is on.
  EXPECT_TRUE(popup.ToggleSoundBGMButton->IsOn()) << "on means muted";
  EXPECT_FALSE(popup.ToggleSoundEffectButton->IsOn());
  const int clicks = Plays(SFXIndex::ButtonClick);
  popup.ToggleSoundBGMButton->SetIsOn(false);
  EXPECT_TRUE(player.IsOnSoundBGM);
  // The default of -1 tells a missing key from a stored 0 or 1, so this proves that the toggle
  // wrote the value.
  EXPECT_EQ(PlayerDataManager::Stores().Plain().GetInt("SoundBGM", -1), 1);
  EXPECT_EQ(Plays(SFXIndex::ButtonClick), clicks + 1);
  // Effects off: no click; on again: a click.
  popup.ToggleSoundEffectButton->SetIsOn(true);
  EXPECT_FALSE(player.IsOnSoundEffect);
  EXPECT_EQ(PlayerDataManager::Stores().Plain().GetInt("SoundEffect", -1), 0);
  EXPECT_EQ(Plays(SFXIndex::ButtonClick), clicks + 1);
  // The click follows the setting after the change, not before it: muting effects is silent, while
  // unmuting is heard and brings the count to clicks + 2.
  popup.ToggleSoundEffectButton->SetIsOn(false);
  EXPECT_TRUE(player.IsOnSoundEffect);
  EXPECT_EQ(Plays(SFXIndex::ButtonClick), clicks + 2);
}

TEST_F(SettingsTest, ChangingTheLayoutReloadsTheLobbyAndDropsPendingBlocks) {
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  player.adtest_type = "a";
  player._getCollectCnt = 7;
  PopupSetting& popup = OpenFromGear();
  // Gives the popup time to finish opening before its picture is taken.
  Seconds(0.8f);
  EXPECT_GT(Screenshot("popup_setting_lobby.png"), 30u);
  // Choosing the layout already in use does nothing: the pending count stays at 7 and no scene
  // change starts.
  popup.OnClickChange("a");
  EXPECT_EQ(player._getCollectCnt, 7);
  EXPECT_FALSE(SceneControlManager::Instance().IsChangingScene());
  popup.OnClickChange("b");
  EXPECT_EQ(player.adtest_type, "b");
  EXPECT_EQ(player._getCollectCnt, 0);
  EXPECT_TRUE(SceneControlManager::Instance().IsChangingScene());
  // Exactly one event is expected, so the first, unchanged choice must not have been reported
  // either.
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"UI_AB"}));
  AppEventManager::Instance().SetSink(nullptr);
  player.adtest_type = "a";
}

TEST_F(SettingsTest, TheGameFormShowsTheAdBannerInTheLobbyAndItsCloseHidesIt) {
  auto sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  ads.SetMediationSdk(sdk);
  // The SDK is set before the start-up call, which then gets a few frames to complete before a
  // banner is requested.
  ads.AdNetworkInit();
  app.RunFrames(5);
  SceneControlManager& scenes = SceneControlManager::Instance();
  const SceneType scene = scenes.CurrentSceneType;
  // Only the scene type is set and no lobby is loaded; the old value is restored at the end.
  scenes.CurrentSceneType = SceneType::Lobby;
  PopupSetting& popup = OpenFromGear(UIOptionButton::OptionMenuType::Game);
  EXPECT_FALSE(popup.buttonHome->IsActive());
  EXPECT_TRUE(popup.buttonQuit->IsActive());
  app.RunFrames(3);
  EXPECT_TRUE(sdk->bannerVisible);
  popup.OnEventClose();
  // The banner's state is read a few frames after the close, as it was after the opening.
  app.RunFrames(3);
  EXPECT_FALSE(sdk->bannerVisible);
  scenes.CurrentSceneType = scene;
  ads.SetMediationSdk(nullptr);
}

// In a level the gear lets a selected booster go only on an idle board; the settings open either
// way.
TEST_F(SettingsTest, TheGearCancelsABoosterOnlyOnAQuietBoard) {
  engine::Entity& level = engine::Entity::Create("GameMain", nullptr);
  GameMain& gm = level.AddComponent<GameMain>();
  // Adding the component makes it the current GameMain, which is how the gear finds the board
  // without being handed it.
  ASSERT_EQ(GameMain::main.Get(), &gm);
  int cancelled = 0;
  const int id = UIManager::Instance().eventCancelBooster.Add([&cancelled] { ++cancelled; });
  for (const bool falling : {true, false}) {
    SCOPED_TRACE(falling);
    engine::BusyCounter::Token token;
    // The token marks the board as falling for as long as it lives. It ends with the loop pass, so
    // the second pass starts on an idle board with an empty token.
    if (falling) token = gm.gravity.Hold();
    OpenFromGear(UIOptionButton::OptionMenuType::Game);
    // The counter is not reset between passes: it stays 0 while blocks fall and becomes 1 on the
    // quiet board.
    EXPECT_EQ(cancelled, falling ? 0 : 1);
    EXPECT_TRUE(Popups().IsOpenPopupNow());
    Popups().Close();
  }
  // The handler refers to a local counter, so it must be removed before the test returns.
  UIManager::Instance().eventCancelBooster.Remove(id);
  engine::Object::Destroy(&level);
  app.RunFrames(1);
}

TEST_F(SettingsTest, HelpOpensNothingWithoutAHelpPage) {
  std::vector<std::string> opened;
  // The opener records addresses instead of launching a browser and reports success with a default
  // status. It holds a reference to a local list, hence the reset to nullptr at the end.
  DeviceLinks::Platform().SetUrlOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return engine::Status{};
  });
  PopupSetting& popup = OpenFromGear();
  // The first press comes before the test sets a help address, so the opener must not be called at
  // all.
  popup.OnPressHelpShiftFAQ();
  EXPECT_TRUE(opened.empty());
  ServerDataTable::Instance().faqCsUrl = "https://help.example/faq";
  popup.OnPressHelpShiftFAQ();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example/faq"}));
  ServerDataTable::Instance().faqCsUrl.clear();
  DeviceLinks::Platform().SetUrlOpener(nullptr);
}

TEST_F(SettingsTest, QuitInTheSettingsQuitsTheApplication) {
  PopupSetting& popup = OpenFromGear();
  popup.OnPressTitle();
  app.RunFrames(1);
  EXPECT_TRUE(app.QuitRequested());
}

// The switches are written through to the settings file, so a new run finds them.
TEST(SettingsStore, TheSoundSwitchesSurviveARestart) {
  ::test::TempDir dir;
  engine::AppConfig config = engine::AppConfig::Headless(720, 1280);
  config.dataDir = dir.Str();
  {
    // The inner scope destroys the first application before the second is built. Both use the same
    // data folder, so the values can only pass between them through what was saved there.
    engine::App app(config);
    PlayerDataManager& player = PlayerDataManager::Instance();
    app.Step();
    // The switch must start as on, otherwise finding it off after the restart would prove nothing.
    ASSERT_TRUE(player.IsOnSoundBGM);
    player.IsOnSoundBGM = false;
    player.IsOnSoundEffect = false;
    player.SaveOptionSound();
  }
  engine::App again(config);
  // The manager is requested before the frame is stepped, in the same order as in the first run,
  // so that it exists when that frame runs.
  PlayerDataManager::Instance();
  again.Step();
  EXPECT_FALSE(PlayerDataManager::Instance().IsOnSoundBGM);
  EXPECT_FALSE(PlayerDataManager::Instance().IsOnSoundEffect);
}

}  // namespace
}  // namespace game
