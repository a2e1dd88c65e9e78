/*
 * Per-frame polling, application callbacks and button presses enter here and are sent on to
 * popups, scenes, the store and analytics. The paths meet in a few shared flags: IsModalLoading
 * mutes the back key while the store is awaited, and IsAppPause pairs a pause with its resume. The
 * add-coin button stays disabled from the press until OffPopupShopCoin, which the coin shop's
 * close callback runs. Scene objects are reached through references that are checked before use,
 * so a missing badge, camera or overlay is skipped.
 */
#include "ui/framework/UIManager.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/GameDataLoadManager.h"
#include "data/server/IRVManager.h"
#include "data/server/NetRequests.h"
#include "data/server/ServerDataTable.h"
#include "data/server/VorteGameSettings.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/PopupStarterPack.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "ingame_ui/CPanelGameUI.h"
#include "play/GameMain.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/QBSingular.h"
#include "services/device/MarketVersionChecker.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIModalLoading.h"
#include "ui/lobby/ScrollManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

constexpr const char* SHOP_PLACE_TOP_BAR = "1. Top Bar";

bool IsCoinShop(PopupType type) {
  return type == PopupType::PopupShopCoin || type == PopupType::PopupCoinDoubleShop ||
         type == PopupType::PopupCoinShop2;
}

// Every popup of the coin shop entry: closed by the back key, over the blocker, nothing else.
void OpenEntryPopup(PopupType type, PopupManager::Callback close = {}) {
  PopupManager::Instance().Open(type, true, std::move(close));
}

}  // namespace

void UIManager::OnCreate() {
  MonoSingleton<UIManager>::OnCreate();
  StoreURL = std::string(STORE_PAGE) + VorteGameSettings::BundleName;
}

void UIManager::OnStart() { StartRoutine(InitRoutine()); }

engine::Routine UIManager::InitRoutine() {
  // Until this is set, OnAppPause ignores both pause and resume.
  IsInit = true;
  ShowDoubleShopCoinAlarm(PlayerDataManager::Instance().EnabledDoubleShopCoin);
  co_await engine::Seconds{1};
  UpdateStoreVersionCheck();
}

void UIManager::UpdateStoreVersionCheck() {
  engine::Entity& holder = engine::Entity::Create("");
  // The checker gets a holder of its own, marked persistent so that it is not tied to the current
  // scene.
  holder.MarkPersistent();
  MarketVersionChecker& checker = holder.AddComponent<MarketVersionChecker>();
  VersionChecker = &checker;
  checker.Initialize();
}

void UIManager::OnUpdate() { CheckBackKey(); }

// One press does one thing, tried in this order: the current popup, the quit popup in the lobby, a
// waiting booster, then the game's exit. While the loading overlay is up the press is dropped.
void UIManager::CheckBackKey() {
  if (!engine::Input::BackPressed() || IsModalLoading) return;
  PopupManager& popups = PopupManager::Instance();
  if (popups.CurrentPopupType != PopupType::PopupNone) {
    if (Popup* popup = popups.CurrentPopup.Get()) {
      // A popup that refuses the back key still uses up the press, so nothing behind it reacts.
      // Only when the popup reference is empty does the press fall through to the scene.
      if (!popup->DisableBackKey) popup->OnEventClose();
      return;
    }
  }
  const SceneControlManager& scenes = SceneControlManager::Instance();
  if (scenes.IsLoadingScene) return;
  if (scenes.CurrentSceneType == SceneType::Lobby || scenes.CurrentSceneType == SceneType::Lobby_New) {
    popups.Open(PopupType::PopupAppQuitCrossPromotion, true);
    return;
  }
  if (scenes.CurrentSceneType != SceneType::Game) return;
  // A booster waiting for its target lets go first; the next press asks to quit.
  CPanelGameUI* display = CPanelGameUI::Instance();
  if (display != nullptr && display->isOpenBoosterItem) {
    display->isOpenBoosterItem = false;
    return;
  }
  GameMain* gm = GameMain::main.Get();
  // During bonus time or once the game is out of play, the press does nothing.
  if (gm != nullptr && !gm->isBonusTime && !gm->outOfGame) gm->OnPressButtonExit();
}

