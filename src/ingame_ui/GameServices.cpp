#include "ingame_ui/GameServices.h"

#include "data/player/PlayerDataHooks.h"
#include "ingame_ui/PlayServices.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

bool InScene(SceneType type) { return SceneControlManager::Instance().CurrentSceneType == type; }

}  // namespace

void InstallGameServices() {
  InstallPlayServices();

  PlayerDataHooks& player = PlayerDataHooks::Get();
  player.sendCoinEarned = [](int gid, int before, int amount, int after, int earnedBy) {
    AppEventManager::Instance().SendAppEventCoinEarned(gid, before, amount, after,
                                                       static_cast<AppEventManager::ItemEarnedBy>(earnedBy));
  };
  player.sendInGameItemEarned = [](BoosterType kind, int earnedBy, int amount, int price, int countInStock) {
    AppEventManager::Instance().SendAppEventInGameItemEarned(static_cast<int>(kind),
                                                             static_cast<AppEventManager::ItemEarnedBy>(earnedBy),
                                                             amount, price, countInStock);
  };
  player.sendAbTest = [](const std::string& group) { AppEventManager::Instance().SendAppEvenABTest(group); };
  player.setSelectedInterstitialCountryAD = [](bool on) { AdNetworkManager::SelectedInterstitialCountryAD = on; };
  player.setHoldOnUpdateCoin = [](bool hold) { UIManager::holdOnUpdateCoin = hold; };
  player.isGameScene = [] { return InScene(SceneType::Game); };
  player.isMapToolScene = [] { return InScene(SceneType::MapTool); };

  // Per runtime: the pieces ask the level controller that is running now, if any.
  LevelLink& link = LevelLink::Get();
  link.canIWait = [] {
    GameMain* gm = GameMain::main.Get();
    return gm != nullptr && gm->CanIWait();
  };
  link.isGameResult = [] {
    GameMain* gm = GameMain::main.Get();
    return gm != nullptr && gm->isGameResult;
  };
  link.isPopupOpen = [] { return PopupManager::Instance().CurrentPopup.Get() != nullptr; };
  link.playSound = [](SFXIndex index) { SoundSFX::Play(index); };
}

}  // namespace game
