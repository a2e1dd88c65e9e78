/*
 * Fills the shared VerdictHooks with functions that carry a level's end out to popups, analytics,
 * ads, sound and scene changes. Installation first registers the popup layouts and the grants for
 * redelivered purchases, then assigns the hooks, which look up their managers when called and not
 * when installed. The analytics functions share the AppEventTempBox: one hook raises the fail
 * streak, the fail report stores it and the clear report resets it, so the order in which a caller
 * runs the hooks matters.
 */
#include "ingame_ui/VerdictServices.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/ItemsShopCoinPackage.h"
#include "economy/shop/PopupPiggyBank.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/MemorySettings.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUIOrientationVariable.h"
#include "engine/ui/Text.h"
#include "ingame_ui/PopupBlockCollectQuit.h"
#include "ingame_ui/PopupDataGameStart.h"
#include "ingame_ui/PopupGameClearNew.h"
#include "ingame_ui/PopupGameOver.h"
#include "ingame_ui/PopupGameQuit.h"
#include "ingame_ui/PopupGameRestart.h"
#include "ingame_ui/PopupInGamePig.h"
#include "ingame_ui/ResultPopupTemplates.h"
#include "play/GameMain.h"
#include "play/VerdictHooks.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "services/analytics/QBSingular.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/LobbyManager.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"