void UIManager::OnAppPause(bool paused) {
  if (!IsInit) return;
  if (!paused) {
    OnResume();
    return;
  }
  AppEventManager::m_TempBox().remotePushAs = AppEventManager::SessionStartedAs::Resumed;
  // OnResume measures the time away from this stamp, in minutes, hours and days.
  appPauseLastTime = engine::DateTime::UtcNow();
  IsAppPause = true;
}

void UIManager::OnResume() {
  // A resume without a recorded pause is ignored, so no session is counted for it.
  if (!IsAppPause) return;
  PlayerDataManager::SetSessionStartDateTimeString();
  const double minutesAway = engine::DateTime::UtcNow().SecondsSince(appPauseLastTime) / 60.0;
  // A long enough absence counts as a new session. With a limit of 30, 45 minutes away qualifies
  // and is reported as 0 hours, because the cast drops the fraction of 0.75.
  if (minutesAway >= ServerDataTable::Instance().SessionTimeMinute) {
    PlayerDataManager::Instance().IsFirstSession = false;
    const double hoursAway = engine::DateTime::UtcNow().SecondsSince(appPauseLastTime) / 3600.0;
    AppEventManager& events = AppEventManager::Instance();
    events.SendAppEventPlayerSessionStart(static_cast<int>(hoursAway), AppEventManager::SessionStartedAs::Resumed);
    events.SendAppEventPlayerADSource();
    PlayerDataManager::SetSessionEndDateTimeString();
  }
  IsAppPause = false;
  NetRequestResume::Request();
  const double daysAway = engine::DateTime::UtcNow().SecondsSince(appPauseLastTime) / 86400.0;
  // Past this point the game data is loaded again: either a notification was opened or at least a
  // full day (86400 seconds) has gone by. The flag is cleared next, so one notification counts
  // once.
  if (!remoteNotificationOpened && daysAway < 1.0) return;
  remoteNotificationOpened = false;
  const SceneType scene = SceneControlManager::Instance().CurrentSceneType;
  const GameMain* gm = GameMain::main.Get();
  // A game whose result is already showing can be refreshed; one still being played is left alone,
  // as is the title scene.
  const bool showingResult = scene == SceneType::Game && gm != nullptr && gm->isGameResult;
  if ((scene != SceneType::Game && scene != SceneType::Title) || showingResult) {
    refreshLobby = true;
    GameDataLoadManager::Instance().StartLoadData();
  }
}

void UIManager::OnAppQuit() {
  if (!IsAppPause) PlayerDataManager::SetSessionEndDateTimeString();
  PlayerDataManager::Stores().Flush();
}

