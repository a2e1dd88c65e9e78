/*
 * Fills the collect popup from the player's progress and the server's row for the current goal,
 * then keeps its countdown moving. OnStart loads the goal once, while OnUpdate rewrites nothing
 * but the timer text, so new progress shows when SetCollectEvent runs again.
 */
#include "economy/events/PopupBlockCollectStart.h"

#include <string>

#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "data/server/ServerDataTable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/SceneLobby.h"

namespace game {

void PopupBlockCollectStart::OnStart() {
  Popup::OnStart();
  SetCollectEvent();
  if (QBTimer::Instance().CheckBlockCollect()) {
    if (engine::Entity* cover = _objGameWait.Get()) cover->SetActive(false);
  }
}

void PopupBlockCollectStart::OnUpdate() { CheckBlockRemainTimer(); }

// The goal image guards the whole method because it is dereferenced without a further check. On
// each early return the labels, images and slider keep what they already show.
void PopupBlockCollectStart::SetCollectEvent() {
  if (_imgCurrectBlock.Get() == nullptr) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int key = player.GetCollectIdx();
  const ServerDataTable& table = ServerDataTable::Instance();
  if (table.m_dicTableCurrentCollectData.count(key) == 0) return;
  const PacketDataSpecCollect* row = table.GetTableSpecCollect(key);
  if (row == nullptr) return;
  _imgCurrectBlock->sprite = SceneLobby::CollectGoalSprite(*row);
  if (engine::UiImage* reward = _imgReward.Get()) {
    reward->sprite = UIManager::Instance().GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(row->reward_type));
  }
  if (engine::Text* t = _txtRewardCnt.Get()) t->text = std::to_string(row->reward_count);
  const int collected = player.GetCollectCnt();
  // With 3 collected of a goal of 12, the label reads "3/12" and the slider gets 0.25.
  if (engine::Text* t = _txtCurrentCnt.Get()) t->text = std::to_string(collected) + "/" + std::to_string(row->collect_count);
  // A goal of 0 shows an empty gauge rather than dividing by it.
  const float progress = row->collect_count > 0 ? static_cast<float>(collected) / static_cast<float>(row->collect_count) : 0;
  if (engine::Slider* s = _sldCollectEvent.Get()) s->SetValue(progress);
}

void PopupBlockCollectStart::CheckBlockRemainTimer() {
  engine::Text* t = _remainTimer.Get();
  if (t == nullptr) return;
  QBTimer& timer = QBTimer::Instance();
  // One label serves both countdowns: the running period's while it is open, otherwise the wait
  // until the next.
  t->text = QBTimer::GetReplaceTime3(timer.CheckBlockCollect() ? timer.GetSpendBlockTime() : timer.GetSpendNextBlockTime());
}

}  // namespace game
