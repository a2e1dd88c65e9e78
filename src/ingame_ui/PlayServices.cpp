/*
 * Fills two hook tables, one for the level controller and one for the board, with small functions
 * that forward to the display, popups, sound, ads and analytics. Gameplay code calls through the
 * tables and so needs no knowledge of these classes. The functions capture nothing: each call
 * looks up its target at that moment, and the display hooks cope with the panel being absent. The
 * party-time helpers at the top supply the event's state to several of the hooks.
 */
#include "ingame_ui/PlayServices.h"

#include <memory>

#include "data/player/PlayerDataManager.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/PopupGameMessage.h"
#include "ingame_ui/PopupLiteTutorial.h"
#include "play/GameMain.h"
#include "ingame_ui/VerdictServices.h"
#include "pieces/common/LevelLink.h"
#include "play/PlayHooks.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

const UserLocalPartyTime* PartyTimeState() {
  auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
  return registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
}

// A missing state counts as the event being off.
bool PartyTimeOn() {
  const UserLocalPartyTime* state = PartyTimeState();
  return state != nullptr && state->IsEventOn;
}

// May be null; each user below tests it and falls back to hidden or to 0.
const ServerDataPartyTime* PartyTimeSettings() {
  return CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
}

// Stricter than PartyTimeOn: the event must be running and the settings must also have an icon. An
// event that is on without an icon still counts as on for the level-start record.
bool PartyTimeShown() {
  const ServerDataPartyTime* settings = PartyTimeSettings();
  return PartyTimeOn() && settings != nullptr && settings->IsExistIcon();
}

}  // namespace