void UIManager::OnPopupShopCoin(engine::Button* addButton) {
  PopupManager& popups = PopupManager::Instance();
  // With a coin shop already open the press does nothing and is not reported either.
  if (IsCoinShop(popups.CurrentPopupType)) return;
  const PlayerDataManager& player = PlayerDataManager::Instance();
  AppEventManager& events = AppEventManager::Instance();
  // Both events go out before the lobby, network and store checks, so a press that ends in the
  // connection notice is counted too.
  events.SendAppEvenShopABTestClick(player.adtest_type, player.Coin(), player.Coin(), SHOP_PLACE_TOP_BAR);
  events.SendAppEvenShopABTestEnter(player.adtest_type, player.Coin(), player.Coin(), SHOP_PLACE_TOP_BAR);

  SceneControlManager& scenes = SceneControlManager::Instance();
  // In the lobby the shop is a panel, so the pager moves there and no popup is opened. A lobby
  // without its pager falls through to the popup path.
  if (auto* lobby = dynamic_cast<SceneLobby*>(scenes.CurrentScene.Get())) {
    if (ScrollManager* pager = lobby->_scrollManager.Get()) {
      // An open popup would cover the panel, so it is closed first.
      if (popups.IsOpenPopupNow()) popups.Close();
      pager->ChangePanel(ScrollManager::PANEL_SHOP);
      QBSingular::Instance().SendSingularEventVisitShop();
      return;
    }
  }
  SoundSFX::Play(SFXIndex::ButtonClick);
  if (IRVManager::Instance().CurrentNetStatus() == 0) {
    OpenEntryPopup(PopupType::PopupConnectionLost);
    return;
  }
  // Remembered so that OffPopupShopCoin can enable it again; disabling it keeps a second press
  // from starting another store wait or popup.
  ButtonAddCoin = addButton;
  if (addButton != nullptr) addButton->SetInteractable(false);
  if (!IAPManager::Instance().IsStoreInitialized) {
    // The routine opens the shop itself once the store is ready, so this path skips the starter
    // pack and the season package.
    StartRoutine(waitStoreInit());
    return;
  }
  const PopupType current = popups.CurrentPopupType;
  // For example, a player at level 50 with PayCount 0 gets the pack during a game; at level 49, or
  // after one payment, the press goes on to the season package and the shop.
  if (scenes.CurrentSceneType == SceneType::Game && player.PayCount == 0 &&
      player.CurrentLevelNo >= STARTER_PACK_SHOP_LEVEL && current != PopupType::PopupSeansonSpinEventChristmas &&
      current != PopupType::PopupSeansonSpinEventValentine) {
    // The pack's own close action opens the shop, after the pack's close has run.
    Popup* popup = PopupManager::Instance().Open(PopupType::PopupStarterPack, true);
    if (auto* pack = dynamic_cast<PopupStarterPack*>(popup)) {
      pack->ActionCloseEvent = [] { UIManager::Instance().StarterPackCloseEventAfterShopCoinButtonPress(); };
    }
    return;
  }
  // When a season package opens for the current popup, it takes the place of the coin shop.
  if (PopupManager::OpenSeasonPackage(current)) return;
  StarterPackCloseEventAfterShopCoinButtonPress();
}

// The shared last step of the direct press, the store wait and the starter pack's close. It labels
// the analytics box before opening the shop, so that events sent from the shop can carry the entry
// point.
void UIManager::StarterPackCloseEventAfterShopCoinButtonPress() {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  box.coinCategory = AppEventManager::CoinCategory::Null;
  box.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Popup;
  const PopupType shop =
      PlayerDataManager::Instance().EnabledDoubleShopCoin ? PopupType::PopupCoinDoubleShop : PopupType::PopupShopCoin;
  // The close callback is what makes the add-coin button usable again.
  OpenEntryPopup(shop, [] { UIManager::Instance().OffPopupShopCoin(); });
}

// Shows the overlay, starts the store unless it is already starting, and waits until it stops
// initialising or the time runs out. The press then ends in the shop or in the connection notice.
engine::Routine UIManager::waitStoreInit() {
  ShowLoading();
  co_await engine::NextFrame{};
  IAPManager& store = IAPManager::Instance();
  if (!store.Initializing) store.Initialize();
  float waited = 0;
  // Time is summed from frame deltas, so at 0.02 seconds a frame the limit of 15 is reached after
  // about 750 frames. A store that finishes or fails sooner ends the wait at once.
  while (waited < STORE_WAIT_SECONDS && store.Initializing) {
    co_await engine::NextFrame{};
    waited += engine::Time::Delta();
  }
  HideLoading();
  if (store.IsStoreInitialized && !store.IsStoreInitFailed) {
    StarterPackCloseEventAfterShopCoinButtonPress();
    co_return;
  }
  // The notice is opened without a close callback, so the button has to be enabled here.
  OffPopupShopCoin();
  OpenEntryPopup(PopupType::PopupConnectionLost);
}

// The overlay is a flag, not a counter: repeated calls do not stack, and a single HideLoading ends
// them all. The flag is set even when there is no overlay object, so the back key is muted all the
// same.
void UIManager::ShowLoading() {
  if (IsModalLoading) return;
  IsModalLoading = true;
  if (UIModalLoading* overlay = modalLoading.Get()) overlay->FadeIn();
}

void UIManager::HideLoading() {
  if (!IsModalLoading) return;
  IsModalLoading = false;
  if (UIModalLoading* overlay = modalLoading.Get()) overlay->FadeOut();
}

