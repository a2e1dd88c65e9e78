#include "ingame_ui/PlayServices.h"

#include "ingame_ui/CPanelGameUI.h"
#include "pieces/common/LevelLink.h"
#include "play/PlayHooks.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

void InstallPlayServices() {
  PlayHooks& hooks = PlayHooks::Get();
  hooks.setTargetScore = [](int score) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->SetTargetScore(score);
  };
  hooks.setMoveCount = [](int moves) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->SetMoveCount(moves);
  };
  hooks.updateCollect = [](CollectBlockType type, int count) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->UpdateCollect(type, count);
  };
  hooks.collectIconPosition = [](CollectBlockType type) {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    return ui != nullptr ? ui->GetCollectObjectGameCameraPosition(type) : engine::Vec3{};
  };
  hooks.setActiveButtonAdBooster = [](bool active) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->SetActiveButtonAdBooster(active);
  };
  hooks.isOrientationPortrait = [] {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    return ui == nullptr || ui->IsOrientationPortrait;
  };
  hooks.playCap = [](SFXIndex index) { SoundSFX::PlayCap(index); };
  hooks.setEventSystem = [](bool on) { UIManager::Instance().SetEventSystem(on); };
  hooks.isMapToolScene = [] { return SceneControlManager::Instance().CurrentSceneType == SceneType::MapTool; };
  hooks.levelControllerCreated = [] { CurrentLevelCache::CoinMoveCount = 0; };
  hooks.levelStarted = [] { CurrentLevelCache::Reset(); };
  hooks.addUsedMoveCount = [] { return ++AppEventManager::m_TempBox().UsedMoveCount; };

  // The board's calls to the display: its mask during board motion and the items dig cells earn.
  LevelLink& link = LevelLink::Get();
  link.enableGameCameraMasking = [](std::int32_t kind) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      ui->EnableGameCameraMasking(static_cast<CPanelGameUI::GameCameraMaskingType>(kind));
    }
  };
  link.disableGameCameraMasking = [] {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->DisableGameCameraMasking();
  };
  link.throwPurchasedItemEffectForDigging = [](std::int32_t kind, std::int32_t count, engine::Vec3 from, bool go) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->ThrowPurchasedItemEffectForDigging(kind, count, from, go);
  };
}

}  // namespace game