void InstallPlayServices() {
  PlayHooks& hooks = PlayHooks::Get();
  hooks.reset = [](int startScore, int moveCount, std::array<int, 3> starPosition,
                   const std::vector<MapDataCollectBlock>& collectBlocks, int gid) {
    // The panel is looked up on each call instead of being kept, because it may not exist at the
    // time of installation or of the call. Without a panel this hook does nothing.
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->Reset(startScore, moveCount, starPosition, collectBlocks, gid);
  };
  hooks.runPartyEventBooster = [] {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->RunPartyEventBooster();
  };
  hooks.setTargetScore = [](int score) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      ui->SetTargetScore(score);
    } else {
      // Without a panel the score still goes to the static star check, so that step does not
      // depend on a display being present.
      CPanelGameUI::ReachStarPoint(score);
    }
  };
  hooks.setMoveCount = [](int moves) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->SetMoveCount(moves);
  };
  hooks.updateCollect = [](CollectBlockType type, int count) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->UpdateCollect(type, count);
  };
  hooks.collectIconPosition = [](CollectBlockType type) {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    // The zero vector stands for an absent panel, so a caller cannot tell it from an icon that
    // really lies at the origin.
    return ui != nullptr ? ui->GetCollectObjectGameCameraPosition(type) : engine::Vec3{};
  };
  hooks.setActiveButtonAdBooster = [](bool active) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->SetActiveButtonAdBooster(active);
  };
  hooks.isOrientationPortrait = [] {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    // Portrait is the answer when there is no panel to ask.
    return ui == nullptr || ui->IsOrientationPortrait;
  };
  hooks.showUITween = [] {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->ShowUITween();
  };
  hooks.updateTextBoosterCount = [] {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->UpdateTextBoosterCount();
  };
  hooks.throwPurchasedMoves = [](int moves) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      // With a panel, the moves are handed over to the fly-in and must not be added here as well,
      // or they would count twice.
      ui->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, moves, false);
    } else if (GameMain* gm = GameMain::main.Get()) {
      // With no display to show a flight, the moves go straight to the running game, so a purchase
      // is still honoured. If there is no game either, nothing is added.
      gm->IncreaseMoveCount(moves);
    }
  };
  hooks.showTouchToSkipEndBonus = [] {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    // Two things can be missing, the panel and its skip object; either one gives null here and the
    // call ends quietly.
    if (engine::Entity* skip = ui != nullptr ? ui->ObjTouchToSkipEndBonusTime.Get() : nullptr) skip->SetActive(true);
  };
  hooks.playCap = [](SFXIndex index) { SoundSFX::PlayCap(index); };
  hooks.sendPreBoosterUsed = [](int gid, int slot) { AppEventManager::Instance().SendAppEventPreBoosterUsed(gid, slot); };
  hooks.sendLobbyTimeSpent = [](int gid) { AppEventManager::Instance().SendAppEventTimeSpent(SceneType::Lobby, gid); };
  hooks.playSound = [](SFXIndex index) { SoundSFX::Play(index); };
  hooks.playSoundDelayed = [](SFXIndex index, float delay) { SoundSFX::Play(index, false, delay); };
  hooks.setEventSystem = [](bool on) { UIManager::Instance().SetEventSystem(on); };
  hooks.isMapToolScene = [] { return SceneControlManager::Instance().CurrentSceneType == SceneType::MapTool; };
  hooks.cameFromMapTool = [] { return SceneControlManager::Instance().OldSceneType == SceneType::MapTool; };
  hooks.openStartBanner = [](std::function<void()> onClose) {
    // The result tells the caller whether a banner was opened at all, which matters when the level
    // start waits for onClose.
    return PopupManager::Instance().Open(PopupType::PopupGameMessageStart, true, std::move(onClose)) != nullptr;
  };
  // Taken, not only read: a later level without a banner (the editor's test play) earns nothing.
  hooks.startBannerMovesByAd = [] {
    const bool earned = PopupGameMessageStart::GetMoveCountByAD;
    // The flag is cleared as it is read: after an earned banner the first call returns true, and
    // the following ones return false until the flag is set again.
    PopupGameMessageStart::GetMoveCountByAD = false;
    return earned;
  };
  hooks.openLiteTutorial = [](int index) {
    // On top, back key off, input blocked.
    Popup* popup = PopupManager::Instance().Open(PopupType::PopupLiteTutorial, false, {}, {}, {}, false, false, false,
                                                 false, true, true);
    // The cast yields null both when no popup was opened and when it is of another class; in
    // either case no tutorial index is set.
    if (auto* tutorial = dynamic_cast<PopupLiteTutorial*>(popup)) tutorial->SetData(index);
  };
  hooks.isOpenPopupNow = [] { return PopupManager::Instance().IsOpenPopupNow(); };
  hooks.isPartyTimeOn = [] { return PartyTimeOn(); };
  hooks.isPartyTimeShown = [] { return PartyTimeShown(); };
  hooks.partyTimeMoveDecreaseCount = [] {
    const ServerDataPartyTime* settings = PartyTimeSettings();
    // Zero means no decrease, so a level without the event's settings keeps its full number of
    // moves.
    return settings != nullptr ? settings->PartyTimeMoveDecreaseCount : 0;
  };
  hooks.showForcedInterstitial = [] {
    AdNetworkManager::Instance().ShowInterstitalAd();
    AppEventManager::Instance().SendAppEventShowIntetstitialAD(AppEventManager::AdAccessedBy::First_Session_Game_Start);
  };
  // Cleared when the controller is created, apart from the wider reset that levelStarted performs.
  hooks.levelControllerCreated = [] { CurrentLevelCache::CoinMoveCount = 0; };
  hooks.levelStarted = [] {
    // Both the current-level cache and the analytics box start afresh here, so counts from the
    // previous level do not carry over.
    CurrentLevelCache::Reset();
    AppEventManager::m_TempBox().InitGamePlay();
  };
  // The count is raised before it is returned, so the value includes the move being reported: the
  // first call after a count of 0 returns 1.
  hooks.addUsedMoveCount = [] { return ++AppEventManager::m_TempBox().UsedMoveCount; };
  hooks.initGamePlay = [] { AppEventManager::m_TempBox().InitGamePlay(); };
  hooks.completeGameStart = [](int gid) {
    const bool partyTime = PartyTimeOn();
    AppEventTempBox& box = AppEventManager::m_TempBox();
    // Raised before the event is sent, so the box already includes this play while the record is
    // being made. The values passed on are the ones from earlier plays.
    ++box.sessionGamePlayCount;
    AppEventManager::Instance().SendAppEventLevelStart(gid, box.prevGamePlayCount, box.prevGameClearCount,
                                                       box.prevGameFailCount, box.prevGameStar, box.prevGameBestScore,
                                                       partyTime);
  };
  hooks.sendPreBoosterUsed = [](int gid, int slot) {
    AppEventManager::Instance().SendAppEventPreBoosterUsed(gid, slot);
  };
  hooks.sendLobbyTimeSpent = [](int gid) { AppEventManager::Instance().SendAppEventTimeSpent(SceneType::Lobby, gid); };
  hooks.setTotalCollectCount = [](const std::array<int, static_cast<std::size_t>(CollectBlockType::Max)>& counts) {
    AppEventManager::m_TempBox().SetTotalCollectCount(counts);
  };
  hooks.setDidAreaTutorialPlay = [](int mark) { AppEventManager::m_TempBox().didAreaTutorialPlay = mark; };
  hooks.countUnmatchedMove = [] { ++AppEventManager::m_TempBox().GameUnMatchedMoveBlockCount; };
  hooks.countMadeSpecial = [](ScoreType shape) {
    AppEventTempBox& box = AppEventManager::m_TempBox();
    // Four shapes have a counter of their own; any other score type is ignored, so callers may
    // report every shape without filtering.
    switch (shape) {
      case ScoreType::MakeItem2x2:
        ++box.howManyMakeBlock2x2;
        break;
      case ScoreType::MakeItem3x3:
        ++box.howManyMakeBlock3x3;
        break;
      case ScoreType::MakeItem4x1:
        ++box.howManyMakeBlock4x1;
        break;
      case ScoreType::MakeItem5x1:
        ++box.howManyMakeBlock5x1;
        break;
      default:
        break;
    }
  };

  // Part of the same installation, so the app's single start-up call covers these hooks too.
  InstallVerdictServices();

  // The board's calls to the display: its mask during board motion and the items dig cells earn.
  LevelLink& link = LevelLink::Get();
  link.enableGameCameraMasking = [](std::int32_t kind) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      // The kind arrives as a plain number and is cast without a range check, so the board's
      // numbers must match the values of GameCameraMaskingType.
      ui->EnableGameCameraMasking(static_cast<CPanelGameUI::GameCameraMaskingType>(kind));
    }
  };
  link.disableGameCameraMasking = [] {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->DisableGameCameraMasking();
  };
  link.throwPurchasedItemEffectForDigging = [](std::int32_t kind, std::int32_t count, engine::Vec3 from, bool go) {
    // All four arguments pass through unchanged. Unlike throwPurchasedMoves there is no fallback:
    // without a panel nothing is thrown or granted from here.
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->ThrowPurchasedItemEffectForDigging(kind, count, from, go);
  };
}

}  // namespace game