void UIManager::SetCoinCurrencyMenuLayer(bool isPopupOverLayer) {
  // The level editor has no coin bar; its test plays leave the bar as it is.
  if (SceneControlManager::Instance().OldSceneType == SceneType::MapTool) return;
  engine::Camera* camera = CoinCurrencyCamera.Get();
  if (camera == nullptr) return;
  if (engine::Entity* root = camera->GetEntity().Parent()) {
    // Undoes HideCoinCurrentMenuLayer, which switches off this same parent object; changing the
    // depth alone would not bring the bar back.
    if (!root->IsActive()) root->SetActive(true);
  }
  // A camera with a higher depth draws later, so 13 puts the bar over the popups and 1 under them.
  camera->depth = isPopupOverLayer ? COIN_BAR_DEPTH_OVER_POPUPS : COIN_BAR_DEPTH_UNDER_POPUPS;
}

void UIManager::HideCoinCurrentMenuLayer() {
  engine::Camera* camera = CoinCurrencyCamera.Get();
  if (camera == nullptr) return;
  // The parent is switched off, not just the camera, so what else hangs under it goes too.
  if (engine::Entity* root = camera->GetEntity().Parent()) root->SetActive(false);
}

void UIManager::ShowDoubleShopCoinAlarm(bool show) {
  engine::Entity* badge = ObjDoubleShopCoinAlarm.Get();
  if (badge == nullptr) return;
  badge->SetActive(show);
  // The free-coin badge is hidden whether the double-shop badge was just shown or hidden.
  HideDailyFreeCoinTag();
}

void UIManager::HideDailyFreeCoinTag() {
  if (engine::Entity* badge = ObjFreeShopCoinAlarm.Get()) badge->SetActive(false);
}

// Does nothing when no button was remembered or the button is gone.
void UIManager::OffPopupShopCoin() {
  if (engine::Button* button = ButtonAddCoin.Get()) button->SetInteractable(true);
}

// Calls must not nest: a second one before EnableEventSystem would remember "off", and the system
// would then stay off.
void UIManager::DisableEventSystem() {
  engine::EventSystem& events = engine::EventSystem::Get();
  eventSystemRemembered_ = events.IsEnabled();
  events.SetEnabled(false);
}

void UIManager::EnableEventSystem() {
  // A system that was already off before DisableEventSystem stays off. Clearing the memory below
  // makes a repeated call harmless.
  if (!eventSystemRemembered_) return;
  engine::EventSystem::Get().SetEnabled(true);
  eventSystemRemembered_ = false;
}

// Sets the state directly and leaves the remembered one untouched, so a later EnableEventSystem
// may still switch the system on.
void UIManager::SetEventSystem(bool isOn) { engine::EventSystem::Get().SetEnabled(isOn); }

void UIManager::CancelBooster() {
  if (eventCancelBooster.HasSubscribers()) eventCancelBooster.Raise();
}

engine::SpriteRef UIManager::GetServerRewardItemTypeSprite(int itemIndex) const {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one.
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= SpriteBlockType.size()) return nullptr;
  return SpriteBlockType[static_cast<std::size_t>(itemIndex)];
}

engine::SpriteRef UIManager::GetServerRewardItemTypeSprite(ServerItemIndex itemIndex) const {
  // Reward kinds count from 1 and the table from 0: kind 1 reads entry 0, while kind 0 becomes -1
  // and gives nullptr.
  const int entry = static_cast<int>(itemIndex) - 1;
  if (entry < 0 || static_cast<std::size_t>(entry) >= SpriteRewardItemType.size()) return nullptr;
  return SpriteRewardItemType[static_cast<std::size_t>(entry)];
}

std::string UIManager::GetLocalPushDesc(int index) {
  // The shipped mobile build is the Android one, whose notifications show no emoji.
  return GetLocalPushDesc(index, engine::PlatformProfile::Current().isMobile);
}

