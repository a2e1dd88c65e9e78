/*
 * Warns a player who is leaving a level about the collected blocks or party step at stake, and
 * runs the same check when the level is over. Init chooses the warning and fills the fields.
 * Closing first asks IsGetReward whether the saved and newly collected blocks together reach the
 * goal; if so, the first close turns the popup into a reward view and the second one leaves. The
 * game-over variant adds continuing by coins or by a video.
 */
#include "ingame_ui/PopupBlockCollectQuit.h"

#include <string>

#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "data/server/ServerDataTable.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/EventWarnings.h"
#include "ingame_ui/LevelPartyGauge.h"
#include "ingame_ui/PopupGameOver.h"
#include "play/GameMain.h"
#include "play/SFXIndex.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

// The row of the collect event the player is on; both users treat null as having no event data.
const PacketDataSpecCollect* CollectRow() {
  return ServerDataTable::Instance().GetTableSpecCollect(PlayerDataManager::Instance().GetCollectIdx());
}

bool PartyTimeOn() {
  const UserLocalPartyTime* party = LevelPartyGauge::State();
  return party != nullptr && party->IsEventOn;
}

}  // namespace

// There are three outcomes. With isAchive set, the party warning shows, or the combined one if
// blocks were collected too; without it, the collect warning shows; with neither at stake, the
// popup closes itself.
void PopupBlockCollectQuit::Init(bool isAchive) {
  // Opening again re-arms the single stop at the reward view that OnEventClose makes.
  _isClose = false;
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (isAchive) {
    const UserLocalPartyTime* party = LevelPartyGauge::State();
    if (PartyTimeOn() && party != nullptr) {
      const int s = party->AchievementGoalCount;
      for (const auto& t : _txtStep) {
        if (engine::Text* text = t.Get()) text->text = "Step." + std::to_string(s);
      }
      // The label takes any step number, but the picture needs one inside the sprite list;
      // otherwise the images keep what they show.
      if (s >= 0 && s < static_cast<int>(_sprParty.size())) {
        for (const auto& i : _imgParty) {
          if (engine::UiImage* image = i.Get()) image->sprite = _sprParty[static_cast<std::size_t>(s)];
        }
      }
    }
    ShowWarning(player._getCollectCnt > 0 ? WARNING_BOTH : WARNING_PARTY, false);
    if (engine::Entity* panel = _objBlockCollect.Get()) panel->SetActive(false);
  } else if (player._getCollectCnt <= 0) {
    // Nothing at stake: the pending exit goes on, a frame later, so that no opener finds the
    // popup gone inside its own call.
    StartRoutine(CloseNextFrame());
    // Returns before the fields are filled, since this popup is about to close.
    return;
  } else {
    if (engine::Entity* panel = _objBlockCollect.Get()) panel->SetActive(true);
    ShowWarning(WARNING_COLLECT, false);
    if (engine::RectTransform* view = _retView.Get()) view->SetAnchoredPosition({0, 0});
  }
  SetBlockCollectFields();
}

engine::Routine PopupBlockCollectQuit::CloseNextFrame() {
  // The wait lets the opener's call return before the popup starts to close.
  co_await engine::NextFrame{};
  OnEventClose();
}

void PopupBlockCollectQuit::SetBlockCollectFields() {
  const PacketDataSpecCollect* row = CollectRow();
  // The first image serves as the test for whether this layout has the collect panel; without it
  // or the event row, the template's contents stay.
  if (_imgCurrectBlock.Get() == nullptr || row == nullptr) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  UIManager& ui = UIManager::Instance();
  // One lookup serves both: goals up to 5 are block sprites, the others reward items.
  const engine::SpriteRef goal = ui.GetServerRewardItemTypeSprite(row->goal_type);
  // A sprite the interface does not have leaves the template's picture.
  for (const auto& i : {_imgMissionBlock, _imgCurrectBlock, _imgCurrectBlock_2}) {
    if (engine::UiImage* image = i.Get(); image != nullptr && goal) image->sprite = goal;
  }
  const engine::SpriteRef reward = ui.GetServerRewardItemTypeSprite(row->reward_type);
  for (const auto& i : {_imgReward, _imgReward_2}) {
    if (engine::UiImage* image = i.Get(); image != nullptr && reward) image->sprite = reward;
  }
  for (const auto& t : {_txtRewardCnt, _txtNextReward}) {
    if (engine::Text* text = t.Get()) text->text = std::to_string(row->reward_count);
  }
  // Saved progress and this level's count are shown separately. With 30 saved, a goal of 50 and 8
  // collected now, the text reads 30/50, the bar stands at 0.6 and the remaining fields show 8.
  const int saved = player.GetCollectCnt();
  if (engine::Text* t = _txtCurrentCnt.Get()) t->text = std::to_string(saved) + "/" + std::to_string(row->collect_count);
  // A goal of 0 would mean dividing by zero, so the bar is left alone.
  if (engine::Slider* s = _sldCollectEvent.Get(); s != nullptr && row->collect_count > 0) {
    s->SetValue(static_cast<float>(saved) / static_cast<float>(row->collect_count));
  }
  for (const auto& t : {_txtRemainCnt, _txtCurrentCnt_2}) {
    if (engine::Text* text = t.Get()) text->text = std::to_string(player._getCollectCnt);
  }
}