namespace game {

namespace {

// The editor's own window, which a test play's portrait window gives back on the way out.
constexpr int EDITOR_WINDOW_WIDTH = 1280;
constexpr int EDITOR_WINDOW_HEIGHT = 720;

using Action = std::function<void()>;

void RegisterPopupClasses() {
  ResultPopupTemplates::Register();
}

// The result chain's popups in front of everything: overlap allowed, back key off, blocker on.
// The pig cannot be closed by the player at all, not even by a tap on the blocker.
Popup* OpenChainPopup(PopupType type, Action onClose, bool blockerCloses = true) {
  return PopupManager::Instance().Open(type, blockerCloses, std::move(onClose), {}, {}, false, false, false, true, true,
                                       true);
}

void LoadLobby() {
  const engine::SceneLoader& loader = engine::SceneLoader::Get();
  // Either lobby scene is enough to take this path, since the switcher is asked for the lobby by
  // type and not by scene name.
  if (loader.IsRegistered(SceneControlManager::SCENE_LOBBY) ||
      loader.IsRegistered(SceneControlManager::SCENE_LOBBY_NEW)) {
    SceneControlManager::Instance().LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
    return;
  }
  // Where no lobby scene is registered (a game scene booted on its own), the way back opens the
  // player's current level.
  SceneGame::LoadLevel(PlayerDataManager::Instance().CurrentLevelNo);
}

// The way back after a test play: the editor's scene when the switcher holds it, else the lobby.
void BackToMapTool() {
  SceneControlManager& scenes = SceneControlManager::Instance();
  // Counting looks the scene up without adding an entry to the map, so a session without the
  // editor leaves the switcher unchanged.
  if (scenes.dicAllSceneClass.count(SceneType::MapTool) == 0) {
    LoadLobby();
    return;
  }
  // The window gets its size back before the editor scene is loaded; the lobby fallback above
  // leaves the window as it is.
  engine::App::SetCurrentWindowSize(EDITOR_WINDOW_WIDTH, EDITOR_WINDOW_HEIGHT, false);
  scenes.LoadScene(SceneType::MapTool, SceneChangeEffect::Color);
}

// Copies the per-target counts, in their order, into the vector that the fail event takes; no
// targets give an empty vector.
std::vector<int> Goals(const LevelResultStats& stats) {
  return {stats.countOfEachTargetCount.begin(), stats.countOfEachTargetCount.end()};
}

void LevelClearAnalytics(const LevelResultStats& s) {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  AppEventManager& events = AppEventManager::Instance();
  box.didClearLastPlayedLevel = 1;
  ++box.sessionGameClearCount;
  // A cleared level is reported with at least one star: a starPoint of 0 goes out as 1, while 3
  // stays 3.
  const int stars = std::max(1, s.starPoint);
  events.SendAppEventLevelClear(s.gid, stars, s.score, s.remainMoveCount);
  events.SendAppEventLevelClearScore(s.gid, stars, s.score, s.remainMoveCount);
  events.SendAppEventCreateSpecialBlock(s.gid, true);
  events.SendAppEventMISCUnMatchedMove(GameFailResultReason::Clear, s.gid);
  events.SendAppEventShuffleOccurred(s.gid, true, s.shuffleOccurredCount);
  // The streak is reset only after the events above have gone out, so this function does not wipe
  // it while they are being sent.
  box.countFailStreak = 0;
}

void LevelFailAnalytics(const LevelResultStats& s) {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  AppEventManager& events = AppEventManager::Instance();
  // The check is used up by the first failure of a first session; in later sessions the flag is
  // left alone.
  if (PlayerDataManager::Instance().IsFirstSession && box.firstSessionFailCheck) box.firstSessionFailCheck = false;
  // Stores the streak as it stands, without raising it: that is the addFailStreak hook's work. If
  // the streak is 2 and that hook runs first, 3 is stored; if it runs afterwards, the stored value
  // remains 2.
  PlayerStores::Current().Plain().SetInt("CountFailStreak", box.countFailStreak);
  ++box.sessionGameFailCount;
  box.didClearLastPlayedLevel = 0;
  box.didPlayerQuit = 0;
  // Unlike the clear report, this sends the star count without a lower limit, so 0 stays 0, and
  // the moves made instead of the moves left.
  events.SendAppEventLevelFail(s.gid, s.starPoint, s.score, s.moveCount, Goals(s));
  events.SendAppEventMISCUnMatchedMove(GameFailResultReason::Other, s.gid);
  events.SendAppEventCreateSpecialBlock(s.gid, false);
  events.SendAppEventShuffleOccurred(s.gid, false, s.shuffleOccurredCount);
  // The flag is only read here, and the event is skipped once it is set.
  if (!box.IsFirstLevelFail) events.SendAppEventFirstTimeLevelFailed(s.gid);
}

// A quit counts as a failed game and sends the same fail event; the reason passed with the
// unmatched-move event tells the two apart. Unlike the fail report, it neither stores the streak
// nor touches didPlayerQuit, so a mark set through setDidPlayerQuit survives.
void LevelQuitAnalytics(const LevelResultStats& s) {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  AppEventManager& events = AppEventManager::Instance();
  box.didClearLastPlayedLevel = 0;
  ++box.sessionGameFailCount;
  events.SendAppEventLevelFail(s.gid, s.starPoint, s.score, s.moveCount, Goals(s));
  events.SendAppEventMISCUnMatchedMove(GameFailResultReason::UserManualQuitButton, s.gid);
  events.SendAppEventCreateSpecialBlock(s.gid, false);
  events.SendAppEventShuffleOccurred(s.gid, false, s.shuffleOccurredCount);
}

void InstallPopups(VerdictHooks& hooks) {
  hooks.closeAllPopups = [] { PopupManager::Instance().CloseAllPopup(); };
  hooks.closeCurrentPopup = [] { PopupManager::Instance().Close(); };
  hooks.openGameQuit = [](Action onExit) {
    // The exit action goes into the slot after the close callback, which is left empty, so closing
    // the popup is not itself given an action.
    PopupManager::Instance().Open(PopupType::PopupGameQuit, true, {}, std::move(onExit));
  };
  hooks.partyTimeStep = [] {
    // The registry is held by a base type, so the cast can yield null; a missing registry and a
    // missing party state both count as step 0.
    auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
    const UserLocalPartyTime* state = registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
    return state != nullptr ? state->AchievementGoalCount : 0;
  };
  hooks.openBlockCollectQuit = [](Action onClose, bool streakAtStake) {
    Popup* popup = PopupManager::Instance().Open(PopupType::PopupBlockCollectQuit, true, std::move(onClose));
    // Open returns the base type, so the stake is handed over after opening, and only if the popup
    // really is of this class.
    if (auto* warning = dynamic_cast<PopupBlockCollectQuit*>(popup)) warning->Init(streakAtStake);
  };
  hooks.openGameOver = [](int popupKind, Action onClose) {
    // Giving up is a choice: the blocker does not close this popup.
    if (Popup* popup = PopupManager::Instance().Open(static_cast<PopupType>(popupKind), true, std::move(onClose))) {
      popup->UseClosingByBlocker = false;
    }
  };
  hooks.openGameRestart = [] { PopupManager::Instance().Open(PopupType::PopupGameRestart, true); };
  hooks.openInGamePig = [](int getCoin, int preCoin, Action onClose) {
    // The last argument turns off closing by the blocker. The coin counts follow through Init once
    // the popup exists; if the open yields no such popup, they are dropped.
    if (auto* pig = dynamic_cast<PopupInGamePig*>(OpenChainPopup(PopupType::PopupInGamePig, std::move(onClose), false))) {
      pig->Init(getCoin, preCoin);
    }
  };
  hooks.openPiggyBank = [](Action onClose) { OpenChainPopup(PopupType::PopupPiggyBank, std::move(onClose)); };
  hooks.openGameClear = [](bool isBonus, int score, int level, int stars, Action onOK, Action onClose) {
    // Both marks are set before the open, so code that runs while the popup is being built already
    // finds them.
    AppEventManager::m_TempBox().adAccessedBy = AppEventManager::AdAccessedBy::GameStart_Automatic_Popup;
    PopupGameClearNew::accessedBy = AppEventManager::AdAccessedBy::GameStart_Automatic_Popup;
    Popup* popup =
        PopupManager::Instance().Open(PopupType::PopupGameClearNew, true, std::move(onClose), std::move(onOK));
    if (auto* clear = dynamic_cast<PopupGameClearNew*>(popup)) {
      // Init runs before the results are filled in; keep this order, since both calls work on the
      // same popup.
      clear->Init(isBonus);
      clear->SetPopupLevelSuccess(score, level, stars);
    }
  };
  hooks.openRatingPrompt = [](Action onAnswer, Action onYes) {
    const LocalizingStringManager& texts = LocalizingStringManager::Instance();
    // The answer callback fills two slots and is therefore copied into both; moving it into one
    // could leave the other empty. The yes callback is used once and can be moved.
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonYesNo, texts.GetLangValue("POPUP_RATING_TITLE"),
                                             texts.GetLangValue("POPUP_RATING_DESC"), onAnswer, std::move(onYes),
                                             onAnswer);
  };
  hooks.queueGameStart = [](int level, Action onClose) {
    // The level travels inside the data object, which must be filled before it is moved into the
    // queue. Add is used here where the other hooks call Open.
    auto data = std::make_shared<PopupDataGameStart>();
    data->level = level;
    PopupManager::Instance().Add(PopupType::PopupGameStart, std::move(data), true, std::move(onClose));
  };
  hooks.openBonusLevelClearReward = [](Action onClose) {
    OpenChainPopup(PopupType::PopupBonusLevelClearReward, std::move(onClose));
  };
}

void InstallAnalytics(VerdictHooks& hooks) {
  hooks.isPay = [] { return AppEventManager::m_TempBox().IsPay; };
  hooks.coinMoveCount = [] { return CurrentLevelCache::CoinMoveCount; };
  hooks.usedBoosterCounts = [] {
    std::array<int, 8> counts{};
    // The whole source is copied without a bounds check, so it must not hold more than 8 counts;
    // with fewer, the remaining places stay 0.
    std::copy(CurrentLevelCache::UsedBoosterCounts.begin(), CurrentLevelCache::UsedBoosterCounts.end(), counts.begin());
    return counts;
  };
  hooks.setDidPlayerQuit = [](int mark) { AppEventManager::m_TempBox().didPlayerQuit = mark; };
  hooks.addFailStreak = [] { ++AppEventManager::m_TempBox().countFailStreak; };
  hooks.levelClearAnalytics = LevelClearAnalytics;
  hooks.levelFailAnalytics = LevelFailAnalytics;
  hooks.levelQuitAnalytics = LevelQuitAnalytics;
  hooks.sendLevelResetWithoutUsingMove = [](int gid) {
    AppEventManager::Instance().SendAppEventLevelResetWithoutUsingMove(gid);
  };
  hooks.sendTimeSpentInGame = [](int gid) { AppEventManager::Instance().SendAppEventTimeSpent(SceneType::Game, gid); };
  hooks.sendSingularLevelClear = [] { QBSingular::Instance().SendSingularEventLevelClearData(); };
  hooks.logLevelCache = [](bool cleared) { CurrentLevelCache::LogAppEvent(cleared); };
}


// A step-sale package of the clear popup reported with no row waiting: its goods and books as
// the row's success grants them, without the coin flight or the funnel step.
void GrantStepPackage(int i) {
  // The same zero-based index picks the row and the store product: i = 2 means the third row and
  // StepPackage_1 + 2. The rows stay in a local because the record below refers into them.
  const auto rows = PopupGameClearNew::PackageRows();
  const ShopCoinPackageData& record = rows[static_cast<std::size_t>(i)];
  const int product = static_cast<int>(IAPManager::StoreProductType::StepPackage_1) + i;
  AppEventManager::m_TempBox().coinProductType = ItemsShopCoinPackage::ProductTypeOf(product);
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Read before anything is granted, since the events report the balance from before the purchase.
  const int coinsBefore = player.Coin();
  int coins = record.coinValue;
  player.IncreaseCoin(record.coinValue);
  for (const RewardItemData& item : record.listRewardItemDatas) {
    player.RewardServerItem(static_cast<ServerItemIndex>(item.item_index), item.value,
                            static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Package_Product), -1, false);
    // Coins among the reward items join the reported total: a coinValue of 1000 and a coin item of
    // 200 are reported as 1200. The other items are granted but not counted.
    if (item.item_index == static_cast<int>(ServerItemIndex::Coin)) coins += item.value;
  }
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(-1, coinsBefore, coins, 0, record.priceDollar);
  events.SendAppEventPurchased(-1, coinsBefore, coins, 0, record.priceDollar);
  // The balance passed here is read again after the grants, so the event carries the amounts
  // before and after.
  events.SendAppEventCoinEarned(-1, coinsBefore, coins, player.Coin(),
                                AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // Tested before the count is raised below, so that only a player with no earlier payment
  // triggers this event.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(-1, coinsBefore, coins, 0, record.priceDollar, 0);
  AppEventManager::m_TempBox().IsPay = true;
  player.PayCount += 1;
  // Saving comes after both the pay mark and the raised count, so the stored state includes this
  // purchase.
  player.SavePayInfo();
  player.IncStepPackageIndex();
}

void InstallRedeliveryGrants() {
  for (int i = 0; i < PopupGameClearNew::STARTER_ROW; ++i) {
    // The index is captured by value, because the grant may run long after the loop variable is
    // gone. Each index below STARTER_ROW gets its own product.
    IAPManager::SetRedeliveryGrant(static_cast<int>(IAPManager::StoreProductType::StepPackage_1) + i,
                                   [i](const StorePurchase&) { GrantStepPackage(i); });
  }
  IAPManager::SetRedeliveryGrant(PopupPiggyBank::PRODUCT, [](const StorePurchase&) { PopupPiggyBank::GrantPigCoins(); });
}

}  // namespace