// Single indexes are matched first, then blocks of a hundred that share one text, so 250 gives the
// lunch text just as 200 does. The gaps, such as 5, 9 to 11, 15 to 99 and 600 upwards, give "".
std::string UIManager::GetLocalPushDesc(int index, bool android) {
  switch (index) {
    case 1:
      return android ? "Need some sweets? :D It`s Lurivan time"
                     : "\U0001F36C \U0001F36C Need some sweets? \U0001F603 It`s Lurivan time! \U0001F493";
    case 2:
      return android ? "Delicious candies await you. Head into the game now :)"
                     : "\U0001F36D \U0001F60D \U0001F36D Delicious candies await you\nHead into the game now";
    case 3:
      return android ? "The sweetest match-3 game ever! PLAY NOW :D"
                     : "The Sweetest \U0001F36C Match-3 Game Ever! PLAY NOW \U0001F603";
    case 4:
      return android ? "Ready to crush candies? :v PLAY NOW"
                     : "Ready to CRUSH \U0001F44A candies? PLAY NOW\U0001F36C \U0001F60D \U0001F36C";
    case 6:
      return android ? "Your life just restored! You will win this time"
                     : "\u2764\uFE0F LIFE restored! You will win this time \U0001F44D";
    case 7:
      return android ? "Your friend just sent you a life! Come back and PLAY!"
                     : "\u2764\uFE0F Your Friend just sent you a LIFE! \u2764\uFE0F Come back & PLAY~!";
    case 8:
      return android ? "Now you have FULL LIFE again!"
                     : "Your LIFE is FULL \U0001F44D now! \u2764\uFE0F \u2764\uFE0F \u2764\uFE0F \u2764\uFE0F "
                       "\u2764\uFE0F";
    case 12:
      return "Check your today's fortune!";
    case 13:
      return android ? "1 Hour Left! Road to Dadev Uzuvu is closing."
                     : "\u23F0 1 Hour Left! Road to Dadev Uzuvu is closing.";
    case 14:
      return android ? "6 Hours, FINAL Chance to get to Dadev Uzuvu!"
                     : "\u23F0 6 Hours, FINAL Chance to get to Dadev Uzuvu!";
    default:
      break;
  }
  if (index >= 100 && index <= 199) {
    return android ? "The sweetest time. Spend a little time and have some fun ;)"
                   : "\u23F0 Sweet Time Again! \u23F0 Come back to Lurivan and have some fun \U0001F603";
  }
  if (index >= 200 && index <= 299) {
    return android ? "Have lunch with SWEETEST puzzle game! Play Now!"
                   : "LUNCH BREAK! \U0001F374 PLAY Yummy & Sweet game NOW \U0001F3AE";
  }
  if (index >= 300 && index <= 399) {
    return android ? "Ready to crush some candies? :v PLAY NOW!"
                   : "Happy meal \U0001F374with the Family & PLAY Lurivan!\U0001F3AE";
  }
  if (index >= 400 && index <= 499) {
    return android ? "Time to relax with sweet game. PLAY NOW!"
                   : "Time to relax \u2615\uFE0F with sweet game.PLAY NOW!";
  }
  if (index >= 500 && index <= 599) return "Check your today's fortune!";
  return "";
}

void UIManager::SetResolution(engine::Vec2 resolution) {
  // Stored before the event is raised, so a handler that reads the field sees the new size.
  referenceResolution = resolution;
  if (eventChangeResolution.HasSubscribers()) eventChangeResolution.Raise(resolution);
}

void UIManager::OnFixedStep() {
  // Without subscribers the recorded orientation is left alone, so a component that subscribes
  // later still gets an announcement at the next step if the screen differs from the record.
  if (!eventOrientation.HasSubscribers()) return;
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  int announce = ORIENTATION_NONE;
  // Only a change is announced: 1280 by 720 gives 3 once, then nothing until the height is at
  // least the width. A square screen counts as portrait.
  if (width > height && CurrentOrientationLandscapeOrPortrait != ORIENTATION_LANDSCAPE_LEFT) {
    announce = ORIENTATION_LANDSCAPE_LEFT;
  } else if (height >= width && CurrentOrientationLandscapeOrPortrait != ORIENTATION_PORTRAIT) {
    announce = ORIENTATION_PORTRAIT;
  }
  if (announce == ORIENTATION_NONE) return;
  // Recorded before raising, so handlers read the new value and the next step does not announce it
  // again.
  CurrentOrientationLandscapeOrPortrait = announce;
  eventOrientation.Raise(announce);
}

}  // namespace game