void PopupBlockCollectQuit::OnUpdate() {
  QBTimer& timer = QBTimer::Instance();
  // When the event check fails, the text is not refreshed and keeps its last value.
  if (!timer.CheckBlockCollect()) return;
  if (engine::Text* t = _remainTimer.Get()) t->text = QBTimer::GetReplaceTime3(timer.GetSpendBlockTime());
}

void PopupBlockCollectQuit::ShowWarning(int index, bool popIn) { EventWarnings::Show(_objBlockDesc, index, popIn); }

int PopupBlockCollectQuit::ShownWarning() const { return EventWarnings::Shown(_objBlockDesc); }

// More than a question: when it returns true it has also removed the party gauge and switched the
// popup to its reward view. Repeated calls are expected, and Release accepts the already empty
// reference.
bool PopupBlockCollectQuit::IsGetReward() {
  if (!QBTimer::Instance().CheckBlockCollect()) return false;
  const PacketDataSpecCollect* row = CollectRow();
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Blocks from this level count before they are saved: 45 saved plus 5 collected reaches a goal
  // of 50, because an exact match is enough.
  if (row == nullptr || player.GetCollectCnt() + player._getCollectCnt < row->collect_count) return false;
  LevelPartyGauge::Release(_partyGauge);
  ShowWarning(WARNING_REWARD, true);
  if (engine::Entity* panel = _objBlockCollect.Get()) panel->SetActive(true);
  return true;
}

void PopupBlockCollectQuit::OnEventClose() {
  // The reward check runs first on every close, even the second, and _isClose then decides. The
  // first close with a reward sets the flag and stays open; the next one falls through and leaves.
  if (IsGetReward() && !_isClose) {
    _isClose = true;
    return;
  }
  // Reached only when the player really leaves, so stopping at the reward view does not clear the
  // party state yet.
  if (UserLocalPartyTime* party = LevelPartyGauge::State(); party != nullptr && party->IsEventOn) party->Clear();
  Popup::OnEventClose();
}

void PopupBlockCollectQuit::CloseEvent() {
  if (GameMain* gm = GameMain::main.Get()) gm->isGameEnd = false;
  SoundSFX::Play(SFXIndex::PopupHideAfterClick);
  // The close callback is emptied before closing, so the exit waiting on it does not run and play
  // can go on.
  eventClose = {};
  PopupManager::Instance().Close();
}

bool PopupBlockCollectOver::IsGetRewardOver() {
  const bool reached = IsGetReward();
  if (reached) {
    // The view is moved only for the reward case; otherwise it keeps its position.
    if (engine::RectTransform* view = _retView.Get()) view->SetAnchoredPosition({0, -90});
  }
  return reached;
}

void PopupBlockCollectOver::OnEventOK() {
  // Payment comes first: if the charge fails, the popup stays open and no moves are given.
  if (!PopupGameOver::ChargeCoinContinue(ServerDataTable::PRICE_COIN_CONTINUE_GAME)) return;
  PopupGameOver::CloseForContinue(*this);
  PopupGameOver::FlyContinueMoves(PopupGameOver::COIN_CONTINUE_MOVES);
}

void PopupBlockCollectOver::OnPressAD() {
  // The video ends later, when the popup may already be gone. The callback therefore holds a
  // reference it can test instead of a bare this pointer.
  const engine::Ref<PopupBlockCollectOver> self(this);
  AdNetworkManager::Instance().ShowRewardAVIAd([self](bool rewarded) {
    PopupBlockCollectOver* popup = self.Get();
    // An unfinished video or a vanished popup ends here, before anything is booked or granted.
    if (!rewarded || popup == nullptr) return;
    PopupGameOver::BookVideoContinue();
    PopupGameOver::CloseForContinue(*popup);
    PopupGameOver::FlyContinueMoves(PopupGameOver::AD_CONTINUE_MOVES);
  });
}

void PopupBlockCollectOver::OnEventClose() {
  // The same two-step close as in the quit popup, but through IsGetRewardOver, so the view is also
  // shifted when the reward appears.
  if (IsGetRewardOver() && !_isClose) {
    _isClose = true;
    return;
  }
  if (UserLocalPartyTime* party = LevelPartyGauge::State(); party != nullptr && party->IsEventOn) party->Clear();
  Popup::OnEventClose();
}

}  // namespace game