// Call this before a level can end, as the hooks are assigned here. A second call would assign
// them again.
void InstallVerdictServices() {
  RegisterPopupClasses();
  InstallRedeliveryGrants();
  VerdictHooks& hooks = VerdictHooks::Get();
  hooks.hideUITween = [] {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->HideUITween();
  };
  hooks.hideScorePanel = [] {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    // Each step tolerates a missing link, so without a game UI, a layout or a score text nothing
    // happens. What gets hidden is the text's parent entity, and with it everything else below
    // that parent.
    InGameUIOrientationVariable* layout = ui != nullptr ? ui->Layout() : nullptr;
    engine::Text* score = layout != nullptr ? layout->TextScore.Get() : nullptr;
    if (engine::Entity* panel = score != nullptr ? score->GetEntity().Parent() : nullptr) panel->SetActive(false);
  };
  hooks.updateStarPoint = [](int score) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      ui->UpdateStarPoint(score);
    } else {
      // Without a panel the score still goes through the static function, so the star points do
      // not depend on the UI being there.
      CPanelGameUI::ReachStarPoint(score);
    }
  };
  hooks.playSoundHandle = [](SFXIndex index, bool loop) { return SoundSFX::Play(index, loop); };
  hooks.cancelBooster = [] { UIManager::Instance().CancelBooster(); };
  hooks.hideCoinCurrentMenuLayer = [] { UIManager::Instance().HideCoinCurrentMenuLayer(); };
  InstallPopups(hooks);
  hooks.loadLobby = LoadLobby;
  hooks.setLobbyAfterFailed = [](bool afterFailed) { LobbyManager::afterFailed = afterFailed; };
  hooks.reloadGameScene = [] { SceneControlManager::Instance().ReloadGameScene(); };
  hooks.backToMapTool = BackToMapTool;
  hooks.refreshLobbyControllers = [] {
    // The controllers outlive the level: made on the first result, refreshed on every later one.
    static std::shared_ptr<ControllerFirstLobby> firstLobby;
    static std::shared_ptr<ControllerLobbyAlertPoup> alertPopup;
    // The first call only constructs the controllers, without an explicit Refresh; each later call
    // refreshes the same objects, which the statics keep alive.
    if (firstLobby) firstLobby->Refresh(); else firstLobby = std::make_shared<ControllerFirstLobby>();
    if (alertPopup) alertPopup->Refresh(); else alertPopup = std::make_shared<ControllerLobbyAlertPoup>();
  };
  hooks.openStoreUrl = [] {
    // The browser hand-off needs no saved state of its own.
    static engine::MemorySettings store;
    // The platform is built on the store, so the store is declared first; as statics both last
    // beyond this call and are built only when the page is first requested.
    static engine::Platform platform(store);
    if (auto opened = platform.OpenUrl(UIManager::StoreURL); !opened) {
      engine::LogWarning("store page not opened: " + opened.ErrorText());
    }
  };
  hooks.showInterstitialAdOrRewardAd = [](VerdictAdPlacement placement, bool force) {
    // The placement is cast by number, so the values of VerdictAdPlacement must stay equal to
    // those of AdAccessedBy.
    AdNetworkManager::Instance().ShowInterstitialAdOrRewardAd(static_cast<AppEventManager::AdAccessedBy>(placement),
                                                              force);
  };
  hooks.countGameClearForAd = [] { ++AdNetworkManager::Instance().GameClearedCountForAD; };
  hooks.showBanner = [] { AdNetworkManager::Instance().ShowBanner(); };
  InstallAnalytics(hooks);
}

}  // namespace game
