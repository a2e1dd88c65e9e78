#include "ingame_ui/PopupGameOver.h"

#include <vector>

#include "board/model/MapData.h"
#include "data/player/BoosterType.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"
#include "ingame_ui/CPanelGameUI.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

constexpr int COIN_CONTINUE_ITEM_ID = 6;

std::vector<int> OpenGoals() {
  const GameMain* gm = GameMain::main.Get();
  if (gm == nullptr) return {};
  return {gm->countOfEachTargetCount.begin(), gm->countOfEachTargetCount.end()};
}

void FlyContinueMoves(int moves) {
  if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
    ui->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, moves, true);
  } else if (GameMain* gm = GameMain::main.Get()) {
    // No display to land on: the moves arrive at once.
    gm->IncreaseMoveCount(moves);
    gm->DoGameContinue();
  }
}

}  // namespace

int PopupGameOver::GetSaleAmount() {
  const int streak = AppEventManager::m_TempBox().countFailStreak;
  if (streak >= 3) return 4;
  if (streak == 2) return 2;
  return 0;
}

int PopupGameOver::ContinuePrice() { return ServerDataTable::PRICE_COIN_CONTINUE_GAME - GetSaleAmount(); }

void PopupGameOver::CloseForContinue() {
  eventClose = {};
  UIManager::Instance().HideCoinCurrentMenuLayer();
  UIManager::Instance().HideLoading();
  Popup::OnEventOK();
}

void PopupGameOver::OnEventOK() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  AppEventTempBox& box = AppEventManager::m_TempBox();
  const int price = ContinuePrice();
  if (player.Coin() < price) {
    box.coinCategory = AppEventManager::CoinCategory::Move;
    box.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    PopupManager::Instance().OpenPopupShopCoin();
    return;
  }
  const int before = player.Coin();
  if (!player.DecreaseCoin(price)) return;
  player.SaveCoinData();
  const int after = player.Coin();
  box.isPurchaseInGameOver = true;
  box.listUsedBoosterOrder.push_back(static_cast<int>(BoosterType::Move5));
  const int gid = MapData::main ? MapData::main->gid : 0;
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventMovePackPurchased(static_cast<int>(BoosterType::Move5), gid, price, box.gameContinueCount, before,
                                       after, OpenGoals());
  events.SendAppEventCoinConsumed(price, gid, before, after, AppEventManager::CoinCategory::Move,
                                  "Move+ Pack : 5 Moves", COIN_CONTINUE_ITEM_ID);
  const GameMain* gm = GameMain::main.Get();
  events.SendAppEventInGameItemUsed(gid, price, 0, static_cast<int>(BoosterType::Move5),
                                    MapData::main ? MapData::main->moveCount : 0, gm != nullptr ? gm->MoveCount() : 0,
                                    OpenGoals());
  ++CurrentLevelCache::CoinMoveCount;
  ++box.gameContinueCount;
  CloseForContinue();
  FlyContinueMoves(COIN_CONTINUE_MOVES);
}

void PopupGameOver::OnPressAD() {
  const engine::Ref<PopupGameOver> self(this);
  AdNetworkManager::Instance().ShowRewardAVIAd([self](bool rewarded) {
    if (PopupGameOver* popup = self.Get()) popup->OnRewardCallback(rewarded);
  });
}

void PopupGameOver::OnRewardCallback(bool isRewarded) {
  if (!isRewarded) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (GameMain* gm = GameMain::main.Get()) gm->alredyGetMoveByAD = true;
  ++CurrentLevelCache::ADMoveCount;
  ++AppEventManager::m_TempBox().gameContinueCount;
  ++player._adContinueCnt;
  AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Game_Continue,
                                                           player._adContinueCnt);
  engine::KeyValueStore& settings = PlayerStores::Current().Plain();
  settings.SetInt(KEY_MOVE_REWARD_COUNT, settings.GetInt(KEY_MOVE_REWARD_COUNT, 0) + 1);
  CloseForContinue();
  FlyContinueMoves(AD_CONTINUE_MOVES);
}

}  // namespace game
