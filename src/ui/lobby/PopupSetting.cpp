/*
 * Runs the settings popup for both the lobby and the game: SetPopup stores where it was opened
 * from and picks the buttons to show, and closing reads that same value to decide about the advert
 * banner. The sound toggles are reversed: on means muted, so the stored option is the opposite of
 * the toggle. A change goes to the player data and the sound system at once and is saved in the
 * same call.
 */
#include "ui/lobby/PopupSetting.h"

#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "data/server/BuildNumber.h"
#include "data/server/GlobalSetting.h"
#include "data/server/IRVManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/audio/SoundFacility.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/device/AndroidNativeUtils.h"
#include "services/social/FacebookManager.h"
#include "ui/framework/PopupAppQuit.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupNewLobbyMessage.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

bool InLobby() {
  const SceneType scene = SceneControlManager::Instance().CurrentSceneType;
  return scene == SceneType::Lobby || scene == SceneType::Lobby_New;
}

}  // namespace

// Version 1.2, build 34 and hash ab12 give "Ver : 1.2-34.ab12".
std::string PopupSetting::VersionLine() {
  return "Ver : " + GlobalSetting::ConfigData.AppVersion + "-" + BuildNumber::GetJenkinsBuildVersion() + "." +
         BuildNumber::GetGitLashHash();
}

void PopupSetting::OnEnable() {
  Popup::OnEnable();
  // Reads the stored options again at each enabling, so the switches match changes made while the
  // popup was off.
  ShowSoundSwitches();
}

void PopupSetting::ShowSoundSwitches() {
  const PlayerDataManager& player = PlayerDataManager::Instance();
  const auto show = [](engine::Toggle* toggle, bool muted) {
    if (toggle == nullptr) return;
    // Set without notice, because a normal change would run the toggle handlers, which click and
    // save.
    toggle->SetIsOnWithoutNotify(muted);
    // A switch wired after it was made shows its picture as it stands.
    if (engine::Graphic* g = toggle->graphic.Get()) g->SetEnabled(muted);
  };
  show(ToggleSoundBGMButton.Get(), !player.IsOnSoundBGM);
  show(ToggleSoundEffectButton.Get(), !player.IsOnSoundEffect);
}

void PopupSetting::SetPopup(OptionMenuType menuType) {
  type = menuType;
  if (engine::Text* t = deviceID.Get()) t->text = PlayerDataManager::GetDeviceID();
  if (engine::Text* version = DebugBuildVersion.Get()) {
    if (engine::Entity* holder = version->GetEntity().Parent()) holder->SetActive(true);
    version->text = VersionLine();
  }
  const bool game = type == OptionMenuType::Game;
  if (engine::Entity* home = buttonHome.Get()) home->SetActive(!game);
  if (engine::Entity* quit = buttonQuit.Get()) quit->SetActive(game);
  if (engine::Entity* group = ObjGroupOption.Get()) group->GetTransform().SetLocalPosition({0, 0, 0});
  if (game && !ServerDataTable::Instance().IngameBanner && InLobby()) AdNetworkManager::Instance().ShowBanner();
  if (_type == OptionType::New) {
    // All are hidden first, so one stays visible: index 0 when adtest_type is "a", index 1 for any
    // other value, an empty one included.
    for (const auto& b : btnNewLobb) {
      if (engine::Entity* e = b.Get()) e->SetActive(false);
    }
    const std::size_t shown = PlayerDataManager::Instance().adtest_type == "a" ? 0 : 1;
    if (engine::Entity* e = btnNewLobb[shown].Get()) e->SetActive(true);
  }
}

void PopupSetting::OnToggleSoundBGMButton(bool changed) {
  SoundSFX::Play(SFXIndex::ButtonClick);
  PlayerDataManager& player = PlayerDataManager::Instance();
  // A toggle switched on arrives as true, stores false and sets the music volume to 0.
  player.IsOnSoundBGM = !changed;
  engine::SoundFacility::Get().SetMusicVolume(player.IsOnSoundBGM ? 1.0f : 0.0f);
  player.SaveOptionSound();
}

void PopupSetting::OnToggleSoundEffectButton(bool changed) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.IsOnSoundEffect = !changed;
  engine::SoundFacility& sound = engine::SoundFacility::Get();
  sound.SetEffectsEnabled(!changed);
  // Silences effects that are still sounding, which matters only when muting.
  if (changed) sound.StopAllEffects();
  player.SaveOptionSound();
  // After the switch, so turning the effects off makes no click.
  SoundSFX::Play(SFXIndex::ButtonClick);
}

void PopupSetting::OnPressButtonFacebook() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  FacebookManager& social = FacebookManager::Instance();
  // A logged-in player is logged out and the popup closes, with no online check on this path.
  if (social.IsLogin) {
    social.CallFBLogout();
    OnEventClose();
    return;
  }
  if (IRVManager::Instance().IsOnline()) {
    // The loading display goes up before the login starts; nothing in this method takes it down.
    UIManager::Instance().ShowLoading();
    social.CallFBLogin(AppEventManager::FacebookLoginFromWhere::Option_Popup);
  } else {
    PopupManager::Instance().Open(PopupType::PopupConnectionLost);
  }
}

void PopupSetting::OnPressTitle() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  PopupAppQuit::QuitApplication();
}

void PopupSetting::OnPressGameQuit() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  GameMain* gm = GameMain::main.Get();
  // While isFirstBoardSetting holds, the press ends after its click sound: the popup stays and the
  // game is not left.
  if (gm != nullptr && gm->isFirstBoardSetting) return;
  if (QBTimer::Instance().CheckBlockCollect()) OnEventClose();
  if (SceneControlManager::Instance().CurrentSceneType == SceneType::Game && gm != nullptr) gm->OnPressButtonExit();
}

void PopupSetting::OnPressCopyToClipboard() {
  AndroidNativeUtils::SetTextToClipboard(COPY_FORMAT_PREFIX + PlayerDataManager::GetDeviceID());
  AndroidNativeUtils::ShowToast(COPIED_TOAST);
}

void PopupSetting::OnPressHelpShiftFAQ() { ButtonLinkToCSUrl::OpenHelpPage(); }

void PopupSetting::OnClickChange(std::string lobby) { PopupNewLobbyMessage::SwitchLobby(lobby, EVENT_PLACE, true); }

void PopupSetting::OnEventClose() {
  // Copied before the base class closes the popup, so the check below does not depend on what
  // closing does to the member.
  const OptionMenuType shownFrom = type;
  Popup::OnEventClose();
  if (!ServerDataTable::Instance().IngameBanner && shownFrom == OptionMenuType::Game) {
    AdNetworkManager::Instance().HideBanner();
  }
}

}  // namespace game
